#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/types.h>

// Thin wrappers over the host operating system (Linux, POSIX), so that the rest
// of the system does not call the platform directly for time, the terminal,
// the user, the environment, signals and the system version.

// Suspends the calling thread.
void sleepMilliseconds(quint32 milliseconds);

// Wall-clock milliseconds truncated to 32 bits: only the difference between
// two readings means anything.
quint32 currentMilliseconds();
// Milliseconds of a clock that never jumps (not the time of day): for
// time-outs and elapsed times.
qint64 steadyMilliseconds();

// One character from standard input without line mode and echo; EOF at the end.
// When standard input is not a terminal the character is read as it comes.
int readRawCharacter();

// The window size of the terminal on standard output. False (outputs untouched)
// when standard output is no terminal.
bool terminalSize(int *columns, int *rows);

bool isSuperUser();

// Sets HOME from the password database entry of the real user, when it has one.
void setHomeFromPasswordEntry();

// Sets a variable of this process and its future children, replacing any value.
void setEnvironmentVariable(const char *name, const char *value);

// The host architecture's name as the product spells it.
const char *architectureName();

// The system colour appearance: 2 means dark. Core has no view of the
// desktop: the GUI side installs a source that judges it (null removes it);
// without one the answer is 0 (the light theme).
int systemAppearance();
void setSystemAppearanceSource(int (*source)());

// Sends SIGINT to one process; true when the signal was sent. Ids of 0
// and below (process groups, every process) are refused.
bool interruptProcess(pid_t processId);

// True for an existing directory whose name ends in ".app" (at least five
// characters). Such bundles have no special meaning to this platform's loader.
bool isApplicationBundle(const QString &path);

// The kernel release as numbers, read from uname ("6.1.0-18-amd64" gives
// 6, 1, 0). False when the release text does not start with a number.
struct SystemVersionNumbers
{
    int major = 0;
    int minor = 0;
    int patch = 0;
};
bool parseSystemRelease(const QByteArray &release, SystemVersionNumbers &numbers);
bool systemVersionNumbers(SystemVersionNumbers &numbers);

// major << 16 | minor << 8 | patch, each part clamped to what its field holds
// (Linux patch levels pass 255); 0 when unknown. Computed once.
quint32 systemVersion();
