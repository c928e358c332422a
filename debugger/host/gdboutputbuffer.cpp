#include "debugger/host/gdboutputbuffer.h"

#include <algorithm>

namespace {

// Taken bytes below this are left in front: dropping them would move the
// rest for little gain.
constexpr qsizetype smallestDrop = 64 * 1024;

} // namespace

void GDBOutputBuffer::append(QByteArray bytes)
{
    m_appended += bytes.size();
    bytes.removeIf([](char c) { return c == '\0' || c == '\r'; });
    m_bytes.append(bytes);
}

qsizetype GDBOutputBuffer::lineEnd()
{
    const qsizetype end = m_bytes.indexOf('\n', std::max(m_scanned, m_start));
    if (end < 0)
        m_scanned = m_bytes.size();
    return end;
}

bool GDBOutputBuffer::hasLine()
{
    return lineEnd() >= 0;
}

bool GDBOutputBuffer::takeLine(QByteArray &line)
{
    const qsizetype end = lineEnd();
    if (end < 0)
        return false;
    line = m_bytes.mid(m_start, end - m_start);
    m_start = end + 1;
    m_scanned = m_start;
    dropTakenBytes();
    return true;
}

void GDBOutputBuffer::dropTakenBytes()
{
    if (m_start >= m_bytes.size()) {
        // An emptied buffer lets its memory go: one long line would
        // otherwise hold it for the session.
        clear();
    } else if (m_start >= smallestDrop && m_start >= m_bytes.size() - m_start) {
        m_moved += m_bytes.size() - m_start;
        m_bytes.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
    }
}

void GDBOutputBuffer::clear()
{
    m_bytes = QByteArray();
    m_start = 0;
    m_scanned = 0;
}
