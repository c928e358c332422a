#pragma once

// The code editor's tool commands: the debugger commands at the caret
// (editor/commands/codeeditdebugcommands.cpp), folding
// (codeeditfoldcommands.cpp), formatting and the on-save clean-ups
// (codeeditformatting.cpp), the syntax check and the comparison with the
// disk copy (codeeditsyntaxcompare.cpp), the HTML markup commands
// (codeeditmarkup.cpp) and the menus and margin presses
// (codeeditmenus.cpp). An editor owns one (`CodeEdit::tools`); the commands
// are CodeEdit's slots (reached by name from the command table) and call it,
// and the menus and the comparison run through the editor's questions
// (codeeditquestions.h).

#include "editor/document/codeeditposition.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CodeDocument;
class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditDebugOperations;
class CodeEditFindMethodDialog;
class CodeEditFoldMargin;
class CodeEditFolding;
class CodeEditParser;
class CodeEditPlacementOperations;
class CodeEditQuestions;
class CodeEditSearch;
class CodeEditSelectionQueries;
class CodeEditStatusLine;
class CodeEditTextMetrics;
class CodeSyntaxChecker;
class QContextMenuEvent;
class QDialog;
class QMenu;
class QMouseEvent;
class QPoint;
class QWidget;
struct CodeEditSettingsState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;
struct CodeEditMenuState;
namespace LanguageServer {
class TextDocumentInterface;
}

// What the tool commands ask of the editor besides its parts: its parser
// and checker, the scroll position, the edit commands they combine, the
// debugger's view of its lines, the pointer's state and the menu choices.
class CodeEditToolHost
{
public:
    // The colouring parser and the syntax checker; null for none.
    virtual CodeEditParser *parser() const = 0;
    virtual CodeSyntaxChecker *syntaxChecker() const = 0;
    // The file dialogs, the compare dialog and the menus, run modally.
    virtual CodeEditQuestions &questions() = 0;
    // The first visible row of the current view.
    virtual int topLine() const = 0;
    virtual void setTopLine(int row) = 0;
    virtual void updateSelectionHighlight() = 0;

    // --- The edit commands.
    virtual void surround(const QString &left, const QString &right) = 0;
    virtual void insertPlainText(const QString &text) = 0;
    virtual void updateLines(const QStringList &texts, bool record) = 0;
    virtual void deleteTrailingWhitespace() = 0;
    // The lines first to last (inclusive), spaces to tabs or back.
    virtual void tabify(int first, int last) = 0;
    virtual void untabify(int first, int last) = 0;
    virtual void selectAll() = 0;
    virtual bool save() = 0;

    // --- Lines for the debugger and the bookmarks.
    // The address of a line; -1 for none.
    virtual qint64 addressOfLine(int line) = 0;
    virtual int breakpointStateAt(int line) = 0;
    virtual void setBreakpointState(int line, int state) = 0;
    virtual void setLineBookmark(int line, int fill) = 0;
    virtual void clearLineBookmark(int line) = 0;
    // The debugger windows' quick watch of an expression of a line (from 1).
    virtual void quickWatch(int line, const QString &expression) = 0;

    // --- The pointer.
    // True once after a press that asked for no context menu.
    virtual bool takeContextMenuSuppression() = 0;
    // A link annotation covers the caret.
    virtual bool linkAtCaret() const = 0;
    // The line under a point of the editor's widget.
    virtual int lineUnder(const QPoint &point) = 0;

    // --- The menu choices by index.
    virtual void setSyntaxHighlight(int index) = 0;
    virtual void setFormatterStyle(int index) = 0;
    virtual void setTextCodecByIndex(int index) = 0;
    // The chooser of functions (mode 1) or includes (mode 0) of the editor.
    virtual CodeEditFindMethodDialog *makeChooser(int mode, const QList<QPair<int, QString>> &entries,
                                                  QWidget *parent) = 0;

protected:
    ~CodeEditToolHost() = default;
};

// The parts of the editor the tool commands work on.
struct CodeEditToolParts
{
    // The file's path, encoding and line endings.
    CodeDocument &document;
    CodeEditBuffer &buffer;
    // The options, the current view, the margins and the go-to menus.
    const CodeEditSettingsState &settings;
    const CodeEditViewState &viewState;
    const CodeEditDisplayFlags &displayFlags;
    const CodeEditMenuState &menus;
    CodeEditCaret &caret;
    CodeEditSelectionQueries &selection;
    // The selection or the word at the caret.
    const CodeEditSearch &search;
    CodeEditFolding &folding;
    const CodeEditFoldMargin &foldMargin;
    const CodeEditTextMetrics &metrics;
    CodeEditDebugOperations &debugging;
    CodeEditPlacementOperations &placement;
    // The document's server.
    const LanguageServer::TextDocumentInterface &serverDocument;
    CodeEditBrackets &brackets;
    CodeEditStatusLine &status;
    CodeEditToolHost &host;
    // The editor's widget: menus and dialogs are its children, and it is the
    // context of their connections.
    QWidget &widget;
};

class CodeEditToolCommands
{
public:
    explicit CodeEditToolCommands(const CodeEditToolParts &parts) : m_parts(parts) {}
    CodeEditToolCommands(const CodeEditToolCommands &) = delete;
    CodeEditToolCommands &operator=(const CodeEditToolCommands &) = delete;

    // --- Folding. Collapses the fold starting at a line in a view (0 or 1);
    // with `moveCaret` a caret inside the body goes to the end of the start
    // line. Nothing for a line that starts no fold or is already collapsed.
    void collapseFoldAt(int line, int view, bool moveCaret);
    // Expands the fold when collapsed in the view, else collapses it.
    void toggleFoldAt(int line, int view);
    // The fold start holding the caret line (the caret line itself when it
    // starts one); -1 for none. `skipCollapsed` passes over a caret line
    // whose fold is already collapsed in the view.
    int foldOfCaret(int view, bool skipCollapsed) const;
    // The index of the active view (0 without views).
    int activeViewIndex() const;

    // --- Formatting through clang-format: the whole document, or the
    // selected lines. False when clang-format did not run or failed (the
    // document is then unchanged).
    bool runClangFormat(bool selectionOnly);
    // The on-save clean-ups of the settings, as one undo step; false when
    // the format on save failed (the rest is still applied).
    bool applySaveCleanups();
    // The clang-format program: "$(StudioDir)/llvm/bin/clang-format" when
    // that exists, else clang-format-16 or clang-format from PATH; empty
    // when none is found.
    static QString clangFormatProgram();


    // --- Markup. Wraps the selection or the word at the caret in the tag.
    void surroundWithTag(const QString &tag);

    // --- Menus and margin presses (codeeditmenus.cpp).
    // The text-area context menu: built (the word under the caret becomes
    // the menu-text argument of the nine commands that show it), run by
    // the editor's questions, then deleted with the arguments emptied again.
    void showContextMenu(QContextMenuEvent *event);
    QMenu *buildContextMenu();
    void finishContextMenu(QMenu *menu);
    // The margin menu of the GUI definition's "CodeEditMarginMenu".
    void showMarginMenu(QContextMenuEvent *event);
    QMenu *buildMarginMenu();
    // "Folding" with its eight commands, only with a folding margin.
    void addFoldingMenu(QMenu *menu);
    // The go-to menus' contents: the chooser of functions or includes, and
    // the lines with breakpoints or bookmarks.
    void fillChooserMenu(QMenu *menu, bool methods);
    void fillLineMenu(QMenu *menu, bool breakpoints);
    // Alt: the bookmark target line and the palette; Control or plain in
    // the icon margin: the breakpoint; the folding margin: the fold.
    void marginMousePressEvent(QMouseEvent *event);
    void setBookmarkAt(int line, int fill);
    void clearBookmarkAt(int line);
    // The line of the last Alt-press in a margin, shared by all editors.
    static int bookmarkTargetLine();
    // Set while the text-area context menu runs (its go-to choosers close it).
    QMenu *contextMenu = nullptr;

    // --- The commands (CodeEdit's slots of the same names call them).
    // Debugger commands at the caret line.
    void editBreakpoint();
    void locateDisassembly();
    void addToWatch();
    void removeFromWatch();
    void locateMemory();
    void quickWatch();
    void setExpressionBreakpoint();
    void runScript();

    // --- Folding, on the active view.
    void expandFold();
    void expandFoldRecursively();
    void expandAllFolds();
    void collapseFold();
    void collapseFoldRecursively();
    void collapseAllFolds();
    void collapseFolds(int level);
    void collapseLevel1Folds() { collapseFolds(1); }
    void collapseLevel2Folds() { collapseFolds(2); }
    void collapseLevel3Folds() { collapseFolds(3); }
    void collapseLevel4Folds() { collapseFolds(4); }
    void collapseLevel5Folds() { collapseFolds(5); }
    void collapseLevel6Folds() { collapseFolds(6); }
    void collapseLevel7Folds() { collapseFolds(7); }
    void collapseLevel8Folds() { collapseFolds(8); }
    void collapseLevel9Folds() { collapseFolds(9); }
    void toggleFold();
    void toggleAllFolds();
    void switchSourceHeader();

    // --- Syntax check and the disk copy.
    void checkSyntax();
    void compareToDisk();

    // --- Markup.
    void bold() { surroundWithTag(QStringLiteral("b")); }
    void italic() { surroundWithTag(QStringLiteral("i")); }
    void underline() { surroundWithTag(QStringLiteral("u")); }
    void superscript() { surroundWithTag(QStringLiteral("sup")); }
    void subscript() { surroundWithTag(QStringLiteral("sub")); }
    void bulletList() { surroundWithTag(QStringLiteral("ul")); }
    void numberedList() { surroundWithTag(QStringLiteral("ol")); }
    void listItem() { surroundWithTag(QStringLiteral("li")); }
    void heading1() { surroundWithTag(QStringLiteral("h1")); }
    void heading2() { surroundWithTag(QStringLiteral("h2")); }
    void heading3() { surroundWithTag(QStringLiteral("h3")); }
    void heading4() { surroundWithTag(QStringLiteral("h4")); }
    void heading5() { surroundWithTag(QStringLiteral("h5")); }
    void heading6() { surroundWithTag(QStringLiteral("h6")); }
    void horizontalLine();

    // --- Menus: the bookmark palette ("Clear" removes) and the project chooser.
    void setBookmark(const QString &fillName);
    void addFileToProject(const QString &projectName);

    // The editor's context-menu event: the margin menu or the text-area one.
    void contextMenuEvent(QContextMenuEvent *event);

private:
    void addDebugEntries(QMenu *menu, bool hasWord);
    void addProjectEntries(QMenu *menu);
    QMenu *buildOptionsMenu(QMenu *parent);
    void showBookmarkPalette(const QPoint &globalPosition);
    void goToMenuLine(int line);
    // The selected text on one line, else the word at the caret; the caret line.
    QString expressionAtCaret() const;
    int caretLine() const;
    CodeEditToolParts m_parts;
};
