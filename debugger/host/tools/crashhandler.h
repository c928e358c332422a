#pragma once

#include "support/crashdumps.h" // the dump folder and its listing

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

#include <csignal>
#include <memory>

// Crash reporting: a crash writes a minidump (minidumpwriter.h) into the
// user's per-version dump folder and starts the installation's crash
// reporter with the dump's path. One handler per process, installed at
// start-up.

// What the handler does once the dump is written (or failed).
struct CrashCallbackDecision
{
    bool handled = false;       // the callback's answer
    bool startReporter = false; // fork and execute the reporter
};

class CrashHandlerData;
// The callback's rule, apart from the crash: no data or pass-through or a
// failed dump is not handled; without a reporter a written dump is
// handled; otherwise the reporter starts and the crash counts as handled.
CrashCallbackDecision decideCrashCallback(const CrashHandlerData *data, bool dumpWritten);

// What the handler works with inside a crashed process: plain copies of the
// texts made before any crash, and the signal state to restore. Installing
// the signal handlers happens in CrashHandler.
class CrashHandlerData
{
public:
    CrashHandlerData(const QDir &dumpDirectory, const QString &reporterPath, bool passThrough);
    virtual ~CrashHandlerData();
    CrashHandlerData(const CrashHandlerData &) = delete;
    CrashHandlerData &operator=(const CrashHandlerData &) = delete;

    bool passThrough() const { return m_passThrough; }
    QDir dumpDirectory() const { return m_dumpDirectory; }
    // Null when empty.
    const char *dumpPath() const { return m_dumpPath.get(); }
    const char *reporterPath() const { return m_reporterPath.get(); }
    // The file the next crash writes: dumpPath + "/" + a fresh id + ".dmp".
    const char *nextDumpFile() const { return m_nextDumpFile.get(); }

private:
    bool m_passThrough;
    QDir m_dumpDirectory;
    std::unique_ptr<char[]> m_dumpPath;
    std::unique_ptr<char[]> m_reporterPath;
    std::unique_ptr<char[]> m_nextDumpFile;
};

// Installs the handler on SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on an
// alternate stack of its own (a stack overflow still gets its dump). On a
// crash: the previous handlers are put back, the dump is written, the
// decision is carried out (the reporter is started with execve in a forked
// child, argument one the dump's path), and the signal is raised again so
// the process ends as it would have without the handler. Destroying it puts
// the previous handlers back before the data goes.
class CrashHandler
{
public:
    CrashHandler(const QString &dumpDirectory, const QString &reporterPath, bool passThrough);
    virtual ~CrashHandler();
    CrashHandler(const CrashHandler &) = delete;
    CrashHandler &operator=(const CrashHandler &) = delete;

    const CrashHandlerData &data() const { return *m_data; }

private:
    std::unique_ptr<CrashHandlerData> m_data;
    std::unique_ptr<char[]> m_alternateStack;
    stack_t m_previousStack{};
};

// Makes the dump folder and installs a handler for the rest of the process;
// the reporter is installDirectory() + "/bin/crashreporter" with
// `withReporter`, none otherwise.
void installCrashHandler(bool passThrough, bool withReporter);

// Removes dumps, oldest first, while their total is above 16 MiB, and every
// dump modified more than 14 days before today or after today.
void pruneCrashDumps();
void pruneCrashDumps(const QString &directory, const QDate &today);
