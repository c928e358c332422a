/*
 * Catches fatal signals, writes a minidump from inside the handler and may start a reporter on it;
 * it also deletes old dumps. Whatever the handler needs is prepared while the process is still
 * healthy and reached through activeData, because a signal handler has no way to receive an
 * argument of its own. CrashHandler publishes that data before installing the handlers and
 * withdraws it after removing them.
 */
#include "debugger/host/tools/crashhandler.h"

#include "debugger/host/tools/minidumpwriter.h"
#include "settings/macros/studiomacros.h"
#include "support/filesystem.h"
#include "support/installation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t signalCount = std::size(handledSignals);
constexpr quint64 pruneTotalLimit = 16 * 1024 * 1024;
constexpr qint64 pruneAgeLimitDays = 14;

// The installed handler's data and the actions it replaced. Read in the
// signal handler, so they are plain globals.
std::atomic<const CrashHandlerData *> activeData{nullptr};
// Runs parallel to handledSignals: entry i holds the action replaced for signal i.
struct sigaction previousActions[signalCount];
// Set by the first crash and not cleared again, so a second thread crashing meanwhile writes no
// dump and starts no reporter.
std::atomic_flag crashing = ATOMIC_FLAG_INIT;

std::unique_ptr<char[]> copyText(const QString &text)
{
    // Null rather than an empty text lets decideCrashCallback recognise a missing reporter by its
    // pointer.
    if (text.isEmpty())
        return nullptr;
    const QByteArray bytes = text.toUtf8();
    auto copy = std::make_unique<char[]>(std::size_t(bytes.size()) + 1);
    // The extra byte is the terminating null that QByteArray keeps after its data.
    std::memcpy(copy.get(), bytes.constData(), std::size_t(bytes.size()) + 1);
    return copy;
}

void restorePreviousActions()
{
    for (std::size_t i = 0; i < signalCount; ++i)
        sigaction(handledSignals[i], &previousActions[i], nullptr);
}

void startReporter(const char *reporter, const char *dumpFile)
{
    const pid_t child = fork();
    // Both the parent and a failed fork (-1) return here. The parent does not wait for the
    // reporter.
    if (child != 0)
        return;
    char *const arguments[] = {const_cast<char *>(reporter), const_cast<char *>(dumpFile), nullptr};
    execve(reporter, arguments, environ);
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers the child
    // inherited from the crashed process.
    _exit(255); // status -1
}

void onCrash(int signalNumber, siginfo_t *info, void *context)
{
    // The old handlers first: a fault inside this handler ends the process
    // the ordinary way instead of looping.
    restorePreviousActions();
    const CrashHandlerData *data = activeData.load();
    if (data && !crashing.test_and_set()) {
        bool written = false;
        if (data->nextDumpFile()) {
            // O_EXCL refuses a file that already exists, and mode 0600 keeps the dumped memory
            // readable by its owner alone.
            const int fd = open(data->nextDumpFile(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            written = writeMinidump(fd, signalNumber, info, static_cast<const ucontext_t *>(context));
            if (fd >= 0)
                close(fd);
        }
        const CrashCallbackDecision decision = decideCrashCallback(data, written);
        if (decision.startReporter)
            startReporter(data->reporterPath(), data->nextDumpFile());
    }
    // A sent signal is sent again; a fault repeats by itself when the
    // instruction runs again under the restored action.
    if (!info || info->si_code <= 0 || signalNumber == SIGABRT)
        raise(signalNumber);
}

} // namespace

CrashCallbackDecision decideCrashCallback(const CrashHandlerData *data, bool dumpWritten)
{
    if (!data || data->passThrough() || !dumpWritten)
        return {};
    if (!data->reporterPath())
        return {true, false};
    return {true, true};
}

// The texts are converted and the dump's name chosen here, since allocating memory inside a signal
// handler could deadlock on a heap lock the crashed thread holds.
CrashHandlerData::CrashHandlerData(const QDir &dumpDirectory, const QString &reporterPath, bool passThrough)
    : m_passThrough(passThrough),
      m_dumpDirectory(dumpDirectory),
      m_dumpPath(copyText(dumpDirectory.absolutePath())),
      m_reporterPath(copyText(reporterPath)),
      m_nextDumpFile(copyText(dumpDirectory.absoluteFilePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                              + QStringLiteral(".dmp"))))
{
}

CrashHandlerData::~CrashHandlerData() = default;

CrashHandler::CrashHandler(const QString &dumpDirectory, const QString &reporterPath, bool passThrough)
    : m_data(std::make_unique<CrashHandlerData>(QDir(dumpDirectory), reporterPath, passThrough)),
      m_alternateStack(std::make_unique<char[]>(SIGSTKSZ * 4 + 64 * 1024))
{
    stack_t stack{};
    stack.ss_sp = m_alternateStack.get();
    stack.ss_size = SIGSTKSZ * 4 + 64 * 1024;
    sigaltstack(&stack, &m_previousStack);
    // Must come before the sigaction calls, or a signal arriving in between would find no data and
    // leave no dump.
    activeData.store(m_data.get());
    struct sigaction action{};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < signalCount; ++i)
        sigaction(handledSignals[i], &action, &previousActions[i]);
}

CrashHandler::~CrashHandler()
{
    // The handlers go before the data they read.
    restorePreviousActions();
    activeData.store(nullptr);
    // The members are freed after this body, so the kernel has to stop using the alternate stack
    // first.
    sigaltstack(&m_previousStack, nullptr);
}

void installCrashHandler(bool passThrough, bool withReporter)
{
    const QString directory = crashDumpDirectory();
    // The handler's open creates the file but no folders, so the folder has to exist beforehand.
    makeDirectoryPath(directory);
    const QString reporter = withReporter ? installDirectory().toString() + QStringLiteral("/bin/crashreporter")
                                          : QString();
    // Lives as long as the process: a crash may come at any time.
    static CrashHandler *handler = nullptr;
    // A later call installs nothing, and its arguments have no effect.
    if (!handler)
        handler = new CrashHandler(directory, reporter, passThrough);
}

void pruneCrashDumps()
{
    pruneCrashDumps(crashDumpDirectory(), QDate::currentDate());
}

void pruneCrashDumps(const QString &directory, const QDate &today)
{
    const QFileInfoList files = crashDumpFiles(directory);
    quint64 total = 0;
    for (const QFileInfo &file : files)
        total += quint64(file.size());
    for (const QFileInfo &file : files) {
        // A dump from today has age 0 and one from tomorrow -1. Age 14 is still kept, 15 is not.
        const qint64 age = file.lastModified().date().daysTo(today);
        // The total shrinks as files go. With dumps of 10, 4 and 4 MiB in that order, 18 exceeds
        // 16, so the first is removed; the remaining 8 MiB stay unless their age rules them out.
        if (total > pruneTotalLimit || age > pruneAgeLimitDays || age < 0) {
            removeFile(file.absoluteFilePath());
            // The minimum keeps the unsigned total from wrapping round to a huge value, which
            // would condemn every remaining dump.
            total -= std::min<quint64>(total, quint64(file.size()));
        }
    }
}
