#pragma once

// The code editor: a document (CodeDocument, its lines and file) shown in one or two views that fold
// independently. The parts it owns (the members at the end) and editor/core and editor/commands do the work.

#include "editor/document/codedocument.h"
#include "editor/commands/codeeditkeyboard.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditclipboardoperations.h"
#include "editor/core/codeeditcommandoperations.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditdebugoperations.h"
#include "editor/core/codeeditdelimitermatcher.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/core/codeediteditoperations.h"
#include "editor/core/codeeditfileoperations.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditoptions.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditplacementoperations.h"
#include "editor/core/codeeditpointeroperations.h"
#include "editor/core/codeeditprintoperations.h"
#include "editor/core/codeeditquestions.h"
#include "editor/core/codeedittextsize.h"
#include "editor/core/codeeditnavigationoperations.h"
#include "editor/core/codeedittoolcommands.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittransactionend.h"
#include "editor/document/codeedittransaction.h"
#include "framework/documents/codeeditinterface.h"
#include "framework/documents/edit.h"
#include "framework/documents/spotlightinterface.h"
#include "framework/documents/urlinterface.h"
#include "languageserver/clientinterface.h"
#include "support/findparameters.h"
#include "support/path.h"
#include "widgets/printing/printinterface.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

class CodeEditLine; class CodeEditParser; class CodeEditPixmaps; class CodeEditView;
class CodeEditViewSplitter; class QDialog; class QEnterEvent; class QMenu; class QKeyEvent; class QPainter;
class QPaintEvent;

class CodeEdit : public QWidget, public Edit, public PrintInterface, public SpotlightInterface, public URLInterface,
                 public LanguageServer::TextDocumentInterface, public CodeEditInterface, public CodeEditBrackets,
                 public CodeEditFoldMargin, public CodeEditPointerView
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly)
    Q_PROPERTY(bool modified READ isModified)
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)
    Q_PROPERTY(bool canEdit READ canEdit)
    Q_PROPERTY(bool canCheckSyntax READ canCheckSyntax)
    Q_PROPERTY(bool canTidyDocument READ canTidyDocument)
    Q_PROPERTY(bool isSaved READ isSaved)
    Q_PROPERTY(int topLine READ topLine WRITE setTopLine)
    Q_PROPERTY(int leftColumn READ leftColumn WRITE setLeftColumn)
    Q_PROPERTY(bool selecting READ isSelecting)

    // What no part shares, and the adapters through which parts reach the editor: made first, gone last.
    struct Private;
    std::unique_ptr<Private> d; // codeeditprivate.h

public:
    // `name` is not used (all are "$code-edit"). Kind 0 is a text editor, 2 a disassembly view; `splittable`: two views.
    explicit CodeEdit(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {},
                      int editorKind = 0, bool splittable = true);
    ~CodeEdit() override;

    // --- Settings and fonts.
    virtual void readSettings(); void updateFonts();
    // Stores the base font into the editor and into "Text Editor/Font".
    void setFont(const QFont &font) override;
    // Takes the tab, indentation, keyword and column-guide settings of the document's language mode.
    void applyLanguageMode();
    bool foldingAvailable() const override; void setFoldMarginWidth(int width) override; void setHighlightAllSelectedText(bool highlight);
    void setLineNumberMode(int mode) { displayOptions.setLineNumberMode(mode); } // codeeditdisplayoptions.h

    // --- Views.
    CodeEditView *view(int index) const { return index == 0 || index == 1 ? fields.views[std::size_t(index)] : nullptr; }
    // Makes `view` the current view and answers the one before.
    CodeEditView *setActiveView(CodeEditView *view) override;
    // Paints one view's text area (the view asks while it paints).
    virtual void paintView(QPainter &painter, const QRect &rect, QPaintEvent *event, int viewIndex, bool isActive,
                           int leftColumn, int topLine, int visibleRows);
    void setCursorShape(const QCursor &cursor); void setMouseMode(int mode);

    // --- Property readers.
    int topLine() const; int leftColumn() const;
    // A selection with content: both ends set, and a block one has width.
    bool isSelecting() const { return caret.isSelecting(); }
    virtual bool canUndo() const; virtual bool canRedo() const; virtual bool canCheckSyntax() const;
    virtual bool canTidyDocument() const; virtual bool isSaved() const;

    // --- Edit transactions (codeedittransactions.cpp). Brackets nest; the outermost forms one undo step and runs
    // the deferred effects once. The one-argument form: update flags n << 9, kind 0.
    void beginTransaction(int flags, int kind) override; void beginTransaction(int n);
    void endTransaction(int flags = 0) override;
    void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record);
    Q_INVOKABLE void insertText(const QString &text) override; // the consoles' EDIT-INSERT word reaches it by name
    void deleteSelection() override; void moveLines(int first, int count, int delta, bool record);
    void clearMultiLineBlockSelection() override;
    void caretDownRow(int flags);
    // Repaints now, or at the end of the open transaction.
    void requestRepaint() override;

    // --- Line-range commands (codeeditlinerange.cpp, codeeditcase.cpp, codeeditalignment.cpp).
    virtual void uppercaseSelection(); virtual void lowercaseSelection(); virtual void uppercaseHexSelection();
    virtual void switchCaseSelection(); virtual void camelCaseSelection(); virtual void splitCaseSelection();
    virtual void uppercaseCharacter(); virtual void lowercaseCharacter(); virtual void switchCaseCharacter();
    virtual void uppercaseWord(); virtual void lowercaseWord(); virtual void switchCaseWord();
public Q_SLOTS:
    void commentSelection(); void uncommentSelection(); void toggleCommentSelection(); void sortAscending();
    void sortDescending(); void columnize(); void lineIndent(); void lineOutdent(); void uppercase(); void lowercase();
    void uppercaseHex(); void switchcase(); void camelcase(); void splitcase(); void tabify(); void untabify();
    void tabify(int first, int last); void untabify(int first, int last); void columnTidy(); void alignLeft();
    void alignRight(); void center(); void del(); void cast(const QString &kind);
public:
    // --- The selection and the text (CodeEditSelectionQueries, codeeditconversions.cpp).
    bool hasSelection() const; void clearSelection(); QString selectedText() const;
    void setSelectionEndpoint(int index, const CodeEditBufferPosition &position); // 0 the anchor, 1 the moving end
    QString text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const;
    QString blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const;
    std::pair<int, int> selectedLineRange(const CodeEditSelection &selection) const; // the end line exclusive
    CodeEditBufferPosition endOfDocument() const;
    // --- Caret, selection and scrolling (codeeditcaret.cpp; restoreCaret drops a selection with content first).
    void setCaretPosition(const CodeEditBufferPosition &position, bool exact = false);
    void setSelection(const CodeEditSelection &selection, bool leaveBlockMode);
    QChar characterAt(const CodeEditBufferPosition &position) const; QChar characterBeforeCaret() const;
    void removeLeadingWhitespace(int line); void removeTrailingWhitespace(int line, CodeEditLine *record);
    void appendTipText(const QString &text); void restoreCaret(const CodeEditBufferPosition &position);

    // --- View state and edit flags (codeeditviewstate.cpp).
    void setModified();
    bool hasFileName() const { return !document.path().isEmpty(); }
    bool overwriteMode() const; bool setCaretEnabled(bool enabled) override; int viewCount() const; void setCurrentView(int index);

    // --- Write state, tidy and options (codeediteditstate.cpp).
    bool checkEditable(); void updateSelectionHighlight();
    // --- Colouring and painting (codeeditcolouring.cpp, codeeditpainting.cpp).
    void setParser(CodeEditParser *newParser);
    CodeEditPixmaps &pixmaps(); void dropPixmaps();
    virtual int breakpointKind(int lineIndex, CodeEditLine *line, bool &disabled);
    // The debugger's questions about lines, answered by address in a disassembly view (codeeditdebugoperations.h).
    virtual int breakpointStateAt(int line, CodeEditLine *record = nullptr, bool *isTracePoint = nullptr);
    virtual void setBreakpointState(int line, int state); virtual bool runToCursor(); virtual bool setNextStatement();
    virtual qint64 addressOfLine(int line);
    // The build log's and the debugger's marks of the lines, made again (codeeditnavigationoperations.h, ...).
    void updateBuildLogMarks() { navigation.updateBuildLogMarks(); }
    void invalidateBreakpointMarks() { debugging.invalidateBreakpointMarks(); }
    virtual void playMacro() { commandOperations.playMacro(); } // the recorded keystrokes, on this editor
    virtual qint64 lineAddress(int lineIndex); virtual int addressDigits() const { return 8; }
    virtual void visibleRowsBeyondEnd() {}

    // --- The document's file (codeeditfileoperations.h).
    bool load(const Path &path, const QString &codecName) { return files.loadWithCodec(path, codecName); }
    bool saveToPath(const Path &path) { return files.saveToPath(path); } // the path becomes the document's
    void setPath(const Path &path, bool hasFile) { files.setPath(path, hasFile); }
    // --- What other windows read and ask of the document, the caret, the search, the server and the options.
    CodeDocument &codeDocument() { return document; }
    const CodeDocument &codeDocument() const { return document; }
    const CodeEditCaret &caretModel() const { return caret; }
    CodeEditParser *colouringParser() const { return parser; }
    CodeEditSearch &searchOperations() { return search; }
    CodeEditLanguageServerOperations &languageServerOperations() { return languageServer; }
    const QMap<int, QByteArray> &keyMap() const { return fields.keyBindings; } // key code to command signature
    const CodeEditOptions &options() const { return fields.options; } // what readSettings read

    // --- Edit.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    Path path() const override { return document.path(); }
    void setReadOnly(ModState state, bool force) override;
    bool load(const Path &path) override; bool reloadFile() override; bool canUndoReload() const override { return true; }
    bool isModified() const override; bool isReadOnly() const override;
    void setUnmodified() override; bool canEdit() const override; QString statusText() const override;
    bool close(bool deleteWidget) override; bool differsFromFile() const override { return document.differsFromFile(); }
    bool isClosing() const override { return fields.closing; } // close() got past its question
    int fileSize() const override { return document.fileByteSize(); } int numberOfLines() const override { return buffer.lineCount(); }
    void setTitle(const QString &title) override; bool isCommandEnabled(int command) const override;
    virtual void setModState(ModState state) { fields.modState = state; }
    // Go to a line, select a text there, the caret to a column of its line (codeeditplacementoperations.h).
    virtual void gotoLineAndSelect(int line, const QString &text) { placement.gotoLineAndSelect(line, text); }
    void putCursorOn(int column, int length) { placement.putCursorOn(column, length); }
    void gotoLine(int line, int column); void gotoLine(int line, const QString &text); void gotoLine(int line, int column, const QString &text);

    // --- PrintInterface, SpotlightInterface, URLInterface, the language server.
    void beginPrinting(PrintContext &context) override; void setPageLayout(const PrintContext &context) override;
    int pageCount() override; void printPage(int page) override; void endPrinting() override;
    void spotlightFind(const QString &text, HistoryManager *results) override;
    Bookmark currentBookmark() override; void semanticTokensRefresh() override; void textTooLarge() override;

    // --- TextDocumentInterface (the rest: `languageServer`); the attach that loading asks for.
    void attachLanguageServer();
    // The content (a disassembly view fills its own), typing and the syntax checker (codeeditcommandoperations.h).
    virtual void setLines(const QStringList &texts); void typeText(const QString &text);
    void setSyntaxChecker(CodeSyntaxChecker *checker); CodeSyntaxChecker *syntaxChecker() const;
    void notificationReceived(const QString &method, const JSON::Value &params) override;
    void requestReceived(const QString &, const JSON::Value &, int) override {}
    void resultReceived(const QString &method, const JSON::Value &result, int id) override;
    void beginMessages() override;
    void endMessages() override;

    // --- CodeEditInterface.
    int kind() const override { return fields.editorKind; } void insertTemplateExpansion(const QString &text) override;

    // --- The find pop-up and the bookmark registry (codeeditfinddialogs.cpp, codeeditbookmarks.cpp).
    virtual void showFindMethodPopup(bool methods);
    // Ask the bookmark registry to mark or forget a line of this file.
    virtual void setLineBookmark(int line, int fill); virtual void clearLineBookmark(int line);

public Q_SLOTS:
    // --- Find, replace, mark all and bookmarks (codeeditfind.cpp, codeeditfinddialogs.cpp, ...).
    virtual void find(); virtual void findDialog(); virtual void findIncremental(); virtual void findMethod();
    virtual void findInclude(); virtual void replace(); virtual void replaceNext(); virtual void replaceAll();
    virtual void replaceAll(const FindParameters &parameters); virtual void markAll(); virtual void markAllSelected();
    virtual void markAll(const FindParameters &parameters); virtual void findNext(); virtual void findPrev();
    virtual void findNextSelected(); virtual void findPrevSelected(); void findIncrementalDialogClosed();
    virtual void gotoFunction() {} virtual void selectWord();
    void gotoLine(); void gotoLine(int line); // the Go To Line dialog; a line's first non-blank character
    // --- Clipboard and clipboard ring (codeeditclipboard.cpp; codeeditclipboardoperations.h).
    void cut(); void cutAppend(); void cutLines(); void cutLinesAppend(); void cutMarked(); void cutMarkedAppend();
    void copy(); void copyAppend(); void copyLines(); void copyLinesAppend(); void copyMarked(); void copyMarkedAppend();
    void copyLink(); void paste(); void pasteAsString(); void pasteAsComment(); void pasteAsHTML(); void pasteAll();
    void convertToString(); void convertToHTML(); void cycleClipboardRing(); virtual void swapAnchors();
    virtual void bookmarkToggle(); virtual void bookmarkToggle(int fill); virtual void bookmarkNext();
    virtual void bookmarkPrev(); virtual void bookmarkFirst(); virtual void bookmarkLast();
    virtual void bookmarkClearAll();

    // --- Views, scrolling, the caret, undo, settings and menus.
    virtual void setTopLine(int row); virtual void setLeftColumn(int column);
    virtual void splitWindow(); virtual void joinWindow(); virtual void toggleSplitWindow();
    virtual void setMarginsEnabled(bool enabled); virtual void setTopMargin(int lines);
    virtual void setBottomMargin(int lines); virtual void setLeftMargin(int columns);
    virtual void setRightMargin(int columns);
    virtual void linesChanged(); virtual void columnsChanged();
    virtual void setTabSize(int size); virtual void settingChanged(const QString &key);
    virtual void controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers);
    void showSuggestions(); void sourceFormat();
    // The text size (codeedittextsize.h): larger, smaller, the shared setting, saved from the pop-up.
    void increaseTextSize() override; void decreaseTextSize() override; void restoreTextSize(); void saveTextSize();
    // Quick fixes and going to symbols (codeeditnavigationoperations.h).
    void quickFix(const CodeEditAnnotationPairs &annotations, const CodeEditBufferPosition &position, bool showPosition);
    void quickFix(const CodeEditBufferPosition &position); void quickFix(); void findNextFunction(); void findPrevFunction();
    void goToDefinition(); void goToDeclaration(); void goToDeclaration(const CodeEditBufferPosition &position);
    void findReferences(); void renameSymbol(); void executeQuery(const QString &query);
    void goToDefinition(const CodeEditBufferPosition &position); void setFontSize(int size); // codeeditpointeroperations.h
    // The tool commands (codeedittoolcommands.h): debugger, folding, syntax check, markup, menu choices.
    void editBreakpoint(); void locateDisassembly(); void addToWatch(); void removeFromWatch(); void locateMemory();
    void quickWatch(); void setExpressionBreakpoint(); void runScript(); void expandFold();
    void expandFoldRecursively(); void expandAllFolds(); void collapseFold(); void collapseFoldRecursively();
    void collapseAllFolds(); void collapseFolds(int level); void collapseLevel1Folds(); void collapseLevel2Folds();
    void collapseLevel3Folds(); void collapseLevel4Folds(); void collapseLevel5Folds(); void collapseLevel6Folds();
    void collapseLevel7Folds(); void collapseLevel8Folds(); void collapseLevel9Folds(); void toggleFold();
    void toggleAllFolds(); void switchSourceHeader(); void checkSyntax(); void compareToDisk(); void bold();
    void italic(); void underline(); void superscript(); void subscript(); void bulletList(); void numberedList();
    void listItem(); void heading1(); void heading2(); void heading3(); void heading4(); void heading5();
    void heading6(); void horizontalLine(); void setBookmark(const QString &fillName);
    void addFileToProject(const QString &projectName);
public:
    // The file dialogs, the Go To Line question, the compare dialog and the menus, run modally (tests answer them).
    CodeEditQuestions &questions() const; void setQuestions(std::unique_ptr<CodeEditQuestions> questions);
public Q_SLOTS:
    void blinkSlot();
    void undo(); void redo(); void undoAll(); void redoAll();
    void ensureCaretVisible(bool centre = false);
    bool testCaretVisible(const CodeEditBufferPosition &position, bool centre = false, bool testOnly = false);
    void moveCaretYToVisibleArea(); void caretOn(); void caretOff();
    void scrollWindow(int rows) override; virtual void downLine(); virtual void scrollUp(); void scrollDown() override;
    virtual void scrollTop(); virtual void scrollMiddle(); virtual void scrollBottom();
    virtual void lineScrollUp(); virtual void lineScrollDown();
    virtual void setOverwrite(bool overwrite); virtual void overwriteToggle();
    void visibleLinesChanged(); virtual void toggleReadOnly();
    virtual void tidyDocument(); virtual void help(); void mouseTick(); void autoRecoveryTimeout();
    // --- Files, encodings and line endings (codeeditfiles.cpp, codeeditsaving.cpp, codeeditrecovery.cpp).
    bool save() override; // Edit's save, a slot so that the File > Save proxy reaches it
    bool saveAs(); bool saveCopyAs(); bool saveAndClose(); void insertFile(); void setText(const QString &text);
    void setTextCodecByIndex(int index); void setLineEndingCRLF(); void setLineEndingLF(); void setLineEndingCR();
    void setSyntaxHighlight(int index); void setLineNumberingMode(int mode); void setFormatterStyle(int index);
    void sendLanguageServerSemanticTokenRequest();
    void includeFilesMenuAboutToShow(); void gotoFunctionMenuAboutToShow();
    void gotoBookmarkMenuAboutToShow(); void gotoBreakpointMenuAboutToShow();
    void preview(int item);

    // --- Movement commands, moving lines, argument, play-back (codeeditmovement.cpp, ...).
    virtual void deleteWordLeft(); virtual void deleteWordRight();
    virtual void charLeft(); virtual void charLeftExtend(); virtual void charLeftBlockExtend();
    virtual void charLeftNoWrap(); virtual void charRight(); virtual void charRightExtend();
    virtual void charRightBlockExtend(); virtual void charRightNoWrap();
    virtual void wordLeft(); virtual void wordLeftExtend(); virtual void wordLeftEnd(); virtual void wordLeftEndExtend();
    virtual void wordRight(); virtual void wordRightExtend(); virtual void wordRightEnd(); virtual void wordRightEndExtend();
    virtual void lineUp(); virtual void lineUpExtend(); virtual void lineUpBlockExtend(); virtual void lineUpChunk();
    virtual void lineDown(); virtual void lineDownExtend(); virtual void lineDownBlockExtend(); virtual void lineDownChunk();
    virtual void moveSelectedLineUp(); virtual void moveSelectedLineDown();
    void setArgument0(); void setArgument1(); void setArgument2(); void setArgument3(); void setArgument4();
    void setArgument5(); void setArgument6(); void setArgument7(); void setArgument8(); void setArgument9();
Q_SIGNALS:
    void finished();
    void editorFocused();
    void error(const QString &text);
    void message(const QString &text);
    void note(const QString &text);
    void dataTipRequested(CodeEdit *editor, int line, const QString &text);
    void marginTipRequested(CodeEdit *editor, int line);
    void renamed(Edit *editor);
    void saved(Edit *editor);
    void loaded(Edit *editor);
    void numberOfLinesChanged(int previous, int count);
    void numberOfColumnsChanged(int previous, int count);
    void readOnlyFileEdit();
    void help(const QString &text);
    void textCut(const QString &text);
    void textCopied(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override; void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override; void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override; void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override; void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override; void dropEvent(QDropEvent *event) override;

public:
    // --- Execution line and inactive-code display (codeeditexecution.cpp).
    static void setShowInactiveCode(bool show); void invalidateInactiveCode();
    void setExecutionLine(int line); int executionLine() const; // 1-based, -1 none

    // --- Keyboard, Enter, moves, paging, deleting, Tab, delimiters (editor/commands; codeeditcommandoperations.h).
public Q_SLOTS: // The numbered commands (and surround) first, virtual for the play-back and subclasses.
    virtual void lineStartToggle(); virtual void lineStartToggleExtend(); virtual void lineEnd();
    virtual void lineEndExtend(); virtual void lineNextEnd(); virtual void topOfWindow();
    virtual void topOfWindowExtend(); virtual void bottomOfWindow(); virtual void bottomOfWindowExtend();
    virtual void documentStart(); virtual void documentStartExtend(); virtual void documentEnd();
    virtual void documentEndExtend(); virtual void selectAll(); void selectLine() override; virtual void deleteWord();
    void pageUp() override; virtual void pageUpExtend(); void pageDown() override; virtual void pageDownExtend();
    virtual void enter(); virtual void breakLine(); virtual void insertLineAbove(); virtual void insertLineBelow();
    virtual void deleteForward(); virtual void deleteBack(); virtual void deleteLine();
    virtual void deleteEndOfLine(); virtual void deleteStartOfLine(); virtual void deleteSentence();
    virtual void transposeLines(); virtual void transposeWords(); virtual void tab(); virtual void backtab();
    virtual void matchDelimiter(); virtual void matchDelimiterExtend();
    virtual void surround(const QString &left, const QString &right);
    void textStart(); void lineStart(); void lineStartFirstNonSpace(); void limitCursor(); void deleteBreakpoint();
    void toggleBreakpoint(); void toggleBreakpointEnable(); void insertHardTab(); void joinLines();
    void joinLinesWithoutSpace(); void duplicateLine(); void deleteTrailingWhitespace(); void clear();
    void viewWhitespace(); void toggleColumnGuide(); void decreaseTabSize(); void increaseTabSize();
    void selectBlock(); void tieBraces(const QList<CodeEditSelection> &ranges);
protected:
    bool event(QEvent *event) override; void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override; void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override; bool eventFilter(QObject *watched, QEvent *event) override;

    // --- The state the editor's parts share, and the parts (made in this order, in codeedit.cpp), reached by the
    // editor kinds, the editor's views and the tests' inspector.
    friend class CodeEditView;
    friend class CodeEditSuggestion; // an entry applied works on the parts
    friend class CodeEditInspector;
    CodeEditState fields; // codeeditstate.h
    CodeEditPaintState paintState;
    CodeEditParser *parser = nullptr;
    CodeDocument document{this}; // the lines and the file
    CodeEditBuffer &buffer = document.buffer();
    CodeEditCoordinates coordinates;
    CodeEditCaret caret; // the caret and the selection
    CodeEditSearch search;
    CodeEditTextMetrics metrics;
    CodeEditDelimiterMatcher delimiters;
    CodeEditFolding folding;
    CodeEditDisplayOptions displayOptions;
    CodeEditDebugOperations debugging; // the debugger's line information, run control at the caret
    CodeEditSelectionQueries selectionQueries;
    CodeEditClipboardOperations clipboardOperations; // cutting, copying and pasting (made with its host in codeedit.cpp)
    CodeEditPlacementOperations placement; // go-to, the word at the caret
    CodeEditLanguageServerState languageServerState;
    CodeEditLanguageServerOperations languageServer; // requests, suggestions, server edits, hover tips (codeedit.cpp)
    CodeEditKeyboardState keyboardState;
    CodeEditCommandOperations commandOperations; // line moves, paging, delimiters, indent, play-back (codeedit.cpp)
    CodeEditEditOperations editOperations; // edits, typing, undo, line ranges (made with its host in codeedit.cpp)
    CodeEditPrintOperations printing; // the print state between the calls of a run
    CodeEditTextSize textSize;
    CodeEditNavigationOperations navigation; // fixes, symbols, tips
    CodeEditToolCommands tools; // debugger commands, folding, formatting, syntax check, markup, menus
    CodeEditPointerOperations pointer; // presses, drags, the wheel, drops, the HUD strip
    CodeEditFileOperations files; // loading, saving, backups, the auto-recovery copy (made with its host in codeedit.cpp)
    CodeEditKeyboard keyboard; // the steps of a key press and of typing (made with its hosts in codeedit.cpp)
    CodeEditTransactionEnd transactionEnd; // the deferred work of the outermost bracket's end (codeedit.cpp)
};
