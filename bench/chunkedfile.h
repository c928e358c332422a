#pragma once

// A generated input file written in blocks of about a megabyte, so that a
// bench makes files of hundreds of megabytes without holding them whole.

#include <QByteArray>
#include <QFile>
#include <QString>

class ChunkedFile
{
public:
    explicit ChunkedFile(const QString &path) : m_file(path) { m_open = m_file.open(QIODevice::WriteOnly); }

    bool isOpen() const { return m_open; }
    // The text not yet written: the bench appends to it.
    QByteArray &text() { return m_text; }
    // What was written and what is held: the file's size once finished.
    qint64 size() const { return m_written + m_text.size(); }
    // Writes the held text once it passes a block; false when a write fails.
    bool writeFullBlock() { return m_text.size() <= blockBytes || writeHeld(); }
    // Writes the rest and flushes the file.
    bool finish() { return writeHeld() && m_file.flush(); }

private:
    static constexpr qsizetype blockBytes = 1 << 20;

    bool writeHeld()
    {
        if (m_file.write(m_text) != m_text.size())
            return false;
        m_written += m_text.size();
        m_text.clear();
        return true;
    }

    QFile m_file;
    bool m_open = false;
    QByteArray m_text;
    qint64 m_written = 0;
};
