#pragma once

// The code editor's edit primitives, typing and undo helpers and the
// line-range helpers the case, tabify and alignment commands share. None is
// a slot: an editor owns one (`CodeEdit::editOperations`; the undo history
// itself is the document's); the implementations sit in editor/commands beside the commands that use them
// (codeeditprimitives.cpp, codeeditcolumnedits.cpp, codeedittyping.cpp,
// codeeditundo.cpp, codeeditlinerange.cpp, codeeditcase.cpp,
// codeeditalignment.cpp).

#include "editor/core/codeeditreplayview.h"
#include "editor/document/codeeditposition.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

class CodeEdit;
class CodeEditAction;
class CodeEditLine;

class CodeEditEditOperations
{
public:
    explicit CodeEditEditOperations(CodeEdit &editor) : m_editor(editor), m_replayView(editor) {}
    CodeEditEditOperations(const CodeEditEditOperations &) = delete;
    CodeEditEditOperations &operator=(const CodeEditEditOperations &) = delete;

    // --- Edit primitives (codeeditprimitives.cpp).
    // True when white space was added to a line with tabs in use.
    bool ensurePosition(const CodeEditBufferPosition &position);
    void deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, bool record);
    void insertWhitespace(bool useTabs, const CodeEditBufferPosition &position, int width, bool record);
    QString makeWhitespace(bool useTabs, int tabSize, int width, int startColumn) const;
    void insertColumnText(const CodeEditBufferPosition &displayPosition, int rows, const QString &text,
                          bool asBlock, bool record);
    void deleteBlock(const CodeEditBufferPosition &first, const CodeEditBufferPosition &second, bool record);
    void updateCaretLines();
    void addCaretRestorePoint(const CodeEditBufferPosition &position);
    void addSelectionRestorePoint(const CodeEditSelection &selection, int mode);
    // Appends a record to the open transaction of the document's undo history.
    void recordAction(std::unique_ptr<CodeEditAction> action);

    // --- Undo history (codeeditundo.cpp).
    static QString transactionDescription(int kind);
    // What the document's undo and redo tell of the caret, the selection and the text.
    CodeEditUndoView &replayView() { return m_replayView; }

    // --- Edit primitives and undo history (codeeditcolumnedits.cpp, codeedittyping.cpp, codeeditundo.cpp).
    void overwriteColumnText(const CodeEditBufferPosition &displayPosition, int rows, const QString &text, bool record);
    void deleteColumnText(const CodeEditBufferPosition &displayPosition, int rows, int count, bool record);
    int deleteBlockWhitespace(const CodeEditBufferPosition &position, int columns, int rows, bool record);
    void overwriteText(const QString &text); void typeCharacter(QChar character);
    void insertPlainText(const QString &text); void insertLines(int first, const QStringList &texts);
    void updateLines(const QStringList &texts, bool record); void insertWhitespaceAtCaret(int width);
    static int leadingWhitespaceLength(const QString &text); int displayColumnAfter(const QString &text, int start) const;
    void setCaretColumn(int column, bool keepColumn = false); void setCaretLine(int line, bool keepColumn = false);
    void moveCaretBy(int lines, int columns); void updateScrollBars(); void clearSnippet();
    quint64 typingJoinTarget(const QString &typed, bool hadSelection) const; void joinTypingStep(quint64 target);

    // --- Line-range helpers (codeeditlinerange.cpp, codeeditcase.cpp, codeeditalignment.cpp).
    void indentLine(int line); void outdentLine(int line); int commonIndent(int first, int end) const;
    void replaceSelection(const QString &text); void replaceCharacterAtCaret(QChar character); void selectWholeLines();
    void convertLineWhitespace(int line, CodeEditLine *record, bool useTabs); void tabifyLineAt(int line, bool useTabs);
    int whitespaceWidth(const QString &text, int startColumn) const;

private:
    CodeEdit &m_editor;
    CodeEditReplayView m_replayView;
};
