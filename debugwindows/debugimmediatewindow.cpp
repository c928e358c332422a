/*
 * Runs a console that evaluates each line typed and prints the outcome. The constructor starts the
 * first input; inputReady then picks the debugger or the constant parser, prints the value or the
 * error text and starts the next input, which closes the loop. The radix is read from the console
 * for each line, so a change there applies to the next one.
 */
#include "debugwindows/debugimmediatewindow.h"

#include "console/debugimmediateconsole.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/simpleexpressionparser.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "icons/images.h"
#include "support/hexception.h"

#include <QBoxLayout>

#include <exception>

namespace {

const QString immediatePrompt = QStringLiteral(">");

} // namespace

DebugImmediateWindow::DebugImmediateWindow(const QString &title, const QIcon &icon, const char *windowName,
                                           QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags)
{
    m_console = new DebugImmediateConsole(this);
    m_console->setIntegerSize(4);
    m_console->setRadix(DebugImmediateConsole::Hexadecimal);
    boxLayout()->addWidget(m_console, 0);
    // Focus given to the window goes on to the console, so that the user can type there directly.
    setFocusProxy(m_console);
    connect(m_console, &ConsoleWidget::inputReady, this, &DebugImmediateWindow::inputReady);
    m_console->startInput(immediatePrompt);
}

DebugImmediateWindow::~DebugImmediateWindow() = default;

QString DebugImmediateWindow::defaultDockSite(const QString &, const QString &)
{
    return QStringLiteral("DockBottom");
}

void DebugImmediateWindow::appendText(const QString &text)
{
    m_console->appendText(text);
}

void DebugImmediateWindow::inputReady(const QString &text)
{
    const DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    const bool debugging = host->isTargetBusy() || state == 2 || state == 3;
    // Every failure ends as text in the console: nothing reaches the event
    // loop, and without a debugger the line is a constant expression even
    // while the target is busy.
    try {
        // The pointer test matters here, because evaluateWithDebugger uses the debugger without
        // testing it again.
        if (debugging && host->debugger())
            evaluateWithDebugger(text);
        else
            evaluateConstant(text);
    } catch (const ParserException &e) {
        appendText(e.message());
    } catch (const HException &e) {
        appendText(e.text());
    } catch (const std::exception &e) {
        appendText(QString::fromLocal8Bit(e.what()));
    }
    // Stands after the handlers, so that a caught failure also ends in a new prompt.
    m_console->startInput(immediatePrompt);
}

// Gives the parsed value the console's integer size and, in decimal, the signed kind; in another
// radix it keeps the kind the parser gave it. Parser errors are not caught here but in inputReady.
void DebugImmediateWindow::evaluateConstant(const QString &text)
{
    DebugValue value = SimpleExpressionParser::instance().evaluate(text);
    value.setSize(m_console->integerSize());
    if (m_console->radix() == DebugImmediateConsole::Decimal)
        value.setKind(DebugValue::Signed);
    TextVariableView view = TextVariableView::forImmediateWindowWithoutDebugger(m_console->radix());
    view.addValue(QString(), QString(), value, QString(), QString());
    appendText(view.text());
}

// Prints only when evaluateInto returns true; on false no text is added and the next prompt simply
// follows. The display settings are fetched again for each line, and exceptions are left to
// inputReady.
void DebugImmediateWindow::evaluateWithDebugger(const QString &text)
{
    DebugWindowHost *host = debugWindowHost();
    TextVariableView view = TextVariableView::forImmediateWindow(m_console->radix(), TextViewSettings::fromEnvironment());
    if (host->debugger()->evaluateInto(host->currentDebugContext(), text, text, &view))
        appendText(view.text());
}

QWidget *makeDebugImmediateWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new DebugImmediateWindow(title, QIcon(*debugTerminalPixmap()), windowName, parent, windowName);
}
