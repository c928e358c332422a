// The code editor's menus: the text-area context menu (built anew on every
// request from the named commands of the command table and the editor's own
// entries), the margin menu of the GUI definition, the margin presses
// (breakpoints, folds, the bookmark palette) and the four go-to menus that
// refill on every showing.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/commands/codeeditview.h"
#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "framework/docking/palettestrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/menutitle.h"
#include "languageserver/server.h"
#include "project/builtinproperties.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/flagcolours.h"
#include "support/gui/guihost.h"
#include "support/productidentity.h"
#include "widgets/actions/commandaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/inputs/projectselector.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>

// Named: the library is compiled in unity batches.
namespace editormenus {

// The commands whose menu text shows the word under the caret.
constexpr const char *wordCommands[] = {"DebugQuickWatch",    "DebugAddToWatch",    "DebugDeleteWatch",
                                        "ToolFindInFiles",    "SetExpressionBreakpoint", "EditFindReferences",
                                        "EditFindInDocument", "EditFindInProject",  "EditFindInSolution"};

constexpr const char *foldingCommands[] = {"EditExpandFold",   "EditExpandFoldRecursively",   "EditExpandAllFolds",
                                           "EditCollapseFold", "EditCollapseFoldRecursively", "EditCollapseAllFolds",
                                           "EditToggleFold",   "EditToggleAllFolds"};

constexpr const char *optionSettings[] = {
    "Text Editor/Suggest Completion While Typing", "Text Editor/Completion Replaces Existing Word",
    "Text Editor/Preprocessor Definition Suggestions", "Text Editor/Template Suggestions",
    "Text Editor/Spell Checking", "Text Editor/Column Mode Tab", "Text Editor/Show Tooltip",
    "Text Editor/Highlight All Selected Text"};

constexpr int noParserIdentifier = 0x9999;

int &sharedBookmarkTargetLine()
{
    static int line = 0;
    return line;
}

QAction *command(const char *name)
{
    Actions *table = Actions::current();
    return table ? table->findCommand(QLatin1String(name)) : nullptr;
}

// Adds the named command; nothing when the table lacks it.
void addCommand(QMenu *menu, const char *name)
{
    if (QAction *action = command(name))
        menu->addAction(action);
}

void setWordArgument(const QString &word)
{
    for (const char *name : wordCommands) {
        if (auto *action = qobject_cast<CommandAction *>(command(name)))
            action->setMenuTextArgument(word);
    }
}

// Simplified, at most 20 characters and "...", in double quotes.
QString argumentWord(const QString &selectionOrWord)
{
    QString word = selectionOrWord.simplified();
    if (word.size() > 20)
        word = word.left(20) + QStringLiteral("...");
    return word.isEmpty() ? word : QLatin1Char('"') + word + QLatin1Char('"');
}

void removeShortcuts(QMenu *menu)
{
    if (auto *popup = qobject_cast<StudioPopupMenu *>(menu))
        popup->removeShortcuts();
}

bool serverRunning(const CodeEdit &editor)
{
    return editor.server && editor.server->isRunning();
}

bool isCParser(const CodeEdit &editor)
{
    return dynamic_cast<const CodeEditCParser *>(editor.parser) != nullptr;
}

QAction *addCheckable(QMenu *menu, const QString &text, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// A row that explains the command's key: " You can access this quickly
// using " and the key, with the information icon.
void addShortcutTip(QMenu *menu, const QKeySequence &key)
{
    addMenuTitle(menu, QStringLiteral("Tip"));
    auto *label = new TextIconLabel(menu);
    label->setText(0, QStringLiteral(" You can access this quickly using ") + key.toString(QKeySequence::NativeText));
    label->setPixmap(0, QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    menu->addAction(new QTx::SingleWidgetAction(label, menu));
}

} // namespace editormenus

using namespace editormenus;

int CodeEditToolCommands::bookmarkTargetLine()
{
    return sharedBookmarkTargetLine();
}

// --- The text-area context menu

void CodeEditToolCommands::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (m_editor.pointer.suppressContextMenu) {
        m_editor.pointer.suppressContextMenu = false;
        return;
    }
    if (event->pos().x() < m_editor.metrics.marginWidth())
        showMarginMenu(event);
    else
        showContextMenu(event);
}

void CodeEditToolCommands::showContextMenu(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu();
    m_editor.questions().runMenu(menu, event->globalPos());
    finishContextMenu(menu);
}

void CodeEditToolCommands::finishContextMenu(QMenu *menu)
{
    delete menu;
    contextMenu = nullptr;
    setWordArgument(QString());
}

QMenu *CodeEditToolCommands::buildContextMenu()
{
    CodeEdit &editor = m_editor;
    EditorHost *host = editorHost();
    GuiHost *gui = guiHost();
    const QString word = argumentWord(editor.search.selectionOrWordAtCaret());
    setWordArgument(word);
    auto *menu = new StudioPopupMenu(&editor);
    contextMenu = menu;
    const bool running = serverRunning(editor);
    const bool cParser = isCParser(editor);
    if (running && cParser) {
        addCommand(menu, "EditGoToDefinition");
        addCommand(menu, "EditGoToDeclaration");
        editor.fields.includeFilesMenu->setTitle(QStringLiteral("Go to &Included File"));
        menu->addMenu(editor.fields.includeFilesMenu);
        editor.fields.gotoFunctionMenu->setTitle(QStringLiteral("Go to &Function"));
        menu->addMenu(editor.fields.gotoFunctionMenu);
        menu->addSeparator();
        addCommand(menu, "EditQuickFix");
        menu->addSeparator();
    }
    if (!word.isEmpty()) {
        auto *extras = new StudioPopupMenu(menu);
        extras->setTitle(QStringLiteral("Find E&xtras"));
        const bool webSearches = host->hasWebSearches();
        if (webSearches)
            addMenuTitle(extras, QStringLiteral("In ") + QLatin1String(ideFamilyName()) + QStringLiteral("..."));
        addCommand(extras, "EditFindInSolution");
        addCommand(extras, "EditFindInProject");
        addCommand(extras, "EditFindInDocument");
        if (webSearches) {
            addMenuTitle(extras, QStringLiteral("On the Web..."));
            host->addWebSearches(extras);
        }
        extras->removeShortcuts();
        menu->addSeparator();
        if (running) {
            if (cParser)
                addCommand(menu, "EditFindReferences");
            addCommand(menu, "EditRenameSymbol");
        }
        menu->addMenu(extras);
    }
    addDebugEntries(menu, !word.isEmpty());
    addProjectEntries(menu);
    menu->addSeparator();
    addCommand(menu, "EditCut");
    addCommand(menu, "EditCopy");
    if (editor.pointer.annotationAt(1 << 4, editor.fields.caret))
        addCommand(menu, "EditCopyLink");
    addCommand(menu, "EditPaste");
    menu->addSeparator();
    host->setToolsElement(host->elementForFile(editor.path()));
    if (QMenu *tools = host->toolsMenu()) {
        tools->setTitle(QStringLiteral("&Tools"));
        menu->addMenu(tools);
    }
    addFoldingMenu(menu);
    QMenu *options = buildOptionsMenu(menu);
    menu->addMenu(options);
    removeShortcuts(options);
    menu->removeShortcuts();
    (void)gui;
    return menu;
}

void CodeEditToolCommands::addDebugEntries(QMenu *menu, bool hasWord)
{
    CodeEdit &editor = m_editor;
    GuiHost *gui = guiHost();
    menu->addSeparator();
    addCommand(menu, "BreakpointToggle");
    if (editorHost()->editorDebugger())
        QObject::connect(menu->addAction(QStringLiteral("Edit Breakpoint...")), &QAction::triggered, &editor,
                &CodeEdit::editBreakpoint);
    const int state = gui->mainWindowState();
    if (gui->isDebugging() || state == 2 || state == 3) {
        if (state == 3) {
            addCommand(menu, "Debug.RunToCursor");
            addCommand(menu, "Debug.SetNextStatement");
            addCommand(menu, "Debug.ShowNextStatement");
        }
        if (hasWord) {
            menu->addSeparator();
            addCommand(menu, "DebugQuickWatch");
            addCommand(menu, "DebugAddToWatch");
            addCommand(menu, "SetExpressionBreakpoint");
            addCommand(menu, "DebugLocateMemory");
            QObject::connect(menu->addAction(QStringLiteral("Go To Disassembly")), &QAction::triggered, &editor,
                    &CodeEdit::locateDisassembly);
        }
    } else if (hasWord) {
        menu->addSeparator();
        addCommand(menu, "DebugAddToWatch");
        addCommand(menu, "SetExpressionBreakpoint");
    }
}

void CodeEditToolCommands::addProjectEntries(QMenu *menu)
{
    CodeEdit &editor = m_editor;
    EditorHost *host = editorHost();
    const QString sourceControlPath = host->sourceControlItemPath();
    if (!sourceControlPath.isEmpty() && sourceControlPath == editor.path().toString()) {
        menu->addSeparator();
        addCommand(menu, "SourceControlCommit");
        addCommand(menu, "SourceControlUpdate");
        addCommand(menu, "SourceControlRevert");
    }
    menu->addSeparator();
    addCommand(menu, "ToolCheckSyntax");
    ProjectElement *element = host->elementForFile(editor.path());
    if (element && host->isCOrCppFile(element))
        addCommand(menu, "AnalyzeSelection");
    QObject::connect(menu->addAction(QStringLiteral("Compare To Dis&k Copy")), &QAction::triggered, &editor,
            &CodeEdit::compareToDisk);
    if (host->solutionEditable()) {
        auto *projects = new StudioPopupMenu(menu);
        projects->setTitle(QStringLiteral("&Add File to Project"));
        auto *selector = new ProjectSelector(projects);
        selector->setMinimumWidth(370);
        if (QLayout *layout = selector->layout())
            layout->setContentsMargins(1, 1, 1, 1);
        auto *entry = new QTx::SingleWidgetAction(selector, projects);
        QObject::connect(selector, &ProjectSelector::projectSelected, &editor, &CodeEdit::addFileToProject);
        QObject::connect(entry, &QTx::SingleWidgetAction::widgetClosed, menu, &QMenu::close);
        projects->addAction(entry);
        projects->setFocusProxy(selector);
        menu->addMenu(projects);
    }
}

QMenu *CodeEditToolCommands::buildOptionsMenu(QMenu *parent)
{
    CodeEdit &editor = m_editor;
    auto *options = new StudioPopupMenu(parent);
    options->setTitle(QStringLiteral("Option&s"));
    addCommand(options, "EditToggleVisibleWhitespace");
    if (GUIBuilder *builder = GUIBuilder::instance()) {
        for (const char *key : optionSettings) {
            if (EnvironmentPropertyValue *setting = codeEditSettings::value(QLatin1String(key)))
                builder->addSettingToMenu(options, setting, QString());
        }
    }
    addCommand(options, "EditToggleSplitWindow");
    options->addSeparator();
    addCommand(options, "EditIncreaseTextSize");
    addCommand(options, "EditDecreaseTextSize");
    const QStringList parsers = codeEditParserNames();
    if (!parsers.isEmpty()) {
        QMenu *highlighting = options->addMenu(QStringLiteral("Syntax &Highlighting"));
        auto choose = [&editor](int identifier) { editor.setSyntaxHighlight(identifier); };
        QAction *none = addCheckable(highlighting, QStringLiteral("&None"), editor.parser == nullptr);
        none->setData(noParserIdentifier);
        QObject::connect(none, &QAction::triggered, &editor, [choose] { choose(noParserIdentifier); });
        for (int index = 0; index < parsers.size(); ++index) {
            QAction *entry =
                addCheckable(highlighting, parsers.at(index), codeEditParserByName(parsers.at(index)) == editor.parser);
            entry->setData(index);
            QObject::connect(entry, &QAction::triggered, &editor, [choose, index] { choose(index); });
        }
    }
    if (EnvironmentPropertyValue *style = codeEditSettings::value(QStringLiteral("Text Editor/Formatting Style"))) {
        const QStringList choices = style->propertyClass() ? style->propertyClass()->choices() : QStringList();
        if (!choices.isEmpty()) {
            QMenu *formatting = options->addMenu(QStringLiteral("Code &Formatting"));
            for (int index = 0; index < choices.size(); ++index) {
                QAction *entry = addCheckable(formatting, choices.at(index), choices.at(index) == style->propertyValue());
                QObject::connect(entry, &QAction::triggered, &editor, [&editor, index] { editor.setFormatterStyle(index); });
            }
        }
    }
    QMenu *encodings = options->addMenu(QStringLiteral("Text Encoding"));
    const QStringList codecs = textCodecNames(true, false);
    for (int index = 0; index < codecs.size(); ++index) {
        QAction *entry = addCheckable(encodings, codecs.at(index), codecs.at(index) == editor.document.codecName());
        QObject::connect(entry, &QAction::triggered, &editor, [&editor, index] { editor.setTextCodecByIndex(index); });
    }
    QMenu *endings = options->addMenu(QStringLiteral("Line &Endings"));
    const int ending = editor.document.lineEnding() == 3 ? editor.fields.options.defaultLineEndings : editor.document.lineEnding();
    QObject::connect(addCheckable(endings, QStringLiteral("&Windows\t(CR+LF)"), ending == 0), &QAction::triggered, &editor,
            &CodeEdit::setLineEndingCRLF);
    QObject::connect(addCheckable(endings, QStringLiteral("&Unix\t(LF)"), ending == 1), &QAction::triggered, &editor,
            &CodeEdit::setLineEndingLF);
    QObject::connect(addCheckable(endings, QStringLiteral("&OS-9\t(CR)"), ending == 2), &QAction::triggered, &editor,
            &CodeEdit::setLineEndingCR);
    options->addSeparator();
    addCommand(options, "EditProperties");
    return options;
}

void CodeEditToolCommands::addFoldingMenu(QMenu *menu)
{
    if (m_editor.fields.foldGutterWidth == 0)
        return;
    auto *folding = new StudioPopupMenu(menu);
    folding->setTitle(QStringLiteral("Folding"));
    for (const char *name : foldingCommands)
        addCommand(folding, name);
    menu->addMenu(folding);
}

// --- The margin menu and presses

void CodeEditToolCommands::showMarginMenu(QContextMenuEvent *event)
{
    QMenu *menu = buildMarginMenu();
    m_editor.questions().runMenu(menu, event->globalPos());
    delete menu;
}

QMenu *CodeEditToolCommands::buildMarginMenu()
{
    auto *menu = new StudioPopupMenu(&m_editor);
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(menu, QStringLiteral("CodeEditMarginMenu"));
    menu->removeShortcuts();
    return menu;
}

void CodeEditToolCommands::marginMousePressEvent(QMouseEvent *event)
{
    CodeEdit &editor = m_editor;
    const QPoint point = event->position().toPoint();
    const int line = editor.pointer.positionUnder(point, false).line;
    if (event->modifiers() & Qt::AltModifier) {
        sharedBookmarkTargetLine() = line;
        event->accept();
        if (line < editor.buffer.lineCount())
            showBookmarkPalette(event->globalPosition().toPoint());
        return;
    }
    const int inFoldMargin = point.x() - editor.fields.iconGutterWidth - editor.metrics.lineNumberWidth();
    if (inFoldMargin < 0) {
        const int state = editor.breakpointStateAt(line);
        int next = state;
        if (event->modifiers() & Qt::ControlModifier) {
            if (state == 0 || state == 2)
                next = 1;
            else if (state == 1)
                next = 2;
        } else {
            next = state == 0 ? 1 : 0;
        }
        editor.setBreakpointState(line, next);
        editor.requestRepaint();
    } else if (inFoldMargin < editor.fields.foldGutterWidth) {
        toggleFoldAt(line, editor.fields.currentView ? editor.fields.currentView->viewIndex() : -1);
    }
}

void CodeEditToolCommands::showBookmarkPalette(const QPoint &globalPosition)
{
    auto *menu = new StudioPopupMenu(&m_editor);
    auto *strip = new PaletteStrip(menu, "BookmarkPalette", 0, true);
    menu->addAction(new QTx::SingleWidgetAction(strip, menu));
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), &m_editor, &CodeEdit::setBookmark);
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), menu, &QMenu::close);
    m_editor.questions().runMenu(menu, globalPosition);
    delete menu;
}

void CodeEditToolCommands::setBookmark(const QString &fillName)
{
    const int line = sharedBookmarkTargetLine();
    if (fillName == QLatin1String("Clear"))
        clearBookmarkAt(line);
    else
        setBookmarkAt(line, bookmarkFillFromName(fillName));
}

void CodeEditToolCommands::setBookmarkAt(int line, int fill)
{
    if (fill != 0)
        m_editor.setLineBookmark(line, fill);
    else
        m_editor.clearLineBookmark(line);
}

void CodeEditToolCommands::clearBookmarkAt(int line)
{
    m_editor.clearLineBookmark(line);
}

void CodeEditToolCommands::addFileToProject(const QString &projectName)
{
    editorHost()->addFileToProject(projectName, m_editor.path().toString());
}

// --- The go-to menus

void CodeEditToolCommands::fillChooserMenu(QMenu *menu, bool methods)
{
    CodeEdit &editor = m_editor;
    menu->clear();
    const QList<QPair<int, QString>> &entries = methods ? editor.fields.functionList : editor.fields.includeList;
    auto *chooser = new CodeEditFindMethodDialog(methods ? 1 : 0, &editor, entries, menu, nullptr, {});
    if (QLayout *layout = chooser->layout())
        layout->setContentsMargins(1, 1, 1, 1);
    chooser->setMinimumWidth(350);
    auto *entry = new QTx::SingleWidgetAction(chooser, menu);
    if (contextMenu)
        QObject::connect(entry, &QTx::SingleWidgetAction::widgetClosed, contextMenu, &QMenu::close);
    menu->addAction(entry);
    menu->setFocusProxy(chooser);
    chooser->refresh(methods);
    if (QAction *action = command(methods ? "EditFindMethod" : "EditFindInclude")) {
        if (!action->shortcut().isEmpty())
            addShortcutTip(menu, action->shortcut());
    }
}

void CodeEditToolCommands::fillLineMenu(QMenu *menu, bool breakpoints)
{
    CodeEdit &editor = m_editor;
    menu->clear();
    for (int line = 0; line < editor.buffer.lineCount(); ++line) {
        const bool listed = breakpoints ? editor.debugging.cachedBreakpointState(line) != 0
                                        : (editor.buffer.lineFlags(line) & CodeEditLine::Bookmarked) != 0;
        if (!listed)
            continue;
        QAction *entry = menu->addAction(QStringLiteral("Line %1").arg(line + 1));
        entry->setData(line);
        QObject::connect(entry, &QAction::triggered, &editor, [this, line] { goToMenuLine(line); });
    }
    if (menu->actions().isEmpty())
        menu->addAction(breakpoints ? QStringLiteral("(No Breakpoints)") : QStringLiteral("(No Bookmarks)"))
            ->setEnabled(false);
    menu->addSeparator();
    addCommand(menu, breakpoints ? "BreakpointDeleteAll" : "BookmarkClearAll");
    removeShortcuts(menu);
}

// The caret to the line (counted from 1 by gotoLine), shown in the view.
void CodeEditToolCommands::goToMenuLine(int line)
{
    m_editor.gotoLine(line + 1);
}

void CodeEdit::includeFilesMenuAboutToShow()
{
    tools.fillChooserMenu(fields.includeFilesMenu, false);
}

void CodeEdit::gotoFunctionMenuAboutToShow()
{
    tools.fillChooserMenu(fields.gotoFunctionMenu, true);
}

void CodeEdit::gotoBookmarkMenuAboutToShow()
{
    tools.fillLineMenu(fields.gotoBookmarkMenu, false);
}

void CodeEdit::gotoBreakpointMenuAboutToShow()
{
    tools.fillLineMenu(fields.gotoBreakpointMenu, true);
}

// Scrolls the active view so that the line is in its middle.
void CodeEdit::preview(int line)
{
    if (line < 0 || line >= buffer.lineCount() || !fields.currentView)
        return;
    const int row = buffer.lineToVisibleLine(line, fields.currentView->viewIndex());
    setTopLine(std::max(0, row - fields.currentView->visibleRows() / 2));
}
