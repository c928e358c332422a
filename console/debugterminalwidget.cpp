/*
 * Keeps a queue of input for the debugged program and a log in which that input is shown behind
 * the program's output. Keys and pasted text both go through pasteText(), which extends the queue,
 * echoes the text and signals that input is there; the reading methods then take it from the
 * front. The queue is a list of lines that is never empty: its last element is the line still
 * being typed, and those before it are complete. m_shownInputLength ties the queue to the log, so
 * code that takes input from the queue must lower it as well.
 */
#include "console/debugterminalwidget.h"

#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/propertyaction.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

// The VT sequence or character a key sends; empty for keys taken by text.
QString keySequence(int key)
{
    const QString escape(QChar(27));
    switch (key) {
    case Qt::Key_Backspace: return QString(QChar(127));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\n");
    case Qt::Key_Delete: return escape + QStringLiteral("[3~");
    case Qt::Key_Home: return escape + QStringLiteral("[H");
    case Qt::Key_End: return escape + QStringLiteral("[F");
    case Qt::Key_Left: return escape + QStringLiteral("[D");
    case Qt::Key_Up: return escape + QStringLiteral("[A");
    case Qt::Key_Right: return escape + QStringLiteral("[C");
    case Qt::Key_Down: return escape + QStringLiteral("[B");
    case Qt::Key_PageUp: return escape + QStringLiteral("[5~");
    case Qt::Key_PageDown: return escape + QStringLiteral("[6~");
    default: return QString();
    }
}

} // namespace

DebugTerminalWidget::DebugTerminalWidget(QWidget *parent) : TextLogWidget(parent)
{
    // The base class knows nothing of the queue, so it is put into its start state here: one
    // empty, unfinished line.
    resetInput();
    m_echoInput = true;
    setCanPaste(true);
    // Without environment settings the lookup gives null and the log keeps its default limit.
    // Otherwise the value is applied once here and again on each change.
    if (EnvironmentPropertyValue *lines = terminalSetting("Debug Terminal/Backscroll Buffer Lines")) {
        connect(lines, &EnvironmentPropertyValue::changed, this,
                &DebugTerminalWidget::backscrollBufferLinesSettingChanged);
        setMaximumLines(lines->intValue());
    }
    if (EnvironmentPropertyValue *links = terminalSetting("Debug Terminal/Highlight Links")) {
        connect(links, &EnvironmentPropertyValue::changed, this, &DebugTerminalWidget::highlightLinksSettingChanged);
        setHighlightLinks(links->booleanValue());
    }
}

DebugTerminalWidget::~DebugTerminalWidget() = default;

EnvironmentPropertyValue *DebugTerminalWidget::terminalSetting(const char *name)
{
    return environmentSetting(QString::fromLatin1(name));
}

bool DebugTerminalWidget::setLogFile(const QString &path, bool truncate)
{
    // QFile does not allow a new name while it is open, so the old file is closed first, even when
    // the new path is empty.
    m_logFile.close();
    if (path.isEmpty())
        return true;
    m_logFile.setFileName(path);
    return m_logFile.open(QIODevice::WriteOnly | QIODevice::Text | (truncate ? QIODevice::Truncate : QIODevice::Append));
}

QString DebugTerminalWidget::takeInput()
{
    const QString input = m_pendingInput.join(QLatin1Char('\n'));
    resetInput();
    return input;
}

void DebugTerminalWidget::resetInput()
{
    // One empty string stands for "nothing typed"; first() and last() are called elsewhere without
    // a check and need this element.
    m_pendingInput = QStringList{QString()};
    // What was echoed stays in the log as typed text.
    m_shownInputLength = 0;
}

QStringList DebugTerminalWidget::lineTexts() const
{
    QStringList texts;
    for (int i = 0; i < lineCount(); ++i)
        texts.append(lineText(i));
    return texts;
}

bool DebugTerminalWidget::hasInput()
{
    // A single empty element means no input. Two empty elements do count, as they hold one bare
    // line feed.
    return m_pendingInput.size() > 1 || !m_pendingInput.first().isEmpty();
}

int DebugTerminalWidget::linesAvailable()
{
    // The last element has no line feed yet, so it is not a line to read.
    return int(m_pendingInput.size()) - 1;
}

// Takes one character off the queue, or returns 0 when it is empty. Line feeds are not stored but
// stand between elements: with "ab" and "" queued, the calls give 97, 98, then 10 as the emptied
// first element is dropped, then 0.
int DebugTerminalWidget::readChar()
{
    int code = 0;
    if (!m_pendingInput.first().isEmpty()) {
        code = m_pendingInput.first().at(0).unicode();
        m_pendingInput.first().remove(0, 1);
    } else if (m_pendingInput.size() > 1) {
        m_pendingInput.removeFirst();
        code = '\n';
    } else {
        return 0;
    }
    // The character read stays in the log; it is no longer pending.
    m_shownInputLength = qMax<qsizetype>(0, m_shownInputLength - 1);
    return code;
}

QString DebugTerminalWidget::readLine()
{
    // Guarantees that takeFirst() leaves at least one element behind.
    if (linesAvailable() == 0)
        return QString();
    QString line = m_pendingInput.takeFirst();
    // The extra 1 is the line feed that ended the line: reading "ab" lowers the length by 3.
    m_shownInputLength = qMax<qsizetype>(0, m_shownInputLength - line.size() - 1);
    // A null string is the answer for "no complete line", so a line that was stored as null must
    // not be returned as such.
    if (line.isNull())
        line = QString(QLatin1String(""));
    return line;
}

void DebugTerminalWidget::pasteText(const QString &text)
{
    if (text.isEmpty())
        return;
    // The first part continues the unfinished line and each further part starts a new one: with
    // "ab" queued, "c\nd" leaves "abc" and "d".
    const QStringList parts = text.split(QLatin1Char('\n'));
    m_pendingInput.last() += parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        m_pendingInput.append(parts.at(i));
    if (m_echoInput) {
        appendText(text);
        m_shownInputLength += text.size();
    }
    // Sent last, so that a handler can read the new input at once.
    Q_EMIT inputAvailable();
}

void DebugTerminalWidget::output(const QString &text)
{
    if (text.isEmpty())
        return;
    // Only program output reaches the file; echoed input does not. Flushing each time keeps the
    // file current while the program runs.
    if (m_logFile.isOpen()) {
        m_logFile.write(text.toUtf8());
        m_logFile.flush();
    }
    beginUpdate();
    // Asked before the log changes, since the new text itself moves the end. A user who has
    // scrolled up keeps the position.
    const int changes = followOutput() && atBottom() ? EnsureCursorVisible : 0;
    // Must run before the length is set anew below, because it relies on the old one to know how
    // much input stands at the end of the log.
    takeShownInputOffTheLog();
    appendText(text);
    appendLines(m_pendingInput);
    // The whole queue is now shown, line feeds included: "ab" and "c" make 4.
    m_shownInputLength = m_pendingInput.join(QLatin1Char('\n')).size();
    endUpdate(changes);
}

void DebugTerminalWidget::takeShownInputOffTheLog()
{
    if (m_shownInputLength == 0)
        return;
    // Rebuilds just the part that is on the log. With "ab" and "cd" queued and a length of 4, this
    // is "ab" and "c", which spans one line break.
    const QStringList shown = m_pendingInput.join(QLatin1Char('\n')).left(m_shownInputLength).split(QLatin1Char('\n'));
    removeLastLines(int(shown.size()) - 1);
    deleteBackward(int(shown.first().size()), false);
}

void DebugTerminalWidget::removeLastLines(int count)
{
    if (count < 1)
        return;
    beginUpdate();
    // A count above the number of lines starts at the first one: 3 lines and a count of 5 give 0.
    const int first = qMax(0, lineCount() - count);
    eraseLines(m_lines.begin() + first, m_lines.end());
    addLine(QString());
    endUpdate(CursorToEnd);
}

void DebugTerminalWidget::clear()
{
    resetInput();
    TextLogWidget::clear();
    // The file is emptied along with the log by opening it again under the name it still has; a
    // file that was not open stays closed.
    if (m_logFile.isOpen()) {
        m_logFile.close();
        m_logFile.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate);
    }
}

void DebugTerminalWidget::keyPressEvent(QKeyEvent *event)
{
    TextLogWidget::keyPressEvent(event); // pages the view for Page Up/Down
    // Looked up before the event's text because some of these keys carry text too: Return would
    // otherwise arrive as a carriage return instead of a line feed.
    const QString sequence = keySequence(event->key());
    if (!sequence.isEmpty()) {
        pasteText(sequence);
        return;
    }
    const QString text = event->text();
    // A character up to 255 is queued with its own code (Latin-1); the
    // VT table has nothing for characters beyond, so they send nothing.
    if (!text.isEmpty() && text.at(0).unicode() >= 1 && text.at(0).unicode() <= 255)
        typeChar(text.at(0));
}

void DebugTerminalWidget::addContextMenuItems(QMenu *menu)
{
    TextLogWidget::addContextMenuItems(menu);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Export to Text Editor"), this, &DebugTerminalWidget::exportToTextEditor);
    menu->addSeparator();
    EnvironmentPropertyValue *colors = terminalSetting("Debug Terminal/Use Window System Colors");
    if (!colors)
        return;
    // The process's builder makes the entry. A builder of our own would make
    // itself the process's builder and string table, hiding the loaded GUI
    // definition from everyone: without one, a bound command stands in.
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->addSettingToMenu(menu, colors, QString());
    else
        menu->addAction(new PropertyAction(colors, QStringLiteral("Use Window System Colors"), QIcon(),
                                           QStringLiteral("Use Window System Colors"), QKeySequence(), menu,
                                           "DebugTerminalUseWindowSystemColors"));
}

QColor DebugTerminalWidget::ansiColor(int index, bool bright) const
{
    const EnvironmentPropertyValue *colors = terminalSetting("Debug Terminal/Use Window System Colors");
    // Both the normal and the bright variant are swapped. Without the setting, or with system
    // colors on, the base class decides.
    if (colors && !colors->booleanValue()) {
        if (index == 7)
            return Qt::black;
        if (index == 0)
            return Qt::white;
    }
    return TextLogWidget::ansiColor(index, bright);
}

void DebugTerminalWidget::backscrollBufferLinesSettingChanged()
{
    if (EnvironmentPropertyValue *lines = terminalSetting("Debug Terminal/Backscroll Buffer Lines"))
        setMaximumLines(lines->intValue());
}

void DebugTerminalWidget::highlightLinksSettingChanged()
{
    if (EnvironmentPropertyValue *links = terminalSetting("Debug Terminal/Highlight Links"))
        setHighlightLinks(links->booleanValue());
}

void DebugTerminalWidget::exportToTextEditor()
{
    // Takes the lines of the log, so echoed input is exported too, unlike in the log file.
    guiHost()->exportToTextEditor(QStringLiteral("Debug Terminal"), lineTexts());
}
