/*
 * Collects what a provider's command prints and ends children that are cancelled or run too long.
 * The base class hands lines or pieces to the receive methods, which store the bytes together with
 * a view of pointers onto them for the provider. VCSProcess keeps no output and waits for its tool
 * inside the constructor.
 */
#include "projectexplorer/core/sourcecodecontrolsystemprocess.h"

#include <QCoreApplication>

#include <signal.h>

SourceCodeControlSystemProcess::SourceCodeControlSystemProcess()
{
    setOwnProcessGroup(true);
}

SourceCodeControlSystemProcess::~SourceCodeControlSystemProcess()
{
    discardOutput();
}

void SourceCodeControlSystemProcess::lineReceived(bool fromStandardOutput, const QByteArray &line)
{
    if (m_truncated)
        return;
    if (m_output.size() + m_errors.size() >= maximumLines) {
        m_truncated = true;
        // addErrorLine skips the limit check, so this notice and a later time-out or cancel line
        // still get in at 100000 lines.
        addErrorLine("output truncated");
        return;
    }
    if (fromStandardOutput)
        append(m_output, m_outputView, line);
    else
        append(m_errors, m_errorView, line);
}

void SourceCodeControlSystemProcess::pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece piece)
{
    if (piece != LinePiece::Continued)
        lineReceived(fromStandardOutput, bytes);
}

void SourceCodeControlSystemProcess::addErrorLine(const QByteArray &line)
{
    append(m_errors, m_errorView, line);
}

void SourceCodeControlSystemProcess::append(QByteArrayList &lines, SourceControlTextList &view,
                                            const QByteArray &line)
{
    lines.append(line);
    // The pointer is taken from the list's own copy, whose data outlives the caller's line.
    view.push_back(lines.constLast().constData());
}

void terminateChild(Process &process, int graceMilliseconds)
{
    if (!process.isRunning())
        return;
    // The runner's children lead their own group, so the signal also
    // reaches what a shell started.
    const pid_t child = process.processId();
    // A negative id addresses the whole group; this fails when the child leads none, and then the
    // child alone is signalled.
    if (::kill(-child, SIGTERM) != 0)
        ::kill(child, SIGTERM);
    process.kill(graceMilliseconds);
}

VCSProcess::VCSProcess(const QStringList &arguments, Cancellation token)
{
    setOwnProcessGroup(true);
    start(arguments, QString(), true, false);
    int status = 0;
    while (poll(status, 1)) {
        if (!token.check()) {
            m_cancelled = true;
            terminateChild(*this);
            break;
        }
        // The window repaints; user input waits, so nothing the user does
        // can start a second provider command while the tool runs.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

VCSProcess::~VCSProcess() = default;

QStringList takeTrailingRedirections(const QStringList &words, OutputRedirection &redirection)
{
    qsizetype end = words.size();
    QList<std::pair<RedirectionWord, QString>> taken;
    // Scanning runs from the end: for "svn diff > out" end goes from 4 to 2 and the pair is taken.
    // Prepending keeps several pairs in written order.
    while (end >= 3) { // the program name itself is never a redirection
        RedirectionWord word;
        if (!parseRedirectionWord(words.at(end - 2), word) || !word.fileName.isEmpty() || word.errorToOutput)
            break;
        taken.prepend({word, words.at(end - 1)});
        end -= 2;
    }
    for (const auto &[word, fileName] : taken)
        redirection.add(word, fileName);
    return words.mid(0, end);
}
