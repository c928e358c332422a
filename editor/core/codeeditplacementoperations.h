#pragma once

// The code editor's go-to and placement operations: going to a line (with a
// column, or a text looked for on that line and the next), selecting a text
// there, going to a language-server position, putting the caret on a column
// or a text of the caret line with a highlight, the word at the caret and
// its rectangle, and the texts of all lines. Lines are counted from 1 in
// every argument. Positions beyond the document are clamped into it; the
// caret never lands on a negative line. An editor owns one
// (`CodeEdit::placement`); the slots gotoLine() (the Go To Line dialog) and
// gotoLine(int) and the gotoLine overloads sit in CodeEdit (the number is
// asked through the editor's questions, codeeditquestions.h); the bodies are in editor/commands/codeeditplacement.cpp.

#include "editor/document/codeeditposition.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class CodeEdit;
namespace LanguageServer {
struct Position;
}

class CodeEditPlacementOperations
{
public:
    explicit CodeEditPlacementOperations(CodeEdit &editor) : m_editor(editor) {}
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
    CodeEdit &m_editor;
};
