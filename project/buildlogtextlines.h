#pragma once

#include "support/bookmark.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

// One line of the build log's text page.
struct BuildLogTextLine
{
    // The kinds of line.
    enum Kind {
        None = 0,    // written without a kind (a group's result text)
        Command = 1, // a tool's command line
        Output = 2,  // tool output and ordinary echoes
        Summary = 3, // never hidden by filters and never counted by them
    };

    // The text without the line end, made from the stored units.
    QString text() const;
    // Its length in UTF-16 code units.
    qsizetype size() const { return m_length; }
    int lineNumber = -1;        // lines written before it, plus one; -1 without a kind
    int builderIndex = -1;      // the build slot that wrote it; 0 or less: none
    // Eight bits hold every kind; the flags below share its word, so that a
    // line's record is 32 bytes (the page keeps hundreds of thousands).
    int kind : 8 = None;
    bool hidden = false;        // hidden by the text page's filters

private:
    // Here, beside the public fields, to fill their padding.
    bool m_wide = false;
    qint32 m_length = 0;

public:
    // The diagnostic found in the line (its kind files the line under a
    // filter category); an empty location when none was given.
    const Bookmark &location() const;
    void setLocation(const Bookmark &location);
    void clearLocation() { m_location.reset(); }

private:
    friend class BuildLogTextLines;

    // Most lines carry none: only a location given is kept, out of line.
    std::unique_ptr<const Bookmark> m_location;
    // The units, in one of the owner's shared blocks (or the summary's own
    // text): one byte each when every unit is below 256 (m_wide false),
    // else two.
    const void *m_units = nullptr;
};

// The lines of the build log's text page, in the order they were written,
// with the line still being written (the open line) apart.
//
// The text kept is bounded: once the stored characters pass the budget,
// the oldest lines go (down to seven eighths of the budget, so that a long
// run drops in batches rather than line by line) and one summary line at the
// top, "[<n> earlier lines dropped]", counts every line dropped so far.
//
// Ordered by builder, the page groups lines by build slot in ascending order
// and keeps each slot's lines in time order; the order is kept in an index
// updated at every written line.
class BuildLogTextLines
{
public:
    static constexpr qint64 defaultBudget = qint64(64) * 1024 * 1024;

    // Appends text to the open line; each "\n" finishes the open line and
    // opens a new one.
    void append(QStringView text);
    // Gives the open line its number, builder and kind, then appends text.
    void appendLine(QStringView text, int builderIndex, int kind);
    // The same for an output line (kind Output) with its location.
    void appendLine(QStringView text, int builderIndex, const Bookmark &location);
    // A whole line made of three pieces, written straight to the store when
    // the open line is empty and `text` holds no line end; false (nothing
    // written) otherwise, for the caller to take appendLine's way.
    bool appendWholeLine(QLatin1StringView prefix, QStringView text, QLatin1StringView suffix, int builderIndex,
                         int kind);
    BuildLogTextLine &openLine() { return m_open; }
    // The text written to the open line so far.
    const QString &openText() const { return m_openText; }
    void clear();

    // ---- the finished lines, the summary line first when lines were dropped
    int count() const;
    const BuildLogTextLine &at(int index) const;
    QStringList texts() const;
    qint64 droppedLines() const { return m_dropped; }
    // Lines finished since the start (dropped ones included).
    qint64 writtenLines() const { return m_dropped + qint64(m_lines.size()); }

    // ---- the memory bound, in stored characters (summary line included)
    qint64 budget() const { return m_budget; }
    void setBudget(qint64 characters);
    qint64 storedCharacters() const { return m_stored; }

    // ---- the order by building thread
    bool ordersByBuilder() const { return m_orderByBuilder; }
    void setOrderByBuilder(bool on);
    // The finished line at an index of that order (summary line excluded).
    const BuildLogTextLine &orderedAt(int index) const;
    int orderedCount() const { return int(m_order.size()); }

    BuildLogTextLines() = default;
    BuildLogTextLines(const BuildLogTextLines &) = delete;
    BuildLogTextLines &operator=(const BuildLogTextLines &) = delete;

private:
    // Finished lines keep their units in blocks of this many bytes (a
    // longer line gets a block of its own): no heap block per line, and a
    // block goes when its last line is dropped.
    static constexpr qsizetype BlockBytes = qsizetype(1) << 18;
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        qsizetype capacity = 0;
        qsizetype used = 0;
        qsizetype lines = 0; // finished lines whose units lie here
    };

    void finishOpenLine();
    void finishLine(QStringView text);
    void storeUnits(BuildLogTextLine &line, QStringView text);
    char *reserve(qsizetype bytes, qsizetype alignment);
    void giveBack(qsizetype bytes);
    void pushOpenLine(qsizetype length);
    void insertInOrder(qint64 serial);
    void dropOldest();
    const BuildLogTextLine &bySerial(qint64 serial) const;

    std::deque<BuildLogTextLine> m_lines;
    std::deque<Block> m_blocks;
    BuildLogTextLine m_open;
    QString m_openText;
    QString m_summaryText;
    BuildLogTextLine m_summary;
    qint64 m_dropped = 0;
    qint64 m_budget = defaultBudget;
    qint64 m_stored = 0;
    bool m_orderByBuilder = false;
    std::vector<qint64> m_order; // serials (lines written before) of lines with a number
};
