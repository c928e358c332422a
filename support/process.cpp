#include "support/process.h"

#include "support/toolpackages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum StreamIndex { StandardOutput = 0, StandardError = 1 };

// The redirection words. Longer words first, so that ">>" is not read as ">"
// with a file name ">".
struct RedirectionForm
{
    const char *word;
    RedirectionWord::Target target;
    bool append;
};

constexpr RedirectionForm redirectionForms[] = {
    {"&>>", RedirectionWord::Both, true},    {"&>", RedirectionWord::Both, false},
    {"1>>", RedirectionWord::Output, true},  {"1>", RedirectionWord::Output, false},
    {"2>>", RedirectionWord::Error, true},   {"2>", RedirectionWord::Error, false},
    {">>", RedirectionWord::Output, true},   {">", RedirectionWord::Output, false},
};

void closeDescriptor(int &descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

int decodeWaitStatus(int waitStatus)
{
    if (WIFSTOPPED(waitStatus))
        return 1;
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return static_cast<signed char>(WEXITSTATUS(waitStatus));
}

// A program started with a standard descriptor closed gets new descriptors
// in 0 to 2; the child would overwrite them while it sets up its own.
void keepAboveStandard(int &descriptor)
{
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(descriptor);
    descriptor = moved;
}

bool makePipe(int ends[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    keepAboveStandard(ends[0]);
    keepAboveStandard(ends[1]);
    if (ends[0] >= 0 && ends[1] >= 0)
        return true;
    closeDescriptor(ends[0]);
    closeDescriptor(ends[1]);
    return false;
}

// Opens a redirection file relative to the working directory, without
// changing the program's current directory (other threads may depend on it).
// Starts the program without copying this process: glibc's posix_spawn runs
// the child in the parent's memory until exec, where fork copies the page
// tables of the whole IDE and leaves copy-on-write faults behind for the
// other threads. `sources` are the descriptors for standard input, output
// and error (-1 leaves one as it is), each above the standard three. A
// program that cannot be run, or a working directory that cannot be
// entered, comes back as the error number, with no child left.
int spawnChild(pid_t &pid, char *const argv[], const QByteArray &workingDirectory, const int sources[3],
               bool errorToOutput, bool ownGroup)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int target = STDIN_FILENO; target <= STDERR_FILENO; ++target) {
        if (sources[target] >= 0)
            posix_spawn_file_actions_adddup2(&actions, sources[target], target);
        if (target == STDOUT_FILENO && errorToOutput)
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!workingDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.constData());
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        pid = -1;
    return error;
}

int openRedirectionFile(const QString &directory, const QString &fileName, bool append)
{
    const QString path = directory.isEmpty() ? fileName : QDir(directory).absoluteFilePath(fileName);
    // Never an open that waits: a pipe with no reader fails at once (ENXIO)
    // instead of holding the build until someone reads it.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    int descriptor = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (descriptor >= 0)
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    keepAboveStandard(descriptor);
    return descriptor;
}

} // namespace

bool parseRedirectionWord(const QString &word, RedirectionWord &result)
{
    result = RedirectionWord();
    if (word == QLatin1String("2>&1")) {
        result.target = RedirectionWord::Error;
        result.errorToOutput = true;
        return true;
    }
    for (const RedirectionForm &form : redirectionForms) {
        const QLatin1String text(form.word);
        if (word.startsWith(text)) {
            result.target = form.target;
            result.append = form.append;
            result.fileName = word.mid(text.size());
            return true;
        }
    }
    return false;
}

void OutputRedirection::add(const RedirectionWord &word, const QString &fileName)
{
    const bool errorSet = !standardError.isEmpty() || errorToOutput;
    if (word.errorToOutput) {
        if (!errorSet)
            errorToOutput = true;
        return;
    }
    switch (word.target) {
    case RedirectionWord::Output:
        if (standardOutput.isEmpty()) {
            standardOutput = fileName;
            appendOutput = word.append;
        }
        break;
    case RedirectionWord::Error:
        if (!errorSet) {
            standardError = fileName;
            appendError = word.append;
        }
        break;
    case RedirectionWord::Both:
        if (standardOutput.isEmpty() && !errorSet) {
            standardOutput = fileName;
            appendOutput = word.append;
            errorToOutput = true;
        }
        break;
    }
}

Process::Process() = default;

Process::~Process()
{
    closeDescriptors();
}

void Process::closeDescriptors()
{
    for (Stream &stream : streams)
        closeDescriptor(stream.descriptor);
    closeDescriptor(inputDescriptor);
    if (redirections[StandardError] == redirections[StandardOutput])
        redirections[StandardError] = -1;
    for (int &descriptor : redirections)
        closeDescriptor(descriptor);
}

namespace {

// A program named with a directory part that names a directory (an
// application bundle, say): this platform cannot run it, and the child that
// tried would only fail without a word. Relative names are taken from the
// working directory, as the child would.
bool namesDirectory(const QString &program, const QString &directory)
{
    if (!program.contains(QLatin1Char('/')))
        return false; // found through PATH, where directories are passed over
    return QFileInfo(QDir(directory.isEmpty() ? QDir::currentPath() : directory), program).isDir();
}

} // namespace

int Process::start(const QStringList &arguments, const QString &directory, bool capture, bool withInput,
                   const OutputRedirection &redirection)
{
    closeDescriptors();
    errorToOutput = false;
    refusal.clear();
    if (!arguments.isEmpty() && namesDirectory(arguments.first(), directory))
        return refuse(QStringLiteral("cannot run ") + arguments.first()
                          + QStringLiteral(": it is a directory, not a program"),
                      capture);
    if (!arguments.isEmpty())
        openRedirections(redirection, directory);
    return spawn(arguments, directory, capture, withInput);
}

void Process::openRedirections(const OutputRedirection &redirection, const QString &directory)
{
    if (!redirection.standardOutput.isEmpty())
        redirections[StandardOutput] =
            openRedirectionFile(directory, redirection.standardOutput, redirection.appendOutput);
    if (redirection.errorToOutput) {
        // Standard error follows standard output wherever that goes.
        if (redirections[StandardOutput] >= 0)
            redirections[StandardError] = redirections[StandardOutput];
        else
            errorToOutput = true;
    } else if (!redirection.standardError.isEmpty()) {
        redirections[StandardError] =
            openRedirectionFile(directory, redirection.standardError, redirection.appendError);
    }
}

int Process::refuse(const QString &message, bool capture)
{
    refusal = message;
    status = -1;
    if (capture)
        lineReceived(false, message.toLocal8Bit());
    return -1;
}

// The program could not be run (or its directory entered): the start is
// refused with the reason.
// A tool of the installation's tool chain that is not there says which
// Debian package brings it.
int Process::startFailed(int error, const QString &program, bool capture)
{
    QString message = QStringLiteral("cannot run ") + program + QStringLiteral(": ")
                      + QString::fromLocal8Bit(strerror(error));
    if (error == ENOENT) {
        const QString package = toolPackageOf(program);
        if (!package.isEmpty())
            message += QStringLiteral(" (install ") + package + QLatin1Char(')');
    }
    return refuse(message, capture);
}

int Process::spawn(const QStringList &arguments, const QString &directory, bool capture, bool withInput)
{
    if (arguments.isEmpty()) {
        closeDescriptors();
        return -1;
    }
    std::vector<QByteArray> encoded;
    encoded.reserve(arguments.size());
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray workingDirectory = QFile::encodeName(directory);

    int outputPipe[2] = {-1, -1}, errorPipe[2] = {-1, -1}, inputPipe[2] = {-1, -1};
    bool pipesMade = true;
    if (capture && redirections[StandardOutput] < 0)
        pipesMade = makePipe(outputPipe);
    if (capture && redirections[StandardError] < 0 && !errorToOutput)
        pipesMade = pipesMade && makePipe(errorPipe);
    if (withInput)
        pipesMade = pipesMade && makePipe(inputPipe);

    int spawnError = 0;
    pid_t pid = -1;
    if (pipesMade) {
        const int outputSource = redirections[StandardOutput] >= 0 ? redirections[StandardOutput] : outputPipe[1];
        const int errorSource =
            errorToOutput ? -1 : redirections[StandardError] >= 0 ? redirections[StandardError] : errorPipe[1];
        const int sources[3] = {inputPipe[0], outputSource, errorSource};
        spawnError = spawnChild(pid, argv.data(), workingDirectory, sources, errorToOutput, ownGroup);
        if (spawnError == ENOEXEC) {
            // A script without a "#!" line: run by the shell, as execvp does
            // (posix_spawnp does not).
            QByteArray script = encoded.front();
            if (!script.contains('/')) {
                const QString found = QStandardPaths::findExecutable(arguments.first());
                script = found.isEmpty() ? script : QFile::encodeName(found);
            }
            QByteArray shell("/bin/sh");
            std::vector<char *> shellArgv{shell.data(), script.data()};
            shellArgv.insert(shellArgv.end(), argv.begin() + 1, argv.end());
            spawnError = spawnChild(pid, shellArgv.data(), workingDirectory, sources, errorToOutput, ownGroup);
        }
    }

    closeDescriptor(outputPipe[1]);
    closeDescriptor(errorPipe[1]);
    closeDescriptor(inputPipe[0]);
    if (redirections[StandardError] == redirections[StandardOutput])
        redirections[StandardError] = -1;
    for (int &descriptor : redirections)
        closeDescriptor(descriptor);
    if (pid < 0) {
        closeDescriptor(outputPipe[0]);
        closeDescriptor(errorPipe[0]);
        closeDescriptor(inputPipe[1]);
        if (spawnError != 0 && reportStartFailure)
            return startFailed(spawnError, arguments.first(), capture);
        if (spawnError != 0) {
            // As a child that could not run its program and ended at once.
            status = -1;
            return capture ? 0 : -1;
        }
        return -1;
    }

    child = pid;
    status = -1;
    streams[StandardOutput] = Stream{outputPipe[0], {}, false};
    streams[StandardError] = Stream{errorPipe[0], {}, false};
    inputDescriptor = inputPipe[1];
    for (const Stream &stream : streams) {
        if (stream.descriptor >= 0)
            fcntl(stream.descriptor, F_SETFL, fcntl(stream.descriptor, F_GETFL) | O_NONBLOCK);
    }
    if (capture)
        return 0;
    for (int check = 0; check < 10; ++check) {
        int waitStatus = 0;
        if (waitpid(child, &waitStatus, WNOHANG) == child) {
            endChild(decodeWaitStatus(waitStatus), true);
            return status;
        }
    }
    return 0;
}

void Process::readAvailable(int index)
{
    Stream &stream = streams[index];
    char buffer[65536];
    // Bounded, so that a child (or a grandchild holding the pipe) that writes
    // without pause cannot keep the caller here.
    for (int round = 0; round < 64 && stream.descriptor >= 0; ++round) {
        const ssize_t count = ::read(stream.descriptor, buffer, sizeof buffer);
        if (count > 0) {
            handleOutput(index, buffer, count);
        } else if (count == 0) {
            closeDescriptor(stream.descriptor);
        } else if (errno != EINTR) {
            break;
        }
    }
}

bool Process::poll(int &exitStatus, int waitMilliseconds)
{
    if (!child) {
        exitStatus = status;
        return false;
    }
    pollfd waiting[2];
    int indexes[2];
    nfds_t count = 0;
    for (int index = 0; index < 2; ++index) {
        if (streams[index].descriptor >= 0) {
            waiting[count] = pollfd{streams[index].descriptor, POLLIN, 0};
            indexes[count++] = index;
        }
    }
    if (::poll(waiting, count, waitMilliseconds) > 0) {
        for (nfds_t i = 0; i < count; ++i) {
            if (waiting[i].revents & (POLLIN | POLLHUP | POLLERR))
                readAvailable(indexes[i]);
        }
    }
    int waitStatus = 0;
    const pid_t ended = waitpid(child, &waitStatus, WNOHANG);
    if (ended == 0)
        return true;
    if (ended < 0) {
        if (errno != ECHILD) {
            perror("wait failed");
            return true;
        }
        // Reaped elsewhere: its status is lost, but it is gone.
        waitStatus = 255 << 8;
    }
    readAvailable(StandardOutput);
    readAvailable(StandardError);
    endChild(decodeWaitStatus(waitStatus), true);
    exitStatus = status;
    return false;
}

bool Process::waitForFinished(int timeoutMilliseconds, int &exitStatus)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (!poll(exitStatus))
            return true;
        if (timer.hasExpired(timeoutMilliseconds))
            return false;
    }
}

void Process::endChild(int decodedStatus, bool passLines)
{
    closeDescriptors();
    if (passLines) {
        finish();
    } else {
        for (Stream &stream : streams)
            stream = Stream{};
    }
    status = decodedStatus;
    child = 0;
}

void Process::signalChild(int signalNumber) const
{
    if (!ownGroup || ::kill(-child, signalNumber) != 0)
        ::kill(child, signalNumber);
}

// Waits at most the time given for the child to end. With keep, an ended
// child is left unreaped (its process id, and so its group, stay taken).
// A child that another wait has already reaped (ECHILD) counts as ended,
// with status -1.
bool Process::reap(int milliseconds, bool keep, int &waitStatus)
{
    for (int waited = 0;;) {
        siginfo_t info{};
        const int options = WEXITED | WNOHANG | (keep ? WNOWAIT : 0);
        if (waitid(P_PID, id_t(child), &info, options) == 0) {
            if (info.si_pid == child) {
                waitStatus = info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8 : info.si_status & 0x7f;
                return true;
            }
        } else if (errno == ECHILD) {
            waitStatus = 255 << 8;
            return true;
        } else if (errno != EINTR) {
            return false;
        }
        if (waited >= milliseconds)
            return false;
        timespec pause{0, 5 * 1000000L};
        nanosleep(&pause, nullptr);
        waited += 5;
    }
}

void Process::kill(int graceMilliseconds)
{
    if (!child)
        return;
    signalChild(SIGHUP);
    int waitStatus = 0;
    // A child that ignores SIGHUP must not block its owner for ever. The
    // child is kept unreaped meanwhile, so that its group can still be
    // named: members that outlived it (they ignored the hang-up or ran in
    // the background) are killed with it.
    const bool ended = reap(graceMilliseconds, true, waitStatus);
    if (!ended || ownGroup)
        signalChild(SIGKILL);
    if (!reap(10000, false, waitStatus))
        waitStatus = 255 << 8; // beyond reach (stuck in the kernel): given up
    endChild(decodeWaitStatus(waitStatus), false);
}

qint64 Process::write(const char *data, qint64 length)
{
    if (inputDescriptor < 0) {
        errno = EBADF;
        return -1;
    }
    // A child that has gone would raise SIGPIPE and end this program: block it
    // for the write and take away a SIGPIPE the write itself caused.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written;
    while ((written = ::write(inputDescriptor, data, size_t(length))) < 0 && errno == EINTR) {
    }
    const int writeError = errno;
    if (written < 0 && writeError == EPIPE && !wasPending) {
        const timespec immediately{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &immediately) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return written;
}

void Process::closeInput()
{
    closeDescriptor(inputDescriptor);
}

qint64 Process::read(char *buffer, qint64 size)
{
    const int descriptor = streams[StandardOutput].descriptor;
    if (descriptor < 0) {
        errno = EBADF;
        return -1;
    }
    return ::read(descriptor, buffer, size_t(size));
}

qint64 Process::read(char *buffer, qint64 size, int waitMilliseconds)
{
    const int descriptor = streams[StandardOutput].descriptor;
    if (descriptor < 0) {
        errno = EBADF;
        return -1;
    }
    // The pipe does not block (see spawn): wait for it with poll().
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, size_t(size));
        if (count >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return count;
        const qint64 left = waitMilliseconds - timer.elapsed();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        pollfd waiting{descriptor, POLLIN, 0};
        ::poll(&waiting, 1, int(left));
    }
}

bool Process::hasPartialLine() const
{
    return !streams[StandardOutput].pending.isEmpty() || !streams[StandardError].pending.isEmpty();
}

void Process::finish()
{
    for (int index = 0; index < 2; ++index) {
        Stream &stream = streams[index];
        stream.afterCarriageReturn = false;
        if (discarding)
            stream.pending.clear();
        if (stream.pending.isEmpty()) {
            stream.cut = false;
            continue;
        }
        QByteArray line = std::move(stream.pending);
        stream.pending.clear();
        passPieces(index, line, true);
    }
}

void Process::handleOutput(int index, const char *bytes, qsizetype length)
{
    Stream &stream = streams[index];
    if (discarding) {
        stream.pending.clear();
        stream.cut = false;
        return;
    }
    qsizetype i = 0;
    if (stream.afterCarriageReturn && length > 0) {
        stream.afterCarriageReturn = false;
        if (bytes[0] == '\n')
            i = 1;
    }
    qsizetype lineStart = i;
    for (; i < length; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        QByteArray line = std::move(stream.pending);
        stream.pending.clear();
        line.append(bytes + lineStart, i - lineStart);
        if (c == '\r') {
            if (i + 1 == length)
                stream.afterCarriageReturn = true;
            else if (bytes[i + 1] == '\n')
                ++i;
        }
        lineStart = i + 1;
        passPieces(index, line, true);
    }
    stream.pending.append(bytes + lineStart, length - lineStart);
    if (stream.pending.size() > maximumLineLength)
        passPieces(index, stream.pending, false);
}

namespace {

// Where to cut a long line at about `limit` bytes from `from`: before a
// UTF-8 sequence that the limit would split, unless no lead byte is in
// reach (bytes that are not UTF-8 are cut at the limit).
qsizetype utf8PieceEnd(const QByteArray &text, qsizetype from, qsizetype limit)
{
    const qsizetype end = from + limit;
    for (qsizetype cut = end; cut > end - 4 && cut > from; --cut) {
        if ((uchar(text.at(cut)) & 0xC0) != 0x80)
            return cut;
    }
    return end;
}

} // namespace

void Process::passPieces(int index, QByteArray &text, bool lineEnded)
{
    Stream &stream = streams[index];
    const bool fromStandardOutput = index == StandardOutput;
    qsizetype from = 0;
    while (text.size() - from > maximumLineLength) {
        const qsizetype end = utf8PieceEnd(text, from, maximumLineLength);
        pieceReceived(fromStandardOutput, text.mid(from, end - from),
                      stream.cut ? LinePiece::Continued : LinePiece::First);
        stream.cut = true;
        from = end;
    }
    if (!lineEnded) {
        text.remove(0, from);
        return;
    }
    const LinePiece piece = stream.cut ? LinePiece::Continued : LinePiece::Whole;
    stream.cut = false;
    pieceReceived(fromStandardOutput, from == 0 ? text : text.mid(from), piece);
    text.clear();
}

void Process::pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece)
{
    lineReceived(fromStandardOutput, bytes);
}

QTxProcess::QTxProcess(QStringList *outputLines, QStringList *errorLines, const QByteArray &encodingName)
    : output(outputLines), errors(errorLines), hasEncoding(!encodingName.isEmpty()), codec(encodingName)
{
}

void QTxProcess::lineReceived(bool fromStandardOutput, const QByteArray &line)
{
    if (cut)
        return;
    if (outputLimit > 0) {
        outputBytes += line.size() + 1;
        if (outputBytes > outputLimit) {
            cut = true;
            return;
        }
    }
    QStringList *list = fromStandardOutput ? output : errors;
    if (!list || !hasValidEncoding())
        return;
    list->append(hasEncoding ? codec.decode(line) : QString::fromLatin1(line));
}

pid_t currentProcessId()
{
    return getpid();
}

bool pollStandardInput(const std::function<void()> &onInput)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, 1);
    if (ready < 0) {
        std::printf("poll error: %d\n", errno);
        return false;
    }
    if (ready > 0 && (input.revents & (POLLIN | POLLHUP)) && onInput)
        onInput();
    return true;
}

qint64 readStandardInput(char *buffer, qint64 size)
{
    return ::read(STDIN_FILENO, buffer, size_t(size));
}
