#pragma once

#include <QByteArray>

// gdb's output read but not yet handled, cut into lines. NUL bytes and
// carriage returns are dropped as they come in. The front of the buffer is
// dropped only once the lines taken outweigh what is left, so each byte is
// moved a bounded number of times however the output is cut.
class GDBOutputBuffer
{
public:
    void append(QByteArray bytes);
    // Whether a complete line is held; the search resumes where the last
    // one stopped, so a long partial line is scanned once.
    bool hasLine();
    // The next complete line without its line feed; false when none is held.
    bool takeLine(QByteArray &line);
    // The bytes held that are not taken yet.
    qsizetype size() const { return m_bytes.size() - m_start; }
    bool isEmpty() const { return size() == 0; }
    // Lets the memory go.
    void clear();
    // How many bytes dropping the front has moved so far: the cost the drop
    // rule keeps proportional to what came in.
    qint64 bytesMoved() const { return m_moved; }
    // How many bytes came in since the buffer was made, dropped ones too.
    qint64 bytesAppended() const { return m_appended; }

private:
    qsizetype lineEnd();
    void dropTakenBytes();

    QByteArray m_bytes;
    // Where the next line starts, and how far the buffer is known to hold
    // no line feed.
    qsizetype m_start = 0;
    qsizetype m_scanned = 0;
    qint64 m_moved = 0;
    qint64 m_appended = 0;
};
