/*
 * Evaluates typed lines in a script context that is created on first use, and turns each result
 * into log text. process() drives a line from start to prompt, while the context's
 * shouldContinue() lets window events through in between. Those events may stop the line, ask for
 * a new context or destroy the console. The context must outlive the evaluation in each case, so
 * its deletion is put off until evaluate() has returned and process() carries it out.
 */
#include "console/javascriptconsole.h"

#include "console/consolehost.h"
#include "script/esname.h"
#include "script/esnativeerror.h"
#include "script/esobject.h"
#include "support/hexception.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {

// A guarded pointer: once the registered console is destroyed, javaScriptConsole() answers null.
QPointer<JavaScriptConsole> processConsole;

} // namespace

JavaScriptConsole *javaScriptConsole()
{
    return processConsole;
}

void setJavaScriptConsole(JavaScriptConsole *console)
{
    processConsole = console;
}

bool MyESContext2::shouldContinue()
{
    if (callCount == 10) {
        callCount = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        ++callCount;
    }
    // Read after the events, so a "Stop" clicked while they were processed already counts in this
    // check.
    return running && !cancellation().stopped();
}

void MyESContext2::stop()
{
    running = false;
    cancellation().cancel();
}

JavaScriptConsole::JavaScriptConsole(QWidget *parent)
    : ConsoleWidget(parent, historySetting(QStringLiteral("Environment/JavaScript/Console History")), nullptr)
{
    connect(this, &ConsoleWidget::inputReady, this, &JavaScriptConsole::process);
    startInput(QStringLiteral(">"));
}

JavaScriptConsole::~JavaScriptConsole()
{
    if (m_evaluating && m_context) {
        // process() is still inside the evaluation below this destructor on
        // the stack: it deletes the context once the evaluation returns.
        m_context->stop();
        (void)m_context.release();
    }
}

MyESContext2 *JavaScriptConsole::ensureContext()
{
    if (!m_context) {
        m_context = std::make_unique<MyESContext2>();
        // The context is set up before the host adds its objects to it. Later lines skip this
        // block and find their earlier definitions.
        ESContext::create(nullptr, m_context.get());
        consoleHost()->addScriptObjects(m_context.get());
    }
    return m_context.get();
}

void JavaScriptConsole::deleteContext()
{
    if (!m_context)
        return;
    // The evaluation still uses the context further down the stack, so it is only stopped and
    // marked here; process() deletes it after the return.
    if (m_evaluating) {
        m_context->stop();
        m_deleteContextPending = true;
        return;
    }
    m_context.reset();
}

void JavaScriptConsole::stop()
{
    if (m_context)
        m_context->stop();
}

void JavaScriptConsole::process(const QString &line)
{
    MyESContext2 *context = ensureContext();
    const QPointer<JavaScriptConsole> self(this);
    // Set anew for each line, since stop() clears it and the next line would otherwise end at its
    // first check.
    context->running = true;
    context->callCount = 0;
    // A fresh token per line, without a deadline: the user stops the line.
    context->setCancellation(Cancellation());
    m_evaluating = true;
    QString text;
    try {
        // Converting the value can fail too, so it is inside the try block. completionText() is
        // static and gets the context as an argument, so it works even if the console was
        // destroyed during evaluate().
        text = completionText(context, context->evaluate(QString(), line));
    } catch (const HException &exception) {
        text = exception.text() + QLatin1Char('\n');
    }
    // No member may be touched before this test. The local `context` is still valid because the
    // destructor released it instead of deleting it.
    if (!self) {
        // The console went during the evaluation and left the context to us.
        delete context;
        return;
    }
    m_evaluating = false;
    context->running = false;
    context->clearCancellation();
    // Comes after the last use of `context`; the next line then creates a new one.
    if (m_deleteContextPending) {
        m_deleteContextPending = false;
        m_context.reset();
    }
    if (!text.isEmpty())
        appendText(text);
    startInput(QStringLiteral(">"));
}

QString JavaScriptConsole::completionText(MyESContext2 *context, const ESCompletion &completion)
{
    if (completion.type == ESCompletion::Throw) {
        const ESValue &value = completion.value;
        // Error objects print their message and then file and line, as in "message", "file:3".
        // Other thrown values have no such properties: `throw 5` prints "Uncaught exception: 5".
        if (context->hasPrototype(context->errorClass()->prototype(), value)) {
            ESObject *error = value.objectValue();
            auto property = [&](const char *name) {
                return error->objectClass->get(context, error, esIntern(QLatin1String(name)));
            };
            const QString message = context->toString(property("message"));
            const QString fileName = context->toString(property("fileName"));
            const quint32 lineNumber = context->toUint32(property("lineNumber"));
            return message + QLatin1Char('\n') + fileName + QLatin1Char(':') + QString::number(lineNumber)
                   + QLatin1Char('\n');
        }
        return QStringLiteral("Uncaught exception: ") + context->toString(value) + QLatin1Char('\n');
    }
    // An empty text makes process() print nothing, so lines without a value leave only the new
    // prompt.
    if (completion.value.isUndefined())
        return QString();
    return context->toString(completion.value) + QLatin1Char('\n');
}

void JavaScriptConsole::addContextMenuItems(QMenu *menu)
{
    ConsoleWidget::addContextMenuItems(menu);
    // There is no context before the first line or after deleteContext(), hence the null test.
    if (m_context && m_context->running) {
        menu->addSeparator();
        menu->addAction(tr("Stop"), this, &JavaScriptConsole::stop);
    } else if (!historyIsEmpty()) {
        menu->addSeparator();
        addHistoryMenu(menu);
    }
}
