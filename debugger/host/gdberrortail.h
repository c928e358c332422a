#pragma once

#include <QByteArray>
#include <QStringList>

#include <deque>

class GDBOutputPanes;
class QProcess;

// What gdb writes on its standard error, read as it comes: each line goes
// to gdb's console, and the last lines are kept, since what a gdb that ends
// said last is part of the message that tells of its end. However much gdb
// writes, at most maximumLines lines and maximumBytes bytes are kept (the
// newest; a line longer than that keeps its end).
class GDBErrorTail
{
public:
    static constexpr int maximumLines = 8;
    static constexpr qsizetype maximumBytes = 4096;

    // A new session: nothing kept; the lines go to `console` (null: to no
    // console).
    void begin(GDBOutputPanes *console);
    // Reads what gdb wrote on standard error so far.
    void read(QProcess &gdb);
    // How gdb ended, "(exit status N)" or "(killed by a signal)", then a
    // colon, a line feed and its last lines when it wrote any (what it
    // wrote last is read first).
    QString endOf(QProcess &gdb);

    // Takes bytes gdb wrote, cut anywhere; returns the lines they complete
    // (without their line ends).
    QStringList append(const QByteArray &bytes);
    // The kept lines, oldest first, an unfinished last one included; empty
    // lines are left out.
    QStringList lines() const;

private:
    void keepWithinBounds();

    GDBOutputPanes *m_console = nullptr;
    std::deque<QByteArray> m_lines;
    QByteArray m_unfinished;
    qsizetype m_bytes = 0; // of m_lines
};
