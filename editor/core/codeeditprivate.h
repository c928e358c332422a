/*
 * Requests travel from a part of the editor, through the host or view interface it was given, into
 * an adapter here, and on to a method of the editor, to another part such as editOperations, or
 * out as one of the editor's signals. An adapter holds nothing but a reference to the editor, so
 * the answers come from the editor's state at the time of the call. Several adapters forward the
 * same request, checkEditable for instance, to the same editor method, so a change in that method
 * reaches all of their parts. Beside the adapters lie a few values of the editor itself.
 */
#pragma once

// The private state of a code editor, behind its one pointer
// (`CodeEdit::d`): what no part of the editor shares, and the adapters
// through which its parts reach it.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditrowpainter.h"

// No constructor is declared, so this is an aggregate: its initialisers match the members by
// position, and trailing members left out take the defaults written beside them. The adapters have
// no default constructor, so the editor must be given to each of them.
struct CodeEdit::Private
{
    // The editor's side of the narrow interfaces its parts take: each adapter
    // forwards a part's questions to the editor. Nested here, they reach the
    // editor's private parts; made before the parts and gone after them.

    class ClipboardAdapter final : public CodeEditClipboardHost
    {
    public:
        // Only binds the reference, which makes it possible to construct the adapter while the
        // editor itself is still being built. Calls have to wait until the part of the editor they
        // lead to exists. The reference cannot be pointed elsewhere later, so an adapter serves
        // one editor for its whole life.
        explicit ClipboardAdapter(CodeEdit &editor) : m_editor(editor) {}

        bool checkEditable() override { return m_editor.checkEditable(); }
        bool hasSelection() const override { return m_editor.hasSelection(); }
        bool isSelecting() const override { return m_editor.isSelecting(); }
        QString selectedText() const override { return m_editor.selectedText(); }
        void deleteSelection() override { m_editor.deleteSelection(); }
        void clearSelection() override { m_editor.clearSelection(); }
        // The flag is handed on as given: the part decides whether block mode ends with the new
        // selection.
        void setSelection(const CodeEditSelection &selection, bool leaveBlockMode) override
        {
            m_editor.setSelection(selection, leaveBlockMode);
        }
        // Neither the index nor the position is checked here, so the part must pass values the
        // editor accepts.
        void setSelectionEndpoint(int index, const CodeEditBufferPosition &position) override
        {
            m_editor.setSelectionEndpoint(index, position);
        }
        void updateSelectionHighlight() override { m_editor.updateSelectionHighlight(); }
        void setCaretPosition(const CodeEditBufferPosition &position) override { m_editor.setCaretPosition(position); }
        void insertText(const QString &text) override { m_editor.insertText(text); }
        // Unlike insertText, which names no place, this takes an explicit position, and the caller
        // says through the flag whether the insertion is recorded.
        void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) override
        {
            m_editor.insertTextAt(position, text, record);
        }
        // Q_EMIT expands to nothing: this is a plain call of the signal, and directly connected
        // slots run before it returns. The part should therefore have its own state in order
        // before it calls, here as in the other overrides that emit.
        void showMessage(const QString &text) override { Q_EMIT m_editor.message(text); }
        // Cut and copied text leave by separate signals, so a listener can tell the two apart
        // without looking at the document.
        void textCut(const QString &text) override { Q_EMIT m_editor.textCut(text); }
        void textCopied(const QString &text) override { Q_EMIT m_editor.textCopied(text); }

    private:
        CodeEdit &m_editor;
    };

    // Overlaps with the clipboard's adapter on purpose of the interfaces: each part sees just the
    // calls its own host declares, so a method added to one host does not widen the others.
    class EditAdapter final : public CodeEditEditHost
    {
    public:
        explicit EditAdapter(CodeEdit &editor) : m_editor(editor) {}

        bool checkEditable() override { return m_editor.checkEditable(); }
        void insertText(const QString &text) override { m_editor.insertText(text); }
        void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) override
        {
            m_editor.insertTextAt(position, text, record);
        }
        void deleteSelection() override { m_editor.deleteSelection(); }
        // The numbers are the part's own and are not compared with the buffer, so a change that
        // goes unreported stays unknown to the listeners. SearchViewAdapter emits the same signal,
        // which means a listener cannot tell an edit from a replacement.
        void lineCountChanged(int line, int count) override { Q_EMIT m_editor.numberOfLinesChanged(line, count); }

    private:
        CodeEdit &m_editor;
    };

    // Text changes and scrolling pass through the editor's own methods here, whereas the tool
    // adapter sends some of its changes straight to editOperations.
    class CommandAdapter final : public CodeEditCommandHost
    {
    public:
        explicit CommandAdapter(CodeEdit &editor) : m_editor(editor) {}

        bool checkEditable() override { return m_editor.checkEditable(); }
        void deleteSelection() override { m_editor.deleteSelection(); }
        void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) override
        {
            m_editor.insertTextAt(position, text, record);
        }
        int topLine() const override { return m_editor.topLine(); }
        void setTopLine(int row) override { m_editor.setTopLine(row); }
        void updateScrollRanges() override;
        void showMessage(const QString &text) override { Q_EMIT m_editor.message(text); }
        bool parserIndentsSmartly() const override;
        bool serverFormatsLineBreaks() const override;
        // As the keyboard (codeeditmacro.cpp).
        void typeKeyboardText(const QString &text) override;
        void playKeystroke(const KeystrokeRecorder::Keystroke &keystroke) override;

    private:
        CodeEdit &m_editor;
    };

    // The palette, margin icons, typing mode and per-line answers the row
    // painter asks for (the last three virtual in the editor kinds).
    class RowPaintAdapter final : public CodeEditRowPaintHost
    {
    public:
        explicit RowPaintAdapter(CodeEdit &editor) : m_editor(editor) {}

        // A reference and not a copy: the painter should ask again for each paint instead of
        // keeping colours from an earlier one.
        const QPalette &palette() const override { return m_editor.palette(); }
        CodeEditPixmaps &pixmaps() override { return m_editor.pixmaps(); }
        bool overwriteMode() const override { return m_editor.overwriteMode(); }
        // The last argument carries a second result back by reference. Whether it is written for a
        // line without a breakpoint depends on the editor kind, so the caller should set it before
        // the call.
        int breakpointKind(int lineIndex, CodeEditLine *line, bool &disabled) override
        {
            return m_editor.breakpointKind(lineIndex, line, disabled);
        }
        // Leads to a different editor method than the tool adapter's addressOfLine; the two are
        // not interchangeable.
        qint64 lineAddress(int lineIndex) override { return m_editor.lineAddress(lineIndex); }
        int addressDigits() const override { return m_editor.addressDigits(); }

    private:
        CodeEdit &m_editor;
    };

    // The scrolling, the caret blink and the block selection of a bracket's end.
    class TransactionViewAdapter final : public CodeEditTransactionView
    {
    public:
        explicit TransactionViewAdapter(CodeEdit &editor) : m_editor(editor) {}

        void setTopLine(int row) override { m_editor.setTopLine(row); }
        void setLeftColumn(int column) override { m_editor.setLeftColumn(column); }
        // The editor's result is returned and not dropped, so the caller can act on it.
        bool setCaretEnabled(bool enabled) override { return m_editor.setCaretEnabled(enabled); }
        void clearMultiLineBlockSelection() override { m_editor.clearMultiLineBlockSelection(); }

    private:
        CodeEdit &m_editor;
    };

    // The typing mode, the bound commands and the accepted suggestions of the
    // keyboard (codeeditkeyboard.cpp).
    class KeyboardAdapter final : public CodeEditKeyboardHost
    {
    public:
        explicit KeyboardAdapter(CodeEdit &editor) : m_editor(editor) {}

        bool overwriteMode() const override { return m_editor.overwriteMode(); }
        void runCommand(const QByteArray &signature) override;
        // Ends in the same editor method as the tool adapter's surround, so a change there affects
        // both typing and the tool commands.
        void surround(const QString &open, const QString &close) override { m_editor.surround(open, close); }
        void applySuggestion(CodeEditSuggestion &suggestion) override;

    private:
        CodeEdit &m_editor;
    };

    // Reaches past the editor's own methods into languageServer, tools and editOperations, so
    // those parts must exist before the first file command that uses them.
    class FileAdapter final : public CodeEditFileHost
    {
    public:
        explicit FileAdapter(CodeEdit &editor) : m_editor(editor) {}

        // The result has to be checked by the caller: a false is passed back without any message
        // from here.
        bool load(const Path &path) override { return m_editor.load(path); }
        bool isModified() const override { return m_editor.isModified(); }
        void setModified() override { m_editor.setModified(); }
        void setUnmodified() override { m_editor.setUnmodified(); }
        void setReadOnly(Edit::ModState state, bool force) override { m_editor.setReadOnly(state, force); }
        void setFileStamp(const FileStamp &stamp) override { m_editor.setFileStamp(stamp); }
        void dropSelection() override;
        void updateScrollRanges() override;
        // Sets the widget's window title, in which Qt reads the sequence [*] as the place for its
        // modified marker and does not show it as plain text.
        void setTitle(const QString &title) override { m_editor.setWindowTitle(title); }
        void setParser(CodeEditParser *parser) override { m_editor.setParser(parser); }
        void setSyntaxChecker(CodeSyntaxChecker *checker) override { m_editor.setSyntaxChecker(checker); }
        void applyLanguageMode() override { m_editor.applyLanguageMode(); }
        void attachLanguageServer() override { m_editor.languageServer.attachLanguageServer(); }
        void tellServerSaved() override;
        bool applySaveCleanups() override { return m_editor.tools.applySaveCleanups(); }
        // Goes directly to editOperations. The adapter checks nothing itself, and this host has no
        // checkEditable to ask first.
        void updateLines(const QStringList &texts, bool record) override
        {
            m_editor.editOperations.updateLines(texts, record);
        }
        // Qt deletes children with their parent, so a heap-allocated dialog given this parent goes
        // at the latest when the editor does.
        QWidget *dialogParent() override { return &m_editor; }
        void showMessage(const QString &text) override { Q_EMIT m_editor.message(text); }
        void showError(const QString &text) override { Q_EMIT m_editor.error(text); }
        void announceLoaded() override;
        void announceSaved() override;

    private:
        CodeEdit &m_editor;
    };

    // Insertions pass through the editor's own method while deletions go straight to
    // editOperations, so code added to only one of the two paths misses half of the server's
    // edits.
    class LanguageServerAdapter final : public CodeEditLanguageServerHost
    {
    public:
        explicit LanguageServerAdapter(CodeEdit &editor) : m_editor(editor) {}

        // The editor is itself the document interface: this and widget() return the same object
        // under two types, and both references end with it.
        LanguageServer::TextDocumentInterface &textDocument() override { return m_editor; }
        QWidget &widget() override { return m_editor; }
        // Reads the member afresh at each call, so a pointer kept by the caller does not follow a
        // later change of parser. The method is const, but the parser it returns can still be
        // modified.
        CodeEditParser *parser() const override { return m_editor.parser; }
        bool checkEditable() override { return m_editor.checkEditable(); }
        bool isSelecting() const override { return m_editor.isSelecting(); }
        void setCaretPosition(const CodeEditBufferPosition &position) override { m_editor.setCaretPosition(position); }
        void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) override
        {
            m_editor.insertTextAt(position, text, record);
        }
        // The two positions are handed on in the order given; they are not sorted here.
        void deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, bool record) override
        {
            m_editor.editOperations.deleteText(from, to, record);
        }
        bool viewTipEvent(QHelpEvent *event, QWidget *view) override
        {
            return m_editor.navigation.viewTipEvent(event, view);
        }
        CodeEditSignatureAndSuggestionPopup *suggestionPopup() override;
        void showTip(const QPoint &globalPosition, const QString &text, QWidget *view, const QRect &hotRect,
                     const CodeEditBufferPosition &position) override;
        void showMessage(const QString &text) override { Q_EMIT m_editor.message(text); }

    private:
        CodeEdit &m_editor;
    };

    // What the caret model tells the views that show it.
    class CaretViewAdapter final : public CodeEditCaretView
    {
    public:
        explicit CaretViewAdapter(CodeEdit &editor) : m_editor(editor) {}

        int caretViewRows() const override;
        // Needs editOperations to exist, so the caret model must not ask for a repaint earlier in
        // the editor's construction.
        void repaintCaretLines() override { m_editor.editOperations.updateCaretLines(); }
        void ensureCaretVisible(bool centre) override { m_editor.ensureCaretVisible(centre); }
        void caretLineChanged() override;
        void updateSelectionHighlight() override { m_editor.updateSelectionHighlight(); }

    private:
        CodeEdit &m_editor;
    };

    // The editor's status line: its message, note and error signals.
    class StatusAdapter final : public CodeEditStatusLine
    {
    public:
        explicit StatusAdapter(CodeEdit &editor) : m_editor(editor) {}

        void showStatus(Kind kind, const QString &text) override;

    private:
        CodeEdit &m_editor;
    };

    // The edit checks and the bookkeeping of the search's replacements.
    class SearchViewAdapter final : public CodeEditSearchView
    {
    public:
        explicit SearchViewAdapter(CodeEdit &editor) : m_editor(editor) {}

        bool checkEditable() override { return m_editor.checkEditable(); }
        void ensurePosition(const CodeEditBufferPosition &position) override
        {
            m_editor.editOperations.ensurePosition(position);
        }
        void lineCountChanged(int line, int count) override { Q_EMIT m_editor.numberOfLinesChanged(line, count); }
        // Ownership passes through: the caller's pointer is empty after the call. The move is
        // required because a named parameter is an lvalue and a unique_ptr cannot be copied.
        void recordAction(std::unique_ptr<CodeEditAction> action) override
        {
            m_editor.editOperations.recordAction(std::move(action));
        }

    private:
        CodeEdit &m_editor;
    };

    // The caret blink, the first non-blank move and the Go To Line question of
    // the placement operations.
    class PlacementViewAdapter final : public CodeEditPlacementView
    {
    public:
        explicit PlacementViewAdapter(CodeEdit &editor) : m_editor(editor) {}

        void caretOn() override { m_editor.caretOn(); }
        void caretOff() override { m_editor.caretOff(); }
        void lineStartFirstNonSpace() override { m_editor.lineStartFirstNonSpace(); }
        // The questions object is looked up at each call, so one installed later is the one that
        // answers. A cancelled question gives no value, which keeps it distinct from an answer of
        // 0.
        std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                      int maximum) override
        {
            return m_editor.questions().askInteger(title, label, value, minimum, maximum);
        }

    private:
        CodeEdit &m_editor;
    };

    // The definition requests and the tips of the navigation: the tip requests
    // go out as the editor's signals.
    class NavigationViewAdapter final : public CodeEditNavigationView
    {
    public:
        explicit NavigationViewAdapter(CodeEdit &editor) : m_editor(editor) {}

        void goToDefinition(const CodeEditBufferPosition &position) override { m_editor.goToDefinition(position); }
        // Nothing is returned, as this is only a request. The signal carries the editor, so one
        // listener connected to several editors knows which of them asked.
        void requestMarginTip(int line) override { Q_EMIT m_editor.marginTipRequested(&m_editor, line); }
        void requestDataTip(int line, const QString &expression) override
        {
            Q_EMIT m_editor.dataTipRequested(&m_editor, line, expression);
        }
        void showEditorTip(const QPoint &globalPosition, const QString &text, QWidget *widget,
                           const QRect &area) override;

    private:
        CodeEdit &m_editor;
    };

    // The tool commands' questions and the edit commands they combine.
    class ToolAdapter final : public CodeEditToolHost
    {
    public:
        explicit ToolAdapter(CodeEdit &editor) : m_editor(editor) {}

        CodeEditParser *parser() const override { return m_editor.parser; }
        CodeSyntaxChecker *syntaxChecker() const override { return m_editor.syntaxChecker(); }
        // Fetched from the editor each time; a caller that keeps the reference would go on using
        // an object that may since have been replaced.
        CodeEditQuestions &questions() override { return m_editor.questions(); }
        int topLine() const override { return m_editor.topLine(); }
        void setTopLine(int row) override { m_editor.setTopLine(row); }
        void updateSelectionHighlight() override { m_editor.updateSelectionHighlight(); }

        void surround(const QString &left, const QString &right) override { m_editor.surround(left, right); }
        void insertPlainText(const QString &text) override { m_editor.editOperations.insertPlainText(text); }
        void updateLines(const QStringList &texts, bool record) override
        {
            m_editor.editOperations.updateLines(texts, record);
        }
        void deleteTrailingWhitespace() override { m_editor.deleteTrailingWhitespace(); }
        void tabify(int first, int last) override { m_editor.tabify(first, last); }
        void untabify(int first, int last) override { m_editor.untabify(first, last); }
        void selectAll() override { m_editor.selectAll(); }
        bool save() override { return m_editor.save(); }

        qint64 addressOfLine(int line) override { return m_editor.addressOfLine(line); }
        int breakpointStateAt(int line) override { return m_editor.breakpointStateAt(line); }
        void setBreakpointState(int line, int state) override { m_editor.setBreakpointState(line, state); }
        void setLineBookmark(int line, int fill) override { m_editor.setLineBookmark(line, fill); }
        void clearLineBookmark(int line) override { m_editor.clearLineBookmark(line); }
        void quickWatch(int line, const QString &expression) override;

        bool takeContextMenuSuppression() override;
        bool linkAtCaret() const override;
        // The pointer's answer is a whole position, of which only the line is kept, so the column
        // is lost to the caller.
        int lineUnder(const QPoint &point) override { return m_editor.pointer.positionUnder(point, false).line; }

        // The indexes of this setter and the two after it are not range-checked on the way to the
        // editor.
        void setSyntaxHighlight(int index) override { m_editor.setSyntaxHighlight(index); }
        void setFormatterStyle(int index) override { m_editor.setFormatterStyle(index); }
        void setTextCodecByIndex(int index) override { m_editor.setTextCodecByIndex(index); }
        CodeEditFindMethodDialog *makeChooser(int mode, const QList<QPair<int, QString>> &entries,
                                              QWidget *parent) override;

    private:
        CodeEdit &m_editor;
    };

    // Made from the editor first (codeedit.cpp), in this order.
    ClipboardAdapter clipboardHost;
    // The adapter constructors are explicit, so an initialiser has to name its adapter type, and
    // two swapped entries fail to compile. Members are destroyed in reverse order, which makes the
    // clipboard's adapter the last to go.
    FileAdapter fileHost;
    LanguageServerAdapter languageServerHost;
    CaretViewAdapter caretView;
    StatusAdapter status;
    SearchViewAdapter searchView;
    PlacementViewAdapter placementView;
    NavigationViewAdapter navigationView;
    ToolAdapter toolHost;
    EditAdapter editHost;
    CommandAdapter commandHost;
    KeyboardAdapter keyboardHost;
    TransactionViewAdapter transactionView;
    RowPaintAdapter rowPaintHost;
    // 1-based, -1 for none.
    int executionLine = -1;
    // Empty at first, so it must be filled before it is dereferenced. Assigning another object
    // deletes the old one and ends the references to it. Destroying this struct needs the complete
    // CodeEditQuestions type.
    std::unique_ptr<CodeEditQuestions> questions{};
    // Set while readSettings runs: the setting changes it makes are its own.
    bool readingSettings = false;
};
