#pragma once

#include <QString>

#include <array>

// Tells a flood of gdb's output from a chatty gdb, by two rules, each with
// the same bound in bytes:
// - the rate: more than the bound taken within any window of ten seconds
//   (a gdb reporting breakpoint hits, threads and libraries as fast as a
//   program makes them writes a small part of that);
// - the backlog: the bytes taken by polls that each ran out their slice
//   with output still waiting, without one in between that read all there
//   was (the debugger never caught up with gdb).
// A gdb whose bursts stay under the bound, however long the session, meets
// neither rule.
class GDBOutputFlood
{
public:
    static constexpr int windowSeconds = 10;

    explicit GDBOutputFlood(qint64 bound) : m_bound(bound) {}

    // `bytes` of gdb's output were taken at `nowMs` (a steady clock's).
    void taken(qint64 bytes, qint64 nowMs);
    // A poll took `bytes` and ran out of time with more waiting.
    void fellBehind(qint64 bytes) { m_behind += bytes; }
    // A poll read all there was.
    void caughtUp() { m_behind = 0; }
    bool exceeded() const { return m_behind > m_bound || windowBytes() > m_bound; }
    // A new session: nothing was taken yet.
    void reset();

    // The error that ends a session for too much output.
    static QString exceededText(qint64 bound)
    {
        return QStringLiteral("gdb output exceeds %1 MiB").arg(bound / (1024 * 1024));
    }

private:
    qint64 windowBytes() const;

    qint64 m_bound;
    qint64 m_behind = 0;
    // Bytes taken in each of the last seconds, by second modulo the window.
    std::array<qint64, windowSeconds> m_seconds{};
    qint64 m_lastSecond = 0;
};
