/*
 * Moves a regular file to the serial port in blocks, driven by timer ticks. start() opens the file
 * and arms the timer; sendNextBlock() then refills m_pending once it is empty and drops from its
 * front what the port took. Whichever way a transfer ends, it goes through finish(), which reports
 * it by signal.
 */
#include "console/terminalfilesender.h"

#include "console/serialterminalwidgetioimplementation.h"
#include "support/inputfile.h"

#include <QFileInfo>

TerminalFileSender::TerminalFileSender(SerialTerminalWidgetIOImplementation *io, QObject *parent)
    : QObject(parent), m_io(io)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TerminalFileSender::sendNextBlock);
}

bool TerminalFileSender::start(const QString &path)
{
    if (isSending())
        return false;
    m_file.close();
    m_file.setFileName(path);
    // Through the input gate: a folder, a pipe or a device is refused as
    // unreadable.
    const QString refused = openRegularFile(m_file, unboundedInputFileSize);
    if (!refused.isEmpty()) {
        m_error = QFileInfo::exists(path) ? QStringLiteral("cannot open %1: %2").arg(path, refused)
                                          : QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    m_error.clear();
    m_pending.clear();
    // stop() leaves the old token cancelled, so without a fresh one the next transfer would end at
    // its first tick.
    m_cancellation = Cancellation();
    m_sent = 0;
    m_total = m_file.size();
    m_stalls = 0;
    m_timer.start();
    return true;
}

void TerminalFileSender::sendNextBlock()
{
    if (!m_cancellation.poll())
        return finish(false);
    if (m_pending.isEmpty()) {
        m_pending = m_file.read(blockSize);
        // An empty read means end of file or a read error; comparing the counts also catches a
        // file whose size changed after start().
        if (m_pending.isEmpty())
            return finish(m_file.error() == QFileDevice::NoError && m_sent == m_total);
    }
    const qint64 written = m_io->writeBlock(m_pending.constData(), m_pending.size());
    if (written < 0)
        return finish(false);
    m_stalls = written == 0 ? m_stalls + 1 : 0;
    if (m_stalls >= stallLimit)
        return finish(false);
    m_sent += written;
    m_pending.remove(0, written);
}

void TerminalFileSender::finish(bool complete)
{
    m_timer.stop();
    m_file.close();
    m_pending.clear();
    Q_EMIT finished(complete);
}
