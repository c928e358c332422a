#pragma once

#include "widgets/textlog/textlogwidget.h"

class QTimer;
class TerminalWidgetIOInterface;

// A byte terminal on a text log. While open, a timer polls the channel every
// 100 ms and shows at most maximumInputBlockSize() bytes per poll; typed keys
// and pasted text are written byte by byte, shown too with local echo.
// Received bytes: a line feed starts a line; a carriage return starts one at
// once with lineFeedOnCarriageReturn, else the next byte overwrites the line
// from its start; backspace removes the last character (or the line break);
// 9, 27 and 32 to 127 are shown; every other byte is dropped.
class TerminalWidget : public TextLogWidget
{
    Q_OBJECT

public:
    explicit TerminalWidget(QWidget *parent = nullptr);

    // The channel; not owned.
    void setIOInterface(TerminalWidgetIOInterface *io) { m_io = io; }
    TerminalWidgetIOInterface *ioInterface() const { return m_io; }
    // False when already open or when the channel does not open.
    bool open();
    // False when not open.
    bool close();
    bool isOpen() const { return m_connected; }
    void setLocalEcho(bool on) { m_localEcho = on; }
    bool localEcho() const { return m_localEcho; }
    void setLineFeedOnCarriageReturn(bool on) { m_lineFeedOnCarriageReturn = on; }
    bool lineFeedOnCarriageReturn() const { return m_lineFeedOnCarriageReturn; }
    // Values below 1 store 1.
    void setMaximumInputBlockSize(int size) { m_maximumInputBlockSize = size < 1 ? 1 : size; }
    int maximumInputBlockSize() const { return m_maximumInputBlockSize; }

    // Writes one byte (the char's bits as 0 to 255) while open; with local
    // echo a byte written successfully is shown as if received.
    virtual void sendChar(char c);
    // Sends the bytes up to the terminating NUL; nothing for null.
    virtual void sendString(const char *text);
    // Shows one received byte.
    virtual void receiveChar(char c);

public Q_SLOTS:
    void poll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Sends the text as Latin-1 bytes; a NUL ends it.
    void pasteText(const QString &text) override;

private:
    QTimer *m_senseTimer;
    TerminalWidgetIOInterface *m_io = nullptr;
    bool m_localEcho = false;
    bool m_lineFeedOnCarriageReturn = false;
    int m_maximumInputBlockSize = 4096;
    bool m_connected = false;
    int m_carriageReturnPending = 0;
};
