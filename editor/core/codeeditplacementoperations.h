#pragma once

// The code editor's go-to and placement operations: going to a line (with a
// column, or a text looked for on that line and the next), selecting a text
// there, going to a language-server position, putting the caret on a column
// or a text of the caret line with a highlight, the word at the caret and
// its rectangle, and the texts of all lines. Lines are counted from 1 in
// every argument. Positions beyond the document are clamped into it; the
// caret never lands on a negative line. Built on the document's buffer, the
// caret model, the view geometry and the search's highlight; what else it
// asks of the editor is CodeEditPlacementView. An editor owns one
// (`CodeEdit::placement`); the slots gotoLine() (the Go To Line dialog) and
// gotoLine(int) and the gotoLine overloads sit in CodeEdit (the number is
// asked through the editor's questions, codeeditquestions.h); the bodies are in editor/commands/codeeditplacement.cpp.

#include "editor/document/codeeditposition.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditSearch;
class CodeEditTextMetrics;
class QWidget;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;
namespace LanguageServer {
struct Position;
}

// What the placement operations ask of the editor besides its parts: the
// caret blink around a placement, the first non-blank move and the Go To
// Line question.
class CodeEditPlacementView
{
public:
    virtual void caretOn() = 0;
    virtual void caretOff() = 0;
    virtual void lineStartFirstNonSpace() = 0;
    // An integer asked for over the editor; nothing when cancelled.
    virtual std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                          int maximum) = 0;

protected:
    ~CodeEditPlacementView() = default;
};

// The parts of the editor the placement operations work on.
struct CodeEditPlacementParts
{
    const CodeEditBuffer &buffer;
    CodeEditCaret &caret;
    // The line height, the gutters and the current view.
    const CodeEditFontState &fonts;
    const CodeEditViewState &viewState;
    const CodeEditDisplayFlags &displayFlags;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    CodeEditSearch &search;
    CodeEditBrackets &brackets;
    CodeEditPlacementView &view;
    // The editor's widget: word rectangles are in its parent's coordinates.
    const QWidget &widget;
};

class CodeEditPlacementOperations
{
public:
    explicit CodeEditPlacementOperations(const CodeEditPlacementParts &parts) : m_parts(parts) {}
    CodeEditPlacementOperations(const CodeEditPlacementOperations &) = delete;
    CodeEditPlacementOperations &operator=(const CodeEditPlacementOperations &) = delete;

    // The caret to a 1-based line and 1-based column, the line centred; a
    // negative column goes to the first non-blank character of the line.
    void gotoLine(int line, int column);
    // The caret to the first occurrence of `text` (case-sensitive) on the
    // line or else on the next one, highlighted; gotoLine(line, -1) when it
    // is empty or on neither line.
    void gotoLine(int line, const QString &text);
    // The caret to the 0-based `column` of the line with `text` highlighted,
    // without searching; an empty text is gotoLine(line, column) with a
    // 1-based column, a negative column is gotoLine(line, text).
    void gotoLine(int line, int column, const QString &text);
    // Selects the occurrence of `text` on the line or the next one (the
    // caret at its end); gotoLine(line, -1) when there is none.
    void gotoLineAndSelect(int line, const QString &text);
    // The caret to a 0-based language-server position, the line centred.
    void goTo(const LanguageServer::Position &position);
    // The caret to a 0-based column of the caret line, the text of `length`
    // characters there highlighted as a whole word.
    void putCursorOn(int column, int length);
    // The caret to `text` on the caret line or the one before; the text is
    // highlighted when it starts with a letter or a digit.
    void putCursorOn(const QString &text);

    // The word around the caret (letters, digits, '_'); the character itself
    // when it is another non-blank one; empty on white space or past the end.
    QString wordAtCaret() const;
    // The rectangle of the word at a buffer position in the coordinates of
    // the editor's parent; QRect(0, 0, -1, -1) off a word.
    QRect wordRect(const CodeEditBufferPosition &position) const;
    // The texts of all lines in order.
    QStringList lines() const;

    // The Go To Line dialog: the caret's line, asked (the editor's questions) and gone to.
    void runGotoLineDialog();

private:
    // The 0-based occurrence of `text` on the 1-based line or the next one.
    std::optional<CodeEditBufferPosition> findNearLine(int line, const QString &text) const;
    // A position clamped into the document (line and column 0 or more).
    CodeEditBufferPosition clamped(int line, int column) const;
    void highlight(const QString &text, bool wholeWords);
    // The caret to the position with the text highlighted, in view.
    void placeHighlighted(const CodeEditBufferPosition &position, const QString &text);
    CodeEditPlacementParts m_parts;
};
