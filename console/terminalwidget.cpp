/*
 * Carries bytes between a text log and a byte channel that it does not own. open() starts a timer
 * whose ticks run poll(), which hands the bytes it reads to receiveChar() to become text edits.
 * Keys and pasted text go the other way through sendChar(), which does nothing until open() has
 * succeeded. m_carriageReturnPending links one received byte to the next, so bytes must reach
 * receiveChar() in order.
 */
#include "console/terminalwidget.h"

#include "console/terminalwidgetiointerface.h"

#include <QKeyEvent>
#include <QTimer>

TerminalWidget::TerminalWidget(QWidget *parent) : TextLogWidget(parent), m_senseTimer(new QTimer(this))
{
    m_senseTimer->setObjectName(QStringLiteral("terminal-sense-timer"));
    connect(m_senseTimer, &QTimer::timeout, this, &TerminalWidget::poll);
    setCanPaste(true);
    // The owner's window provides the menu.
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool TerminalWidget::open()
{
    if (m_connected || !m_io)
        return false;
    m_connected = m_io->open();
    if (!m_connected)
        return false;
    m_senseTimer->start(100);
    return true;
}

bool TerminalWidget::close()
{
    if (!m_connected)
        return false;
    m_senseTimer->stop();
    m_io->close();
    m_connected = false;
    return true;
}

void TerminalWidget::poll()
{
    if (!m_io || m_maximumInputBlockSize == 0)
        return;
    int byte = m_io->readByte();
    if (byte < 0)
        return;
    // The bytes of one poll are shown in one batch: one repaint.
    beginUpdate();
    // The size check stands before the next read, so no byte is taken from the channel and then
    // lost; the rest waits for a later tick.
    for (int taken = 1; byte >= 0; ++taken) {
        receiveChar(char(byte & 0xFF));
        if (taken == m_maximumInputBlockSize)
            break;
        byte = m_io->readByte();
    }
    endUpdate(0);
}

void TerminalWidget::sendChar(char c)
{
    if (!m_io || !m_connected)
        return;
    // Bytes are unsigned: 0xFF is the byte 255, not the failure answer -1.
    if (m_io->writeByte(int(static_cast<unsigned char>(c))) >= 0 && m_localEcho)
        receiveChar(c);
}

void TerminalWidget::sendString(const char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        sendChar(*text);
}

void TerminalWidget::receiveChar(char c)
{
    const int code = static_cast<unsigned char>(c);
    const bool shown = code >= 32 && code <= 127;
    if (code == 8) {
        deleteBackward(1, true);
        m_carriageReturnPending = 0;
    } else if (code == 13) {
        if (m_lineFeedOnCarriageReturn)
            appendText(QStringLiteral("\n"));
        // Without the option the old line stays until another byte comes: "AB", 13, "C" ends as
        // "C", while "AB", 13, 10 keeps "AB" because the line feed branch is tested before the
        // pending one.
        m_carriageReturnPending = m_lineFeedOnCarriageReturn ? 0 : 1;
    } else if (code == 10) {
        appendText(QStringLiteral("\n"));
        m_carriageReturnPending = 0;
    } else if (m_carriageReturnPending) {
        // The line is emptied even when the byte that triggers this is not shown itself, such as a
        // 7.
        const int length = int(lineText(lineCount() - 1).size());
        if (length > 0)
            deleteBackward(length, false);
        if (shown)
            appendText(QString(QChar(code)));
        m_carriageReturnPending = 0;
    } else if (shown || code == 9 || code == 27) {
        appendText(QString(QChar(code)));
    }
}

void TerminalWidget::pasteText(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    sendString(bytes.constData());
}

void TerminalWidget::keyPressEvent(QKeyEvent *event)
{
    TextLogWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return;
    // These keys are matched by key code because the bytes they send, 8, 13 and 127, lie outside
    // the range that the text test below lets through.
    case Qt::Key_Backspace:
        if (m_io)
            sendChar(8);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_io)
            sendChar(13);
        return;
    case Qt::Key_Delete:
        if (m_io)
            sendChar(127);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() <= 126)
        sendChar(char(text.at(0).unicode()));
}
