#pragma once

// The text store of a code editor: its lines, the longest-line cache, and for
// each of the two views the sorted list of fold-start lines collapsed there.
// The read-only queries live in codeeditbuffer.cpp; the raw changes the
// editor's commands make (insert, remove, replace, move, rebuild) in
// codeeditbufferchanges.cpp. The buffer records nothing for undo. It knows
// no widget: the language server's document it tells of changes and the
// styling of a line are handed to it.

#include "editor/document/codeeditlinedamage.h"
#include "editor/document/codeeditlines.h"
#include "editor/document/codeeditposition.h"
#include "languageserver/position.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

class CodeEditLineAnnotation;
class CodeEditParser;
struct CodeEditFoldCounts;
namespace LanguageServer {
class TextDocumentInterface;
}

class CodeEditBuffer
{
public:
    // `serverDocument` (may be null) hears of every change while its server runs.
    explicit CodeEditBuffer(LanguageServer::TextDocumentInterface *serverDocument);
    CodeEditBuffer(const CodeEditBuffer &) = delete;
    CodeEditBuffer &operator=(const CodeEditBuffer &) = delete;
    ~CodeEditBuffer();

    int lineCount() const { return lines.count(); }
    CodeEditLine *lineAt(int index) const { return lines.lineAt(index); }
    // The line's text; empty for an index outside the document.
    QString lineText(int index) const;
    // The character at the position; a null character past the line's end
    // or outside the document.
    QChar characterAt(const CodeEditBufferPosition &position) const;

    // --- Annotations as (line, annotation) pairs (codeeditbufferannotations.cpp).
    // Those covering the position's column, in start order; nothing for a
    // line beyond the document.
    void annotationsAt(const CodeEditBufferPosition &position,
                       QList<QPair<int, const CodeEditLineAnnotation *>> &list) const;
    // Those of the range between the selection's ordered ends, line by
    // line; `block` tests every line by the ends' columns.
    void annotationsInRange(const CodeEditSelection &selection, bool block,
                            QList<QPair<int, const CodeEditLineAnnotation *>> &list) const;

    // --- Folds. A view index is 0 or 1; any other index has no folds.
    int visibleLineCount(int view) const;
    bool hasCollapsedFolds(int view) const;
    bool isCollapsed(int line, int view) const;
    bool hasCollapsedFoldBefore(int line, int view) const;
    // The lines after a fold-start line whose level is deeper than its own,
    // up to the first that is not; 0 for a line that starts no fold.
    int foldBodyLength(int line) const;
    // Whether the line, by the fold visibility rule, lies hidden in a fold
    // collapsed in the view.
    bool isHidden(int line, int view) const;
    // The visible row of a line and the line of a visible row in a view; rows
    // past the end continue one to one.
    int lineToVisibleLine(int line, int view) const;
    int visibleLineToLine(int row, int view) const;

    // --- Text.
    // The text from `from` to `to` (not before it), lines joined by "\n"
    // whatever the file's line endings; lines past the end read as empty.
    QString text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const;
    // The texts of `count` lines from `first`, joined by "\n"; empty when the
    // count is below 1 or the first line does not exist.
    QString lineTexts(int first, int count) const;
    void appendLine(const QString &text);
    // The length of the longest line, computed again when a change made the
    // cache unknown.
    int maxLineLength() const;
    void setAdjustFolds(bool adjust) { adjustFolds = adjust; }
    // Styles one line with the parser, which then holds the state after it,
    // and adds the line's fold and brace changes to the counts.
    using LineStyler = std::function<void(CodeEditParser *, CodeEditLine *, CodeEditFoldCounts *)>;
    void setLineStyler(LineStyler styler) { m_styler = std::move(styler); }
    // The colouring pass (codeeditbuffercolouring.cpp): recolours the lines
    // that need it and those after them until the carried state converges,
    // keeping fold marks and levels; `foldOptions` go to the parser. Nothing
    // happens before a styler is set.
    void updateColouring(int foldOptions);

    // --- Line flags and bookmarks (codeeditbufferflags.cpp).
    // A line's flag word, 0 where there is no line.
    quint32 lineFlags(int index) const;
    // Replaces the flag word of an existing line.
    void setLineFlags(int index, quint32 value);
    // The first bookmarked line from `from` on, stepping by `step` (+1 or
    // -1) inside the document; -1 for none.
    int findFlaggedLine(int from, int step) const;

    // --- Changes (no undo record).
    // Inserts a text that may hold line feeds; answers the position after
    // it. A line beyond the end is made (empty lines appended) first.
    CodeEditBufferPosition insert(const CodeEditBufferPosition &position, const QString &text);
    // Removes the text from `from` (inclusive) to `to` (exclusive).
    void remove(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to);
    // Replaces one line's text; an index equal to the line count appends an
    // empty line first. Null for an index beyond that.
    CodeEditLine *setLineText(int index, const QString &text);
    // Moves the lines first .. first + count - 1 by delta lines (negative:
    // up). A block or a target outside the document is cut to fit.
    void moveLines(int first, int count, int delta);
    // Rebuilds the document from the texts; folds are forgotten.
    void setLines(const QStringList &texts);
    // The same with lines made elsewhere (a file's, as it was read), the
    // longest `longestLine` characters long; `loaded` gets the old lines.
    void setLines(CodeEditLines &loaded, int longestLine);
    // Deletes the lines from `first` up to, not including, `end` (an end
    // beyond the last line: to the end).
    void removeLines(int first, int end);
    // Deletes every line: callers append lines again (or reset to one).
    void clear();
    // Something changed from the line on: the colouring pass is due and
    // starts no later than there. `inPlace`: only that line's text changed.
    void markChanged(int fromLine, bool inPlace = false)
    {
        colouringFrom = (changed && !m_changeLocated) ? 0 : std::min(colouringFrom, std::max(0, fromLine));
        changed = true;
        m_changeLocated = true;
        if (inPlace)
            m_damage.addLine(std::max(0, fromLine));
        else
            m_damage.addEverything();
    }
    // The lines changed since the outermost edit bracket began (the
    // colouring pass adds the lines it restyles).
    CodeEditLineDamage &damage() { return m_damage; }
    const CodeEditLineDamage &damage() const { return m_damage; }
    void clearCollapsedFolds();

    // --- Line store services (codeeditbufferlines.cpp).
    // The text of up to `length` characters from the position, within its
    // line; empty where there is no line.
    QString textAt(const CodeEditBufferPosition &position, int length) const;
    // Removes up to `length` characters from the position, within its line.
    void removeAt(const CodeEditBufferPosition &position, int length);
    QStringList lineList() const;
    // Replaces the text of `line` (the record at `index`), telling the
    // language server (the range from column 0 to the old length).
    void replaceLineText(int index, CodeEditLine *line, const QString &text);
    // The first line (null when there is none); the walk position moves to it.
    CodeEditLine *firstLine();
    // The server's position: the column held to the line's length; a
    // position past the last line is the end of the last line.
    LanguageServer::Position toLanguageServerPosition(const CodeEditBufferPosition &position) const;
    // Appends the marks of `kind` on the position's line covering its column.
    void annotationsOfKindAt(int kind, const CodeEditBufferPosition &position,
                             CodeEditLineAnnotationRefs &list) const;
    // A document never holds zero lines: makes it one empty line, folds
    // forgotten, and tells the server with one change over the whole text.
    void resetToOneEmptyLine();

    // --- The language server's copy (codeeditbuffersync.cpp).
    // All lines joined with "\n", no line break after the last.
    QString wholeText() const;
    // The length of wholeText(), without making it.
    qsizetype textLength() const;
    // Sends one change, the range in the coordinates before it, while the
    // editor's language server runs; nothing otherwise. A change that
    // makes the text longer than the server is handed
    // (TextDocumentInterface::largestText) is not sent: the document hears
    // textTooLarge() instead.
    void sendChange(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, const QString &text);
    // A move of lines as the server sees it: a deletion, then an insertion.
    // Called before the move.
    void sendLineMove(int first, int count, int delta);

    LanguageServer::TextDocumentInterface *document;
    // At least the length of the text the server holds: set when the
    // document is opened on it, raised by what each change inserts, and
    // counted exactly again only once it passes the server's limit.
    qsizetype serverTextBound = 0;
    CodeEditParser *parser = nullptr;
    CodeEditLines lines;
    // Where the last sequential walk over the lines stopped.
    mutable CodeEditLines::const_iterator cursor;
    // Set by every change; one set without markChanged has the colouring
    // pass look at every line.
    bool changed = false;
    // With changes marked by markChanged only: no line above this one
    // waits for its colouring, so the pass starts here.
    int colouringFrom = 0;
    qint32 changeCount = 0;
    // Per view, the collapsed fold-start lines in ascending order.
    std::array<std::vector<int>, 2> collapsed;
    bool adjustFolds = true;

private:
    bool m_changeLocated = false; // every change since the last pass came through markChanged
    LineStyler m_styler;
    CodeEditLineDamage m_damage;
    // Stores a new text into a line, keeping the longest-line cache.
    void storeLineText(CodeEditLine &line, const QString &text);
    // A newly made line of that length may raise the cache.
    void noteNewLineLength(int length);
    const std::vector<int> *collapsedOf(int view) const;
    void shiftCollapsedForInsert(int line, int added);
    void shiftCollapsedForRemove(int fromLine, int lastRemoved, int removed);
    void shiftCollapsedForMove(int first, int count, int delta);

    // -1 while unknown.
    mutable qint32 m_maxLineLength = 0;
};
