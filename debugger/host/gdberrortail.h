#pragma once

#include <QByteArray>
#include <QStringList>

#include <deque>

// The last lines gdb wrote on its standard error: what a gdb that ends
// said last is part of the message that tells of its end. However much gdb
// writes, at most maximumLines lines and maximumBytes bytes are kept (the
// newest; a line longer than that keeps its end).
class GDBErrorTail
{
public:
    static constexpr int maximumLines = 8;
    static constexpr qsizetype maximumBytes = 4096;

    // Takes what gdb wrote, cut anywhere; returns the lines it completed
    // (without their line ends), for gdb's console.
    QStringList append(const QByteArray &bytes);
    // The kept lines, oldest first, an unfinished last one included; empty
    // lines are left out.
    QStringList lines() const;
    void clear();

private:
    void keepWithinBounds();

    std::deque<QByteArray> m_lines;
    QByteArray m_unfinished;
    qsizetype m_bytes = 0; // of m_lines
};
