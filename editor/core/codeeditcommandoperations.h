#pragma once

// The operations of the code editor's keyboard, Enter, line-move, selection
// and paging commands that are not slots: the flag-taking forms of the line
// moves, text geometry for the pointer, the word at the caret, paging with
// given flags, the breakpoint state of a line, the content setters and the
// indentation measures. An editor owns one (`CodeEdit::commandOperations`),
// built on the parts named in CodeEditCommandParts; the keyboard state it
// works on is the editor's `keyboardState`, and setLines, typeText and the
// syntax checker stay on CodeEdit (a disassembly view replaces setLines);
// the implementations sit beside the slots that use them
// (editor/commands/codeeditlinemoves.cpp, codeeditselectpaging.cpp,
// codeeditenter.cpp).

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeeditkeyboardstate.h"
#include "editor/document/codeeditposition.h"

#include <QString>
#include <QStringList>

class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditDelimiterMatcher;
class CodeEditEditOperations;
class CodeEditLine;
class CodeEditSelectionQueries;
class CodeEditTextMetrics;
class QPoint;
struct CodeEditSettingsState;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditTransactionState;
struct CodeEditCommandState;

// What the command operations ask of the editor beyond its parts: the
// write check and the edits at a position, the view's top row, the scroll
// ranges, the status message, what the parser and the language server
// offer for indenting, and the keystrokes played back as the keyboard
// gives them.
class CodeEditCommandHost
{
public:
    virtual bool checkEditable() = 0;
    virtual void deleteSelection() = 0;
    virtual void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) = 0;
    virtual int topLine() const = 0;
    virtual void setTopLine(int row) = 0;
    // The scroll bars follow the lines and columns of new content.
    virtual void updateScrollRanges() = 0;
    virtual void showMessage(const QString &text) = 0;
    // The document's parser indents smartly.
    virtual bool parserIndentsSmartly() const = 0;
    // A running language server formats on line breaks.
    virtual bool serverFormatsLineBreaks() const = 0;
    // Types the text as the keyboard does (the editor may be read-only).
    virtual void typeKeyboardText(const QString &text) = 0;
    // Runs one recorded keystroke: a typed or overwritten text, or a command.
    virtual void playKeystroke(const KeystrokeRecorder::Keystroke &keystroke) = 0;

protected:
    ~CodeEditCommandHost() = default;
};

// The parts of the editor the command operations work on.
struct CodeEditCommandParts
{
    CodeEditBuffer &buffer;
    CodeEditCaret &caret;
    // The options, the cell size, the current view, the text-changed mark
    // and the argument.
    const CodeEditSettingsState &settings;
    const CodeEditFontState &fonts;
    const CodeEditViewState &viewState;
    CodeEditTransactionState &transactionState;
    CodeEditCommandState &commandState;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    CodeEditSelectionQueries &selection;
    const CodeEditDelimiterMatcher &delimiters;
    // The smart-indent mark and the syntax checker.
    CodeEditKeyboardState &keyboardState;
    // The white space and deletions of indenting.
    CodeEditEditOperations &edits;
    CodeEditBrackets &brackets;
    CodeEditCommandHost &host;
};

class CodeEditCommandOperations
{
public:
    explicit CodeEditCommandOperations(const CodeEditCommandParts &parts) : m_parts(parts) {}
    CodeEditCommandOperations(const CodeEditCommandOperations &) = delete;
    CodeEditCommandOperations &operator=(const CodeEditCommandOperations &) = delete;

    // --- Line moves with the transaction flags given (0x810 plain, 8 extend).
    void toggleLineStart(int flags);
    void moveToLineEnd(int flags);
    void moveToDocumentStart(int flags);
    void moveToDocumentEnd(int flags);
    // (caret line, its length + extra).
    CodeEditBufferPosition lineEndPosition(int extra) const;

    // --- Geometry, selection and paging.
    bool isAtTop() const;
    bool isAtBottom() const;
    // The buffer position under a point in fixed cells (the space width).
    CodeEditBufferPosition cellAtPoint(const QPoint &point) const;
    CodeEditBufferPosition caretLinePosition(int column) const;
    // Pixel width of the line's text from `startColumn` to `column`.
    double textWidth(CodeEditLine *line, int column, double *charWidthOut, int startColumn) const;
    // Selects the word at the caret; `nearest` takes the nearest word or
    // character on the line instead of nothing.
    void selectWordAt(bool nearest);
    void pageUpWith(int flags);
    void pageDownWith(int flags);

    // --- Content: the lines replaced (CodeEdit::setLines runs it).
    void replaceLines(const QStringList &texts);
    void setSyntaxChecker(CodeSyntaxChecker *checker);

    // --- Deleting and joining (codeeditdeletion.cpp).
    // Makes a position beyond its line's end real with white space.
    void padLineToCaret(const CodeEditBufferPosition &position);
    // The work of both join commands: the argument's count of joins, or the
    // selected lines'.
    void joinNextLines(bool withoutSpace);

    // --- Delimiters (codeeditdelimitercommands.cpp).
    // The delimiter nearest the caret and its partner: `from` and `to` bound
    // the bracketed text with both delimiters; within the visible rows + 1
    // when `limitToView`.
    void findMatchingDelimiter(CodeEditBufferPosition *from, CodeEditBufferPosition *to, bool limitToView,
                               bool *found) const;
    // To the partner (select: from the delimiter to it); the beep when none.
    void gotoMatchingDelimiter(bool select);
    bool isCodeAt(const CodeEditBufferPosition &position) const;
    bool isCodeAtLine(const CodeEditLine *line, int column) const;
    bool isRowShown(int row) const;

    // --- Indentation, in display columns.
    int indentWidth(int line) const;
    int leadingWhitespaceWidth(const QString &text) const;
    // The indent mode Enter uses: 2 needs a parser that indents smartly and
    // 3 a running language server formatting on line breaks, else 1.
    int effectiveIndentMode() const;
    // Brings the nesting counts up to date; true when the caret line's depth
    // change became smaller (a closing delimiter was typed).
    bool reparseForSmartIndent();
    void smartIndentLine(bool fromEnter);
    // The word around the caret when the character before it is a word
    // character; false (start and end untouched) otherwise.
    bool wordAroundCaret(QString &text, int &start, int &end) const;

    // --- The numeric argument and keystroke play-back (codeeditmacro.cpp).
    // Replays the recorder's keystrokes while it is idle.
    void playMacro();
    // The main window's recording commands on the recorder all editors
    // share: start from idle only (forgetting the last recording), pause
    // and resume, stop keeping the keystrokes, cancel forgetting them.
    static void startMacroRecording();
    static void pauseMacroRecording();
    static void resumeMacroRecording();
    static void stopMacroRecording();
    static void cancelMacroRecording();
    static void clearRecordedMacro();
    // "Argument: %1" unless the digit is 0.
    void setArgument(int digit);
    // 1 when none is set; clears it.
    int takeArgument();
    // As the keyboard types, recorded as typed text (CodeEdit::typeText).
    void typeText(const QString &text);
    // Whether an undo action was recorded since the last call.
    bool takeTextChanged();

private:
    CodeEditCommandParts m_parts;
};
