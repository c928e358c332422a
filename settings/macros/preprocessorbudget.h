#pragma once

#include <QString>
#include <QtGlobal>

// The output bound of one preprocessed document: the nodes and bytes that
// its directives produce (included files, loop and fragment copies, inserted
// texts, expanded attribute values), and the number of files it includes,
// each of which costs a read and a parse. The depth bounds of the
// preprocessors stop a file that includes itself, but not one that includes
// itself twice (2^32 inclusions within 32 levels), nor two nested loops of
// 60,000 rounds; this bound does. Once it is passed the walk stops, the
// document stays as processed so far, and the load reports failure.
class PreprocessorBudget
{
public:
    static constexpr qint64 maximumNodes = 1'000'000;
    static constexpr qint64 maximumBytes = qint64(64) * 1024 * 1024;
    static constexpr qint64 maximumInclusions = 10'000;

    struct Limits
    {
        qint64 nodes = maximumNodes;
        qint64 bytes = maximumBytes;
        qint64 inclusions = maximumInclusions;
    };

    PreprocessorBudget() = default;
    explicit PreprocessorBudget(const Limits &limits) : m_limits(limits) {}

    const Limits &limits() const { return m_limits; }
    // A new document: nothing produced yet; the limits stay.
    void reset() { *this = PreprocessorBudget(m_limits); }

    // Counts what a directive produced. True the first time the total
    // passes a limit, so that the caller reports it once.
    bool charge(qint64 nodes, qint64 bytes, qint64 inclusions = 0)
    {
        m_nodes += nodes;
        m_bytes += bytes;
        m_inclusions += inclusions;
        if (m_exceeded
            || (m_nodes <= m_limits.nodes && m_bytes <= m_limits.bytes && m_inclusions <= m_limits.inclusions))
            return false;
        m_exceeded = true;
        return true;
    }
    bool exceeded() const { return m_exceeded; }

    // The preprocessor diagnostic.
    QString diagnostic() const
    {
        return QStringLiteral("XmlPP::processConditionals(): error: the preprocessed document grows past %1 nodes, "
                              "%2 bytes or %3 included files; the rest of it is left unprocessed")
            .arg(m_limits.nodes)
            .arg(m_limits.bytes)
            .arg(m_limits.inclusions);
    }

private:
    Limits m_limits;
    qint64 m_nodes = 0;
    qint64 m_bytes = 0;
    qint64 m_inclusions = 0;
    bool m_exceeded = false;
};
