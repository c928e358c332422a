#pragma once

// The code editor's edit primitives, typing and undo helpers and the
// line-range helpers the case, tabify and alignment commands share. None is
// a slot: an editor owns one (`CodeEdit::editOperations`; the undo history
// itself is the document's), built on the parts named in CodeEditEditParts;
// the implementations sit in editor/commands beside the commands that use them
// (codeeditprimitives.cpp, codeeditcolumnedits.cpp, codeedittyping.cpp,
// codeeditundo.cpp, codeeditlinerange.cpp, codeeditcase.cpp,
// codeeditalignment.cpp).

#include "editor/core/codeeditreplayview.h"
#include "editor/document/codeeditposition.h"
#include "editor/parsers/codeeditline.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

class CodeDocument;
class CodeEditAction;
class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditSearch;
class CodeEditSelectionQueries;
struct CodeEditPaintState;
struct CodeEditSettingsState;
struct CodeEditViewState;
struct CodeEditTransactionState;
struct CodeEditCommandState;

// What the edit operations ask of the editor beyond its parts: the write
// check, the text edits at the caret and at a position, deleting the
// selection, and the report of lines added or removed.
class CodeEditEditHost
{
public:
    virtual bool checkEditable() = 0;
    virtual void insertText(const QString &text) = 0;
    virtual void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) = 0;
    virtual void deleteSelection() = 0;
    // Lines were added (or removed, a negative count) at the 1-based line.
    virtual void lineCountChanged(int line, int count) = 0;

protected:
    ~CodeEditEditHost() = default;
};

// The parts of the editor the edit operations work on.
struct CodeEditEditParts
{
    // The undo history, and its lines.
    CodeDocument &document;
    CodeEditBuffer &buffer;
    CodeEditCaret &caret;
    // The options, the views, the update flags and edit count of a
    // transaction, the snippet line.
    const CodeEditSettingsState &settings;
    const CodeEditViewState &viewState;
    CodeEditTransactionState &transactionState;
    CodeEditCommandState &commandState;
    // The row repaint the caret lines note.
    CodeEditPaintState &paintState;
    const CodeEditCoordinates &coordinates;
    const CodeEditSelectionQueries &selection;
    // Overwriting in place.
    CodeEditSearch &search;
    CodeEditBrackets &brackets;
    CodeEditEditHost &host;
};

class CodeEditEditOperations
{
public:
    explicit CodeEditEditOperations(const CodeEditEditParts &parts);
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
    // Repaints the caret's cell in each view (its rows in a block
    // selection): what a blink changes.
    void updateCaretCells();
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
    void moveCaretBy(int lines, int columns); void updateScrollBars();
    // Makes the line the snippet line and puts the annotations on it in
    // start order; clearSnippet takes the snippet's annotations off again.
    void attachSnippetAnnotations(CodeEditLine *line, CodeEditLineAnnotationList annotations);
    void clearSnippet();
    quint64 typingJoinTarget(const QString &typed, bool hadSelection) const; void joinTypingStep(quint64 target);

    // --- Line-range helpers (codeeditlinerange.cpp, codeeditcase.cpp, codeeditalignment.cpp).
    void indentLine(int line); void outdentLine(int line); int commonIndent(int first, int end) const;
    void replaceSelection(const QString &text); void replaceCharacterAtCaret(QChar character); void selectWholeLines();
    void convertLineWhitespace(int line, CodeEditLine *record, bool useTabs); void tabifyLineAt(int line, bool useTabs);
    int whitespaceWidth(const QString &text, int startColumn) const;

private:
    CodeEditEditParts m_parts;
    CodeEditReplayView m_replayView;
};
