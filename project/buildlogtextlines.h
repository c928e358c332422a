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

    QString text;               // without the line end
    int lineNumber = -1;        // lines written before it, plus one; -1 without a kind
    int builderIndex = -1;      // the build slot that wrote it; 0 or less: none
    int kind = None;
    bool hidden = false;        // hidden by the text page's filters

    // The diagnostic found in the line (its kind files the line under a
    // filter category); an empty location when none was given.
    const Bookmark &location() const;
    void setLocation(const Bookmark &location);

private:
    // Most lines carry none: only a location given is kept, out of line.
    std::shared_ptr<const Bookmark> m_location;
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
    void append(QString text);
    // Gives the open line its number, builder and kind, then appends text.
    void appendLine(QString text, int builderIndex, int kind);
    // The same for an output line (kind Output) with its location.
    void appendLine(QString text, int builderIndex, const Bookmark &location);
    BuildLogTextLine &openLine() { return m_open; }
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

private:
    void finishOpenLine();
    void insertInOrder(qint64 serial);
    void dropOldest();
    const BuildLogTextLine &bySerial(qint64 serial) const;

    std::deque<BuildLogTextLine> m_lines;
    BuildLogTextLine m_open;
    BuildLogTextLine m_summary;
    qint64 m_dropped = 0;
    qint64 m_budget = defaultBudget;
    qint64 m_stored = 0;
    bool m_orderByBuilder = false;
    std::vector<qint64> m_order; // serials (lines written before) of lines with a number
};
