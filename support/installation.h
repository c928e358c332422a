#pragma once

#include "support/path.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QObject;

// Where the running program lives and where the user's directories are, the
// environment, facts about the machine, a queue of command-line arguments and
// the hooks for optional platform services (none of which this platform
// supplies).

// --- Program and installation

// The running executable (from /proc/self/exe); the first element of the
// argument vector when that cannot be read.
QString executablePath();
QString executableDirectoryPath();
// Stores the canonical directory holding the executable, and the canonical
// directory `levels` above it as the installation directory (the converter
// passes 1: the installation holds the bin folder). Called once at start-up,
// before anything reads them; until then both are empty. A directory that
// does not exist gives an empty Path.
void setInstallDirectory(const QString &executable, int levels);
Path installDirectory();
Path executableDirectory();
QString rootDirectory();

// --- User directories (HOME is read on every call)

QString homeDirectory();
QString documentsDirectory();
QString desktopDirectory();
// The user's data directory: $XDG_DATA_HOME when it is an absolute path, else
// HOME followed by "/.local/share".
QString userLibraryDirectory();
QString userLibrarySubdirectory(const QString &name);
QString userApplicationsDirectory();
// The all-users applications folder: not available here, a null text.
QString applicationsDirectory();
// The first non-empty of TMP, TEMP and TMPDIR, else "/tmp".
QString temporaryDirectory();

// --- Environment and machine

// The default when the variable is not set; an empty text when it is set empty.
QString environmentVariable(const QString &name, const QString &defaultValue = QString());
bool setEnvironmentVariable(const QString &name, const QString &value);
// The machine field of uname (for example "x86_64"); empty when unknown.
QString machineArchitecture();
// "Linux " and the kernel release's major, minor and patch numbers ("Linux
// 6.1.0"); "Linux 0.0.0" when unknown.
QString operatingSystemVersion();
int processorCount();
bool isParentProcess(pid_t processId);

struct EthernetInterface
{
    unsigned char address[6] = {};
    QString name;
};
// Appends one record per link-level Ethernet interface, in the system's order;
// universalOnly skips locally administered addresses (bit 1 of the first byte).
void ethernetInterfaces(QList<EthernetInterface> &interfaces, bool universalOnly);
// True without a graphical application object.
bool isConsoleApplication();
QStringList applicationArguments();
double displayScaleFactor();

// --- Argument queue

// Makes the list the queue, then takeNextArgument.
QString takeFirstArgument(const QStringList &arguments, const QString &message);
// Removes and answers the first queued argument. On an empty queue throws
// HException with the message, or answers a null text when it is empty.
QString takeNextArgument(const QString &message);

// --- Platform hooks: nothing of these exists here

void setApplicationProgress(int value, int total);
// False, outputs unchanged.
bool systemProxySettings(QString &host, int &port);
// The version text becomes null and the number 0.
void fileVersion(const Path &path, QString &version, int &number);
bool hasNativeAppearance(QObject *mainWindow, quint32 windowColour);
int setNativeAppearance(QObject *window, bool native);
