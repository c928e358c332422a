#pragma once

#include "support/cancellation.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>

class SerialTerminalWidgetIOImplementation;

// Sends one file to the serial port without holding up the user interface:
// a zero-delay timer writes one block (at most 4096 bytes, read from the
// file as it goes, never the whole file at once) per turn of the event
// loop, each write waiting at most the link's write time limit. A block the
// port takes only in part is finished on the next turns; a port that takes
// nothing for `stallLimit` turns in a row, a failing write or a cancelled
// token ends the transfer with the count sent.
class TerminalFileSender : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 blockSize = 4096;
    static constexpr int stallLimit = 30;

    explicit TerminalFileSender(SerialTerminalWidgetIOImplementation *io, QObject *parent = nullptr);

    // Opens the file and starts sending; false (and errorString()) when it
    // cannot be read.
    bool start(const QString &path);
    bool isSending() const { return m_timer.isActive(); }
    // Ends the transfer at the next block.
    void stop() { m_cancellation.cancel(); }
    QString errorString() const { return m_error; }
    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }

Q_SIGNALS:
    // The transfer ended: complete, or not (stopped, a failing write or read).
    void finished(bool complete);

private:
    void sendNextBlock();
    void finish(bool complete);

    SerialTerminalWidgetIOImplementation *m_io;
    QFile m_file;
    QByteArray m_pending;
    QTimer m_timer;
    Cancellation m_cancellation;
    QString m_error;
    qint64 m_sent = 0;
    qint64 m_total = 0;
    int m_stalls = 0;
};
