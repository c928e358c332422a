/*
 * Runs Forth text from three entrances, typed lines, files and evaluate(), through one guarded
 * run() over a shared runtime. The text is first wrapped in a Source; run() then refuses nested
 * use, installs a new stop token and starts the interpreter, whose output returns through the
 * current messages object. That object is the console itself, except during evaluate(), which puts
 * a collector in its place. Since polls process window events, the console can be deleted or
 * called again in the middle of a run, so code after run() must check that the console still
 * exists before it touches a member.
 */
#include "console/fsconsole.h"

#include "console/consolehost.h"
#include "console/forthhostwords.h"
#include "forth/forthexception.h"
#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/source.h"
#include "support/inputfile.h"
#include "support/texthelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Collects what the words print and the error text, for evaluate().
class CapturedOutput : public ForthScriptMessageInterface
{
public:
    // Output and errors are joined as they come; a warning gets a line break, so that text printed
    // after it starts on its own line.
    void print(const QString &text) override { printed += text; }
    void error(const QString &text) override { printed += text; }
    void warning(const ForthLocation &, const QString &text) override { printed += text + QLatin1Char('\n'); }
    QString printed;
};

} // namespace

FSConsole::FSConsole(QWidget *parent)
    : ConsoleWidget(parent, historySetting(QStringLiteral("Environment/ForthScript/Console History")), nullptr)
    , m_runtime(std::make_shared<Runtime>())
{
    // The engine refers to the interpreter, so the interpreter is created first. Runtime declares
    // the two in the same order, which destroys the engine before the interpreter it uses.
    m_runtime->interpreter = std::make_unique<ForthInterpreter>();
    m_runtime->engine = std::make_unique<ForthScriptEngine>(*m_runtime->interpreter);
    setCompletionSource(this);
    setEchoNewline(false);
    connect(this, &ConsoleWidget::inputReady, this, &FSConsole::process);
    appendText(bannerTitle() + QLatin1Char('\n'));
    appendText(tr("Copyright (c) Zorvik. Type Forth words and press Return.") + QLatin1String("\n\n"));
    appendText(QStringLiteral("OK\n"));
    startInput(QString());
    // Set before the words are installed, so that a message given during the installation already
    // has a receiver.
    m_runtime->interpreter->messages = this;
    installForthWords(*m_runtime->interpreter);
    defineHostWords();
    // Every 11th poll of a running line lets the window repaint and the
    // user reach "Stop". The hook refers to the runtime only, never to the
    // console, which may be gone when the events return.
    Runtime *runtime = m_runtime.get();
    // A plain pointer is enough, as run() holds the runtime while it polls. A shared_ptr in the
    // hook would close a circle, runtime to interpreter to hook and back, and the runtime would
    // never be freed.
    runtime->interpreter->setPollHook([runtime] {
        if (runtime->pollCount < 10) {
            ++runtime->pollCount;
            return;
        }
        // Ten polls raise the count from 0 to 10 and the 11th lands here. The count goes back to 0
        // before the events are processed, so the next ten polls are cheap again.
        runtime->pollCount = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
}

FSConsole::~FSConsole()
{
    // A running line stops at its next poll; its output goes nowhere.
    m_runtime->token.cancel();
    m_runtime->interpreter->messages = nullptr;
}

QString FSConsole::bannerTitle()
{
    return QStringLiteral("Zorvik ForthScript Interpreter v1.0.0");
}

void FSConsole::defineHostWords()
{
    // The console passes itself as the engine; its defineWord() hands each wrapper on to the
    // runtime's engine, which must therefore exist by now.
    defineForthHostWords(*this);
}

bool FSConsole::toForthText(const QString &text, QByteArray &latin1, QString &message)
{
    for (QChar character : text) {
        // "é" (U+00E9) passes, "€" is refused as U+20AC, and U+0100 is padded from "100" to
        // "0100". Without the check toLatin1() would quietly replace such characters. On refusal
        // `latin1` stays as it was.
        if (character.unicode() > 0xff) {
            message = tr("The line holds the character U+%1, which Forth text cannot hold")
                          .arg(QString::number(character.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            return false;
        }
    }
    latin1 = text.toLatin1();
    return true;
}

QString FSConsole::run(Source *source, std::chrono::milliseconds deadline)
{
    // Only the runtime is used from here on: the console may be deleted
    // while the line runs.
    const std::shared_ptr<Runtime> runtime = m_runtime;
    // Reached when an event processed by a poll submits another text: the interpreter has one
    // current source and cannot start a second run inside the first.
    if (runtime->running)
        return tr("The Forth console is busy with another line");
    // Each run gets its own token, so a "Stop" given to an earlier line cannot end this one. It is
    // kept in the runtime, where stop() and the destructor find it.
    runtime->token = deadline.count() > 0 ? Cancellation::withBudget(deadline, 0, tr("The Forth evaluation"))
                                          : Cancellation::withBudget(std::chrono::milliseconds(0), 0, tr("The Forth line"));
    runtime->pollCount = 0;
    ForthInterpreter &interpreter = *runtime->interpreter;
    interpreter.setCancellation(runtime->token);
    // Both values are put back on a normal return and on an exception alike. The guards are
    // declared after `runtime` and so are undone before it is released, which matters when this
    // run holds the last reference.
    QScopedValueRollback<Source *> current(interpreter.source, source);
    QScopedValueRollback<bool> running(runtime->running, true);
    return interpreter.interpret();
}

void FSConsole::process(const QString &line)
{
    appendText(QStringLiteral(" "));
    QByteArray text;
    QString refusal;
    if (!toForthText(line, text, refusal)) {
        appendText(refusal + QLatin1Char('\n'));
    } else {
        // The source holds the whole line, however long.
        StringSource source(text);
        // Becomes null if the console is deleted during the run; both the error path and the
        // normal path check it before they write to the log.
        const QPointer<FSConsole> self(this);
        try {
            run(&source, std::chrono::milliseconds(0));
        } catch (const HException &exception) {
            if (!self)
                return;
            appendText(exception.text() + QLatin1Char('\n'));
        }
        if (!self)
            return;
    }
    // A line such as ": SQUARE DUP *" lacks its ";" and leaves the state nonzero, so the next line
    // continues the definition. A refused line never reached the interpreter and keeps the prompt
    // that fits the earlier state.
    if (m_runtime->interpreter->state != 0) {
        startInput(QStringLiteral(">"));
    } else {
        appendText(QStringLiteral(" OK"));
        startInput(QString());
    }
    consoleHost()->focusWindow(this);
}

void FSConsole::includeFile(const QString &path)
{
    // Through the input gate: never a pipe (which would block the console)
    // or a device (which would never end its input).
    QString refused;
    const int descriptor =
        openRegularDescriptor(AT_FDCWD, QFile::encodeName(path).constData(), unboundedInputFileSize, refused);
    // On success the stream takes over the descriptor; when fdopen() fails the descriptor is still
    // open and has to be closed here.
    std::FILE *file = descriptor >= 0 ? ::fdopen(descriptor, "r") : nullptr;
    if (!file) {
        if (descriptor >= 0)
            ::close(descriptor);
        return;
    }
    FileSource source(file, path);
    const QPointer<FSConsole> self(this);
    try {
        // The file's first input must be loaded before the interpreter starts; if there is none,
        // nothing runs. Reading is inside the try block, so its exceptions are reported like those
        // of the run.
        if (source.refill(*m_runtime->interpreter))
            run(&source, std::chrono::milliseconds(0));
    } catch (const HException &exception) {
        if (self)
            appendText(exception.text() + QLatin1Char('\n'));
    }
}

QString FSConsole::evaluate(const QString &text)
{
    QByteArray bytes;
    QString refusal;
    if (!toForthText(text, bytes, refusal))
        return refusal;
    // Tested here as well as in run(), whose answer is not used below: the caller would otherwise
    // get an empty text instead of the reason.
    if (m_runtime->running)
        return tr("The Forth console is busy with another line");
    StringSource source(bytes);
    CapturedOutput output;
    // The runtime outlives a console deleted during the run, so the saved
    // messages pointer is put back into live memory.
    const std::shared_ptr<Runtime> runtime = m_runtime;
    // Declared after `output`, so the old receiver is back in place before the collector is
    // destroyed.
    QScopedValueRollback<ForthScriptMessageInterface *> messages(runtime->interpreter->messages, &output);
    try {
        run(&source, evaluateDeadline);
    } catch (const HException &exception) {
        // Whatever was printed before the exception is kept, and its text follows.
        output.printed += exception.text();
    }
    return output.printed;
}

void FSConsole::stop()
{
    if (m_runtime->running)
        m_runtime->token.cancel();
}

void FSConsole::print(const QString &text)
{
    appendText(text);
}

void FSConsole::error(const QString &text)
{
    appendText(text + QLatin1Char('\n'));
}

void FSConsole::warning(const ForthLocation &, const QString &text)
{
    appendText(text + QLatin1Char('\n'));
}

void FSConsole::defineWord(const QString &name, MethodWrapper *wrapper)
{
    m_runtime->engine->defineWord(name, wrapper);
}

void FSConsole::pushString(const QString &text)
{
    m_runtime->engine->pushString(text);
}

void FSConsole::pushInteger(qint32 value)
{
    m_runtime->engine->pushInteger(value);
}

QString FSConsole::popString()
{
    return m_runtime->engine->popString();
}

qint32 FSConsole::popInteger()
{
    return m_runtime->engine->popInteger();
}

void FSConsole::printText(const QString &text)
{
    m_runtime->engine->printText(text);
}

QStringList FSConsole::completions(const QString &prefix)
{
    // Both sides are compared in upper case, so "du" finds DUP, while the names keep their own
    // spelling in the answer. An empty prefix matches every name.
    const QString wanted = prefix.toUpper();
    QStringList names;
    for (const QString &name : m_runtime->interpreter->topWordNames()) {
        if (name.toUpper().startsWith(wanted))
            names.append(name);
    }
    // Sorting brings equal names together, which the removal of adjacent duplicates relies on.
    names.sort();
    removeAdjacentDuplicates(names);
    return names;
}

void FSConsole::addContextMenuItems(QMenu *menu)
{
    ConsoleWidget::addContextMenuItems(menu);
    // The menu can open during a run because the poll hook processes events.
    if (m_runtime->running) {
        menu->addSeparator();
        menu->addAction(tr("Stop"), this, &FSConsole::stop);
    } else if (!historyIsEmpty()) {
        menu->addSeparator();
        addHistoryMenu(menu);
    }
}
