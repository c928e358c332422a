#pragma once

// The search engine of a code editor: finding a text from a position (with
// wrap-around and the status messages), replacing a text in place, the
// search across lines that delimiter matching uses, the word at the caret,
// and the bookkeeping of matches (the last find's expression and match, the
// highlight pattern the views mark). Built on the document's buffer, the
// caret model and the selection's text; it reports to the status line
// (CodeEditStatusLine), and the edit checks are CodeEditSearchView. Part
// of CodeEdit (`search`); the find, replace and mark commands of the editor
// run on it.

#include "editor/document/codeeditlines.h"
#include "editor/core/codeeditstatusline.h"
#include "editor/document/codeeditposition.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

#include <memory>
#include <utility>

class CodeEditAction;
class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditSelectionQueries;
struct CodeEditTransactionState;
struct FindParameters;

// What the search asks of the editor besides the status line: whether the
// document may be changed, and the bookkeeping of a replacement.
class CodeEditSearchView
{
public:
    virtual bool checkEditable() = 0;
    // Pads the document so that the position exists (virtual space).
    virtual void ensurePosition(const CodeEditBufferPosition &position) = 0;
    // Lines were added (or removed, a negative count) at the 1-based line.
    virtual void lineCountChanged(int line, int count) = 0;
    virtual void recordAction(std::unique_ptr<CodeEditAction> action) = 0;

protected:
    ~CodeEditSearchView() = default;
};

// The parts of the editor the search works on.
struct CodeEditSearchParts
{
    CodeEditBuffer &buffer;
    CodeEditCaret &caret;
    // The update flags, the edit count and the changed mark of a transaction.
    CodeEditTransactionState &transactionState;
    const CodeEditSelectionQueries &selection;
    CodeEditBrackets &brackets;
    CodeEditSearchView &view;
    CodeEditStatusLine &status;
};

// A character of a word for the editor's word commands: a letter, a digit
// or '_'.
bool isEditorWordCharacter(QChar character);

class CodeEditSearch
{
public:
    explicit CodeEditSearch(const CodeEditSearchParts &parts) : m_parts(parts) {}
    CodeEditSearch(const CodeEditSearch &) = delete;
    CodeEditSearch &operator=(const CodeEditSearch &) = delete;

    // Selects the next match from `start` (the caret at its end) and makes
    // it the highlight pattern; true when a match was selected.
    bool find(const CodeEditBufferPosition &start, const QString &findString, const FindParameters &options);
    // The captures of the last match found (the back-references of a
    // replacement).
    const QRegularExpressionMatch &lastMatch() const { return m_lastMatch; }

    // Replaces the old text's length at a position, as one transaction,
    // when the document may be changed.
    void replaceText(const CodeEditBufferPosition &position, const QString &oldText, const QString &newText,
                     bool record);
    // replaceText once the document was found editable: replace all asks the
    // check once for all its replacements.
    void replaceCheckedText(const CodeEditBufferPosition &position, const QString &oldText, const QString &newText,
                            bool record);

    // Searches from a column across lines (each line stepped to costs one of
    // the budget); `node` is the line's node in the buffer.
    bool searchLines(const QRegularExpression &regExp, bool forward, int &column, int &line,
                     CodeEditLines::const_iterator &node, int &budget) const;

    // The letters, digits and '_' around the caret on its line, and their
    // (start, end) columns (equal when the caret is on no word character).
    QString wordAtCaret() const;
    std::pair<int, int> wordBoundsAtCaret() const;
    // The selected text when it lies on one line, else the word at the caret
    // (`isWord` tells which).
    QString selectionOrWordAtCaret(bool *isWord = nullptr) const;

    // The pattern the views highlight.
    bool hasHighlightPattern() const;
    void clearHighlightPattern();
    void setHighlightPattern(const QRegularExpression &pattern, bool wholeWords);
    void setHighlightPattern(const QString &text, bool wholeWords, bool caseSensitive);
    const QRegularExpression &highlightPattern() const { return m_highlightPattern; }
    bool highlightWholeWords() const { return m_highlightWholeWords; }
    int highlightMatchCount() const;
    // The number of the selected match among all (1 the first), 0 without a
    // selection.
    int highlightMatchIndex() const;

private:
    CodeEditSearchParts m_parts;
    QRegularExpression m_highlightPattern;
    bool m_highlightWholeWords = false;
    QRegularExpression m_lastPattern;
    QRegularExpressionMatch m_lastMatch;
};
