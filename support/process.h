#pragma once

#include "support/linepiece.h"
#include "support/textcodec.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

#include <sys/types.h>

// Where a command's output goes instead of being captured: the files of
// standard output and standard error (empty: not redirected), whether each is
// appended to, and whether standard error joins standard output ("2>&1").
// Relative file names are taken relative to the command's working directory.
struct RedirectionWord;

struct OutputRedirection
{
    QString standardOutput;
    bool appendOutput = false;
    QString standardError;
    bool appendError = false;
    bool errorToOutput = false;

    bool isEmpty() const { return standardOutput.isEmpty() && standardError.isEmpty() && !errorToOutput; }
    bool operator==(const OutputRedirection &) const = default;
    // Sends a stream to the file (or standard error to standard output); a
    // stream already redirected keeps its first target, as Process does.
    void add(const RedirectionWord &word, const QString &fileName);
};

// One redirection word of a command text: ">", ">>", "1>", "1>>", "2>",
// "2>>", "&>", "&>>" with the file name attached or left to the next word,
// or "2>&1".
struct RedirectionWord
{
    enum Target { Output, Error, Both };
    Target target = Output;
    bool append = false;
    bool errorToOutput = false; // the word "2>&1"
    QString fileName;           // attached to the word; empty when the next word names the file
};

// Reads a redirection word; false for any other word.
bool parseRedirectionWord(const QString &word, RedirectionWord &result);

// A child process started from an argument vector (never through a shell),
// optionally capturing its standard output and standard error through pipes
// and giving it a standard-input pipe. Captured output is cut into lines and
// handed to lineReceived, so each subclass decides what a line means. The owner
// drives the child by calling poll until it reports the end.
//
// Every argument reaches the program as it stands: words such as ">x" are
// never read as redirections. Where output goes instead of the pipes is said
// by the OutputRedirection given to start (there is no shell to do it).
//
// A line longer than maximumLineLength bytes is handed on in pieces of at
// most that length as they arrive (cut before a UTF-8 sequence rather than
// inside it), so that a child that never ends its line cannot make this
// program keep it whole. Subclasses that care override pieceReceived.
class Process
{
public:
    static constexpr qsizetype maximumLineLength = qsizetype(1) << 20;

    Process();
    virtual ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Starts the program named by arguments[0]; every argument is passed on.
    // Answers -1 for an empty list and 0 once a capturing child runs. A
    // program name with a '/' that names a directory (an application bundle
    // of another platform) is refused before anything is started: the answer
    // and the exit status are -1, refusalText says why, and with capture that
    // text is also passed on as a line of standard error. Without capture the
    // child is given a brief chance to end at once and its status is answered
    // if it did (see poll), else 0. A program that cannot be run, or a working
    // directory that cannot be entered, makes a child that ends at once with
    // status -1. The redirection's files are opened relative to the working
    // directory (without changing the program's own); a stream that is
    // redirected is not captured, and a file that cannot be opened leaves its
    // stream captured.
    int start(const QStringList &arguments, const QString &directory, bool capture, bool withInput,
              const OutputRedirection &redirection = OutputRedirection());

    // Whether children started from now on lead a process group of their
    // own, so that kill reaches everything they started as well (a compiler
    // driver's own children, the jobs of a make).
    void setOwnProcessGroup(bool own) { ownGroup = own; }

    // Whether a program that cannot be run (not found, not executable) or a
    // working directory that cannot be entered makes start answer -1, with
    // the reason as refusalText (and, with capture, as a line of standard
    // error), and leaves no child; otherwise such a child ends at once with
    // status -1. Either way the exit status is -1.
    void setReportStartFailure(bool report) { reportStartFailure = report; }

    // Passes on waiting output, waiting at most the time given for it (an
    // owner of many children polls each without waiting and waits once for
    // all). True while the child runs; false once it has ended (status
    // receives its exit status) or when there is no child (status receives
    // the last stored one).
    // Exit status: the exit code as a signed 8-bit value (255 gives -1), the
    // signal number for a child ended by a signal, 1 for a stopped child.
    bool poll(int &status, int waitMilliseconds = 1);

    // Polls until the child ends or the time-out passes. True when it ended.
    bool waitForFinished(int timeoutMilliseconds, int &status);

    // Sends SIGHUP (to the child's process group when it leads one) and waits
    // at most the grace period for the child to end; then SIGKILL follows. A
    // process group is sent SIGKILL in any case, so that no member that
    // ignored the hang-up stays behind. A child that another wait
    // has already reaped counts as ended. Output not yet passed on is
    // dropped; the exit status is stored and poll answers false afterwards.
    void kill(int graceMilliseconds = 2000);

    // Writes to the standard-input pipe; what write answers (-1 with EPIPE when
    // the child has gone, without raising SIGPIPE in this program).
    qint64 write(const char *data, qint64 length);
    // Closes the standard-input pipe so that the child sees its end.
    void closeInput();
    // Reads from the standard-output pipe; what read answers.
    qint64 read(char *buffer, qint64 size);
    // The same, waiting at most the time given for output to arrive: the
    // count read, 0 at the end of the output, -1 with ETIMEDOUT when nothing
    // came in time (or -1 with the error of a failed read).
    qint64 read(char *buffer, qint64 size, int waitMilliseconds);

    // From now on output is read and dropped instead of being passed to
    // lineReceived: for a subclass's destructor, which still polls or ends
    // the child after the class that handles lines has gone.
    void discardOutput() { discarding = true; }

    // True when either stream holds an unfinished (non-empty) line.
    bool hasPartialLine() const;
    // Passes unfinished last lines on, as at the end of poll.
    void finish();

    // Why the last start was refused; empty when it was not.
    QString refusalText() const { return refusal; }

    bool isRunning() const { return child != 0; }
    pid_t processId() const { return child; }
    // The read end of a capture pipe while it is open (0 standard output, 1
    // standard error), else -1: for an owner that waits in an event loop.
    int captureDescriptor(int stream) const { return streams[stream & 1].descriptor; }
    int exitStatus() const { return status; }

protected:
    // One line of output without its line end; fromStandardOutput is false for
    // standard error.
    virtual void lineReceived(bool fromStandardOutput, const QByteArray &line) = 0;
    // One line or one piece of a long line; the default hands it to
    // lineReceived as a line of its own.
    virtual void pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece piece);

    // Cuts a chunk of output into lines. A line ends at "\n", "\r\n" or a lone
    // "\r"; a "\r" at the end of one chunk and a "\n" at the start of the next
    // make one line end.
    void handleOutput(int stream, const char *bytes, qsizetype length);

private:
    struct Stream
    {
        int descriptor = -1;   // read end of the pipe, -1 when not capturing
        QByteArray pending;    // the unfinished line
        bool afterCarriageReturn = false;
        bool cut = false;      // pieces of the unfinished line were handed on
    };

    int spawn(const QStringList &arguments, const QString &directory, bool capture, bool withInput);
    void openRedirections(const OutputRedirection &redirection, const QString &directory);
    void signalChild(int signalNumber) const;
    bool reap(int milliseconds, bool keep, int &waitStatus);
    int refuse(const QString &message, bool capture);
    int startFailed(int error, const QString &program, bool capture);
    void readAvailable(int stream);
    // Hands on the pieces of the text beyond the length limit (and the rest
    // too when the line ended), removing them from the text.
    void passPieces(int stream, QByteArray &text, bool lineEnded);
    void closeDescriptors();
    void endChild(int waitStatus, bool passLines);

    Stream streams[2];
    int redirections[2] = {-1, -1}; // files the child's output goes to, until it is started
    bool errorToOutput = false;
    bool ownGroup = false;
    bool reportStartFailure = false;
    bool discarding = false;
    int inputDescriptor = -1;
    pid_t child = 0;
    int status = -1;
    QString refusal;
};

// A Process that collects the lines of standard output and standard error into
// two lists (either may be absent: its lines are dropped). Lines are decoded
// with the named encoding (see TextCodec), or as Latin-1 when none is given.
// A name that names no encoding is the caller's error: such a process is not
// to be started (runProcess refuses it), and it collects nothing.
class QTxProcess : public Process
{
public:
    QTxProcess(QStringList *outputLines, QStringList *errorLines, const QByteArray &encodingName = QByteArray());

    bool hasValidEncoding() const { return !hasEncoding || codec.isValid(); }

    // The most bytes of output (both streams, a line end counted as one)
    // collected; 0, the default, for no limit. The line that would pass it
    // and every one after it are dropped.
    void setOutputLimit(qint64 bytes) { outputLimit = bytes; }
    // Whether output was dropped for the limit.
    bool outputCut() const { return cut; }

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override;

private:
    qint64 outputLimit = 0;
    qint64 outputBytes = 0;
    bool cut = false;
    QStringList *output;
    QStringList *errors;
    bool hasEncoding;
    TextCodec codec;
};

pid_t currentProcessId();

// Waits at most 1 ms for input on the program's own standard input and calls
// onInput when some is waiting. False when the wait failed.
bool pollStandardInput(const std::function<void()> &onInput);

// Reads from the program's own standard input; what read answers.
qint64 readStandardInput(char *buffer, qint64 size);
