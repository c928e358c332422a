#pragma once

#include <QtGlobal>

// The bounds of one top-level call of a $(name) expander, so that no text
// and no table of values can make an expansion run away:
// - re-expansion of values nests at most maximumDepth deep (values that
//   refer to each other stop there);
// - the number of re-expansions is bounded by the length of the text (values
//   that double at every level stop even within the depth bound, while long
//   texts full of references still expand fully);
// - the result grows to at most maximumResultLength characters (a few
//   kilobytes of values that each repeat the previous one a hundred times
//   would otherwise give hundreds of megabytes).
// The expander inserts what it reached unexpanded past a bound and warns
// once per call (firstWarning).
class ExpansionBudget
{
public:
    static constexpr int maximumDepth = 32;
    static constexpr qsizetype maximumResultLength = qsizetype(16) * 1024 * 1024;

    explicit ExpansionBudget(qsizetype textLength) : m_reexpansions(100000 + 16 * qint64(textLength)) {}

    // False when a value met at this depth may not be expanded again.
    bool mayReexpand(int depth) { return depth < maximumDepth && --m_reexpansions >= 0; }

    // False when `length` more characters would take a result of
    // `resultLength` past the cap; from then on it stays false, and the
    // expander copies the rest of its texts as written.
    bool mayAppend(qsizetype resultLength, qsizetype length)
    {
        if (!m_full && length > maximumResultLength - resultLength)
            m_full = true;
        return !m_full;
    }
    bool full() const { return m_full; }

    // True the first time only.
    bool firstWarning()
    {
        const bool first = !m_warned;
        m_warned = true;
        return first;
    }

private:
    qint64 m_reexpansions;
    bool m_full = false;
    bool m_warned = false;
};
