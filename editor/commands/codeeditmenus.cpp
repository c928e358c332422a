// The code editor's menus: the text-area context menu (built anew on every
// request from the named commands of the command table and the editor's own
// entries), the margin menu of the GUI definition, the margin presses
// (breakpoints, folds, the bookmark palette) and the four go-to menus that
// refill on every showing.

#include "editor/core/codeedittoolcommands.h"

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

// The order here is the order in the Folding menu; a name the command table does not know leaves
// no entry.
constexpr const char *foldingCommands[] = {"EditExpandFold",   "EditExpandFoldRecursively",   "EditExpandAllFolds",
                                           "EditCollapseFold", "EditCollapseFoldRecursively", "EditCollapseAllFolds",
                                           "EditToggleFold",   "EditToggleAllFolds"};

// Full setting names, looked up one by one when the options menu is built. A name without a
// setting is left out, so a misspelt one shows up only as an absent entry.
constexpr const char *optionSettings[] = {
    "Text Editor/Suggest Completion While Typing", "Text Editor/Completion Replaces Existing Word",
    "Text Editor/Preprocessor Definition Suggestions", "Text Editor/Template Suggestions",
    "Text Editor/Spell Checking", "Text Editor/Column Mode Tab", "Text Editor/Show Tooltip",
    "Text Editor/Highlight All Selected Text"};

// Handed to setSyntaxHighlight by the "None" entry, where the other entries hand over their index
// in the parser list; it has to stay outside the range of those indexes.
constexpr int noParserIdentifier = 0x9999;

// One line number for the whole process, not one per editor. An Alt press in the margin writes it
// through the reference, and setBookmark reads it when a colour is picked from the palette.
int &sharedBookmarkTargetLine()
{
    static int line = 0;
    return line;
}

// Gives null both when there is no command table and when the table finds nothing, so callers test
// the result.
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

// The text is set on the table's own actions, not on copies for one menu, so it stays until it is
// set again. finishContextMenu clears it with an empty word. Names that are not found or are not a
// CommandAction are passed over.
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
    // An empty word stays empty instead of becoming a pair of quotes, because buildContextMenu
    // tests it to decide which entries to show.
    return word.isEmpty() ? word : QLatin1Char('"') + word + QLatin1Char('"');
}

// Callers hold plain QMenu pointers; for a menu of another class this does nothing.
void removeShortcuts(QMenu *menu)
{
    if (auto *popup = qobject_cast<StudioPopupMenu *>(menu))
        popup->removeShortcuts();
}

bool serverRunning(const LanguageServer::TextDocumentInterface &document)
{
    return document.server && document.server->isRunning();
}

// The cast also accepts parsers derived from the C parser, and gives false for null, the case of
// an editor without highlighting.
bool isCParser(const CodeEditParser *parser)
{
    return dynamic_cast<const CodeEditCParser *>(parser) != nullptr;
}

// setChecked does not emit triggered, the signal callers connect to, so ticking an entry while
// building never runs its choice.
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
    // Without its own filled background the label would show the menu's colour behind the text.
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
    // Accepted before the suppression test, so that a suppressed request is not passed on to the
    // parent widget, which might open a menu of its own.
    event->accept();
    // The suppression is asked for before the position, so it holds for the margin menu as well as
    // for the text menu.
    if (m_parts.host.takeContextMenuSuppression())
        return;
    if (event->pos().x() < m_parts.metrics.marginWidth())
        showMarginMenu(event);
    else
        showContextMenu(event);
}

void CodeEditToolCommands::showContextMenu(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu();
    // The menu is deleted as soon as runMenu returns, so nothing may keep a pointer to it beyond
    // this call.
    m_parts.host.questions().runMenu(menu, event->globalPos());
    finishContextMenu(menu);
}

void CodeEditToolCommands::finishContextMenu(QMenu *menu)
{
    delete menu;
    // fillChooserMenu tests this pointer to see whether it is filling a submenu of the context
    // menu. Left set, it would connect to a deleted menu the next time a go-to menu opens
    // elsewhere.
    contextMenu = nullptr;
    // The word belongs to this menu only; the same actions can appear in other menus, where it
    // would be out of date.
    setWordArgument(QString());
}

// Builds the menu and leaves it to the caller, who must hand it to finishContextMenu. Which groups
// appear depends on the language server, the parser, the word at the caret and the debugger's
// state, so nothing is kept from one request to the next.
QMenu *CodeEditToolCommands::buildContextMenu()
{
    EditorHost *host = editorHost();
    GuiHost *gui = guiHost();
    const QString word = argumentWord(m_parts.search.selectionOrWordAtCaret());
    setWordArgument(word);
    auto *menu = new StudioPopupMenu(&m_parts.widget);
    // Stored before the menu is shown, because the go-to submenus are filled while it is open and
    // connect their closing to it.
    contextMenu = menu;
    const bool running = serverRunning(m_parts.serverDocument);
    const bool cParser = isCParser(m_parts.host.parser());
    // These entries need both a running server and the C parser; a server for another language
    // gets only the rename entry further down.
    if (running && cParser) {
        addCommand(menu, "EditGoToDefinition");
        addCommand(menu, "EditGoToDeclaration");
        m_parts.menus.includeFilesMenu->setTitle(QStringLiteral("Go to &Included File"));
        // addMenu does not take ownership, so this submenu and the function menu survive when the
        // context menu is deleted and can be added again next time.
        menu->addMenu(m_parts.menus.includeFilesMenu);
        m_parts.menus.gotoFunctionMenu->setTitle(QStringLiteral("Go to &Function"));
        menu->addMenu(m_parts.menus.gotoFunctionMenu);
        menu->addSeparator();
        addCommand(menu, "EditQuickFix");
        menu->addSeparator();
    }
    // Without a word there is nothing to search for or rename, so the whole group is left out.
    if (!word.isEmpty()) {
        auto *extras = new StudioPopupMenu(menu);
        extras->setTitle(QStringLiteral("Find E&xtras"));
        // Asked once and used twice: the title above the commands is only needed when a second
        // section, the web searches, follows.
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
        // Renaming is offered for any running server, finding references only together with the C
        // parser.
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
    if (m_parts.host.linkAtCaret())
        addCommand(menu, "EditCopyLink");
    addCommand(menu, "EditPaste");
    menu->addSeparator();
    // The host is told which project element the file belongs to before its tools menu is fetched;
    // the menu may be null and is then left out.
    host->setToolsElement(host->elementForFile(m_parts.document.path()));
    if (QMenu *tools = host->toolsMenu()) {
        tools->setTitle(QStringLiteral("&Tools"));
        menu->addMenu(tools);
    }
    addFoldingMenu(menu);
    // The options menu is a child of the context menu and is deleted with it.
    QMenu *options = buildOptionsMenu(menu);
    menu->addMenu(options);
    removeShortcuts(options);
    menu->removeShortcuts();
    (void)gui;
    return menu;
}

void CodeEditToolCommands::addDebugEntries(QMenu *menu, bool hasWord)
{
    GuiHost *gui = guiHost();
    menu->addSeparator();
    addCommand(menu, "BreakpointToggle");
    // The entry is added only when the host has an editor debugger; the toggle above does not
    // depend on one.
    if (editorHost()->editorDebugger())
        QObject::connect(menu->addAction(QStringLiteral("Edit Breakpoint...")), &QAction::triggered, &m_parts.widget,
                         [this] { editBreakpoint(); });
    const int state = gui->mainWindowState();
    // States 2 and 3 count as debugging even if isDebugging() answers no. The run and statement
    // entries need state 3 exactly, while the watch entries need just a word.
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
            QObject::connect(menu->addAction(QStringLiteral("Go To Disassembly")), &QAction::triggered,
                             &m_parts.widget, [this] { locateDisassembly(); });
        }
    } else if (hasWord) {
        // Outside debugging, only the two entries that can be prepared ahead of a session remain.
        menu->addSeparator();
        addCommand(menu, "DebugAddToWatch");
        addCommand(menu, "SetExpressionBreakpoint");
    }
}

void CodeEditToolCommands::addProjectEntries(QMenu *menu)
{
    const Path path = m_parts.document.path();
    EditorHost *host = editorHost();
    const QString sourceControlPath = host->sourceControlItemPath();
    // The source control entries appear only when the host's current source control item is this
    // very file; another file or an empty path leaves them out.
    if (!sourceControlPath.isEmpty() && sourceControlPath == path.toString()) {
        menu->addSeparator();
        addCommand(menu, "SourceControlCommit");
        addCommand(menu, "SourceControlUpdate");
        addCommand(menu, "SourceControlRevert");
    }
    menu->addSeparator();
    addCommand(menu, "ToolCheckSyntax");
    ProjectElement *element = host->elementForFile(path);
    // A file that belongs to no project has no element, so the pointer is tested before its kind
    // is asked.
    if (element && host->isCOrCppFile(element))
        addCommand(menu, "AnalyzeSelection");
    QObject::connect(menu->addAction(QStringLiteral("Compare To Dis&k Copy")), &QAction::triggered, &m_parts.widget,
                     [this] { compareToDisk(); });
    if (host->solutionEditable()) {
        auto *projects = new StudioPopupMenu(menu);
        projects->setTitle(QStringLiteral("&Add File to Project"));
        auto *selector = new ProjectSelector(projects);
        selector->setMinimumWidth(370);
        if (QLayout *layout = selector->layout())
            layout->setContentsMargins(1, 1, 1, 1);
        auto *entry = new QTx::SingleWidgetAction(selector, projects);
        QObject::connect(selector, &ProjectSelector::projectSelected, &m_parts.widget,
                         [this](const QString &projectName) { addFileToProject(projectName); });
        // Closing the selector closes the outer context menu too, not just this submenu.
        QObject::connect(entry, &QTx::SingleWidgetAction::widgetClosed, menu, &QMenu::close);
        projects->addAction(entry);
        // Keyboard focus given to the submenu goes on to the selector, so the user can type there
        // at once.
        projects->setFocusProxy(selector);
        menu->addMenu(projects);
    }
}

QMenu *CodeEditToolCommands::buildOptionsMenu(QMenu *parent)
{
    // The connected lambdas run after this method has returned, so they capture these pointers by
    // value; a reference to a local would no longer be valid then.
    CodeEditToolHost *host = &m_parts.host;
    QWidget *context = &m_parts.widget;
    auto *options = new StudioPopupMenu(parent);
    options->setTitle(QStringLiteral("Option&s"));
    addCommand(options, "EditToggleVisibleWhitespace");
    // Without a GUI builder the settings are left out and the rest of the menu is still built.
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
        // Takes the identifier, not the parser: an index into the name list, or the special value
        // for none. The connections below each hold their own copy of it.
        auto choose = [host](int identifier) { host->setSyntaxHighlight(identifier); };
        CodeEditParser *parser = host->parser();
        QAction *none = addCheckable(highlighting, QStringLiteral("&None"), parser == nullptr);
        none->setData(noParserIdentifier);
        QObject::connect(none, &QAction::triggered, context, [choose] { choose(noParserIdentifier); });
        for (int index = 0; index < parsers.size(); ++index) {
            // The tick compares parser pointers, so it marks the entry whose lookup returns the
            // very parser the editor uses.
            QAction *entry =
                addCheckable(highlighting, parsers.at(index), codeEditParserByName(parsers.at(index)) == parser);
            entry->setData(index);
            QObject::connect(entry, &QAction::triggered, context, [choose, index] { choose(index); });
        }
    }
    if (EnvironmentPropertyValue *style = codeEditSettings::value(QStringLiteral("Text Editor/Formatting Style"))) {
        // A setting without a property class has no choices, and the submenu is then not created
        // at all instead of appearing empty.
        const QStringList choices = style->propertyClass() ? style->propertyClass()->choices() : QStringList();
        if (!choices.isEmpty()) {
            QMenu *formatting = options->addMenu(QStringLiteral("Code &Formatting"));
            for (int index = 0; index < choices.size(); ++index) {
                QAction *entry = addCheckable(formatting, choices.at(index), choices.at(index) == style->propertyValue());
                // The formatter is chosen by position in the choice list, although the tick above
                // compares the text.
                QObject::connect(entry, &QAction::triggered, context,
                                 [host, index] { host->setFormatterStyle(index); });
            }
        }
    }
    QMenu *encodings = options->addMenu(QStringLiteral("Text Encoding"));
    CodeDocument *document = &m_parts.document;
    const QStringList codecs = textCodecNames(true, false);
    for (int index = 0; index < codecs.size(); ++index) {
        QAction *entry = addCheckable(encodings, codecs.at(index), codecs.at(index) == document->codecName());
        // The host receives the position in `codecs`, so the entries must keep the order of that
        // list.
        QObject::connect(entry, &QAction::triggered, context,
                         [host, index] { host->setTextCodecByIndex(index); });
    }
    QMenu *endings = options->addMenu(QStringLiteral("Line &Endings"));
    // 3 matches none of the three entries, so the editor's default decides the tick: with a
    // default of 1, "Unix" is marked. Picking an entry stores 0, 1 or 2 in the document itself.
    const int ending =
        document->lineEnding() == 3 ? m_parts.settings.options.defaultLineEndings : document->lineEnding();
    // 0 CR+LF, 1 LF, 2 CR.
    const QString endingNames[] = {QStringLiteral("&Windows\t(CR+LF)"), QStringLiteral("&Unix\t(LF)"),
                                   QStringLiteral("&OS-9\t(CR)")};
    // The position in `endingNames` is also the value stored in the document, so the names cannot
    // be reordered on their own.
    for (int choice = 0; choice < 3; ++choice) {
        QObject::connect(addCheckable(endings, endingNames[choice], ending == choice), &QAction::triggered, context,
                         [document, choice] { document->setLineEnding(choice); });
    }
    options->addSeparator();
    addCommand(options, "EditProperties");
    return options;
}

void CodeEditToolCommands::addFoldingMenu(QMenu *menu)
{
    // With a fold gutter of width 0 the submenu is left out.
    if (m_parts.displayFlags.foldGutterWidth == 0)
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
    m_parts.host.questions().runMenu(menu, event->globalPos());
    // This menu sets neither `contextMenu` nor the word argument, so a plain delete is enough
    // here.
    delete menu;
}

QMenu *CodeEditToolCommands::buildMarginMenu()
{
    auto *menu = new StudioPopupMenu(&m_parts.widget);
    // The entries come from the GUI definition; without a builder the menu stays empty.
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(menu, QStringLiteral("CodeEditMarginMenu"));
    menu->removeShortcuts();
    return menu;
}

void CodeEditToolCommands::marginMousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int line = m_parts.host.lineUnder(point);
    // Alt is tested before the position, so it opens the bookmark palette from any part of the
    // margin.
    if (event->modifiers() & Qt::AltModifier) {
        // Stored before the palette opens, because setBookmark gets only the colour's name and
        // takes the line from here.
        sharedBookmarkTargetLine() = line;
        event->accept();
        // A press below the last line can give a line the document does not have; it is accepted
        // but opens nothing.
        if (line < m_parts.buffer.lineCount())
            showBookmarkPalette(event->globalPosition().toPoint());
        return;
    }
    // The margin holds, from the left, the icons, the line numbers and the fold gutter, and this
    // is the distance into the last. With 20 and 30 pixels for the first two, x = 45 gives -5 and
    // works on breakpoints, while x = 55 gives 5 and toggles a fold if the gutter is wider than
    // that.
    const int inFoldMargin = point.x() - m_parts.displayFlags.iconGutterWidth - m_parts.metrics.lineNumberWidth();
    if (inFoldMargin < 0) {
        const int breakpoint = m_parts.host.breakpointStateAt(line);
        int next = breakpoint;
        // With Ctrl, states 0 and 2 become 1 and 1 becomes 2, so repeated presses switch between 1
        // and 2 and never remove the breakpoint. Any further state stays as it is.
        if (event->modifiers() & Qt::ControlModifier) {
            if (breakpoint == 0 || breakpoint == 2)
                next = 1;
            else if (breakpoint == 1)
                next = 2;
        } else {
            // A plain press sets state 1 where there was none and clears whatever else was there,
            // state 2 included.
            next = breakpoint == 0 ? 1 : 0;
        }
        m_parts.host.setBreakpointState(line, next);
        m_parts.brackets.requestRepaint();
    } else if (inFoldMargin < m_parts.displayFlags.foldGutterWidth) {
        toggleFoldAt(line, m_parts.viewState.currentView ? m_parts.viewState.currentView->viewIndex() : -1);
    }
}

void CodeEditToolCommands::showBookmarkPalette(const QPoint &globalPosition)
{
    auto *menu = new StudioPopupMenu(&m_parts.widget);
    auto *strip = new PaletteStrip(menu, "BookmarkPalette", 0, true);
    menu->addAction(new QTx::SingleWidgetAction(strip, menu));
    // `selected` is overloaded, so qOverload picks the form that carries the name. This connection
    // is made before the closing one, and Qt calls slots in the order of connection, so the
    // bookmark is set before the menu closes.
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), &m_parts.widget,
                     [this](const QString &fillName) { setBookmark(fillName); });
    QObject::connect(strip, qOverload<const QString &>(&PaletteStrip::selected), menu, &QMenu::close);
    m_parts.host.questions().runMenu(menu, globalPosition);
    delete menu;
}

void CodeEditToolCommands::setBookmark(const QString &fillName)
{
    const int line = sharedBookmarkTargetLine();
    // "Clear" is tested as a name of its own, before the rest is looked up as a fill.
    if (fillName == QLatin1String("Clear"))
        clearBookmarkAt(line);
    else
        setBookmarkAt(line, bookmarkFillFromName(fillName));
}

void CodeEditToolCommands::setBookmarkAt(int line, int fill)
{
    // Fill 0 means no bookmark, so a name that maps to 0 removes the one on the line.
    if (fill != 0)
        m_parts.host.setLineBookmark(line, fill);
    else
        m_parts.host.clearLineBookmark(line);
}

void CodeEditToolCommands::clearBookmarkAt(int line)
{
    m_parts.host.clearLineBookmark(line);
}

void CodeEditToolCommands::addFileToProject(const QString &projectName)
{
    editorHost()->addFileToProject(projectName, m_parts.document.path().toString());
}

// --- The go-to menus

void CodeEditToolCommands::fillChooserMenu(QMenu *menu, bool methods)
{
    // The menu lives on between showings, so the old chooser entry has to go before a new one is
    // added.
    menu->clear();
    // `methods` selects the list, the chooser's kind and the command named in the tip; the three
    // must agree.
    const QList<QPair<int, QString>> &entries = methods ? m_parts.menus.functionList : m_parts.menus.includeList;
    CodeEditFindMethodDialog *chooser = m_parts.host.makeChooser(methods ? 1 : 0, entries, menu);
    if (QLayout *layout = chooser->layout())
        layout->setContentsMargins(1, 1, 1, 1);
    chooser->setMinimumWidth(350);
    auto *entry = new QTx::SingleWidgetAction(chooser, menu);
    // The same menu can also open outside the context menu; only inside it is there an outer menu
    // to close with the chooser.
    if (contextMenu)
        QObject::connect(entry, &QTx::SingleWidgetAction::widgetClosed, contextMenu, &QMenu::close);
    menu->addAction(entry);
    menu->setFocusProxy(chooser);
    chooser->refresh(methods);
    // The tip appears only if the command exists and has a key.
    if (QAction *action = command(methods ? "EditFindMethod" : "EditFindInclude")) {
        if (!action->shortcut().isEmpty())
            addShortcutTip(menu, action->shortcut());
    }
}

void CodeEditToolCommands::fillLineMenu(QMenu *menu, bool breakpoints)
{
    const CodeEditBuffer &buffer = m_parts.buffer;
    // Filled from scratch on each showing, so the line numbers the entries hold are those of the
    // current text.
    menu->clear();
    for (int line = 0; line < buffer.lineCount(); ++line) {
        // Breakpoints come from the debugger side's cached states, bookmarks from a flag bit on
        // the buffer's line.
        const bool listed = breakpoints ? m_parts.debugging.cachedBreakpointState(line) != 0
                                        : (buffer.lineFlags(line) & CodeEditLine::Bookmarked) != 0;
        if (!listed)
            continue;
        QAction *entry = menu->addAction(QStringLiteral("Line %1").arg(line + 1));
        entry->setData(line);
        QObject::connect(entry, &QAction::triggered, &m_parts.widget, [this, line] { goToMenuLine(line); });
    }
    // Tested before the separator and the clearing command are added, since either would make the
    // menu look filled. The placeholder is disabled because it leads nowhere.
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
    m_parts.placement.gotoLine(line + 1, -1);
}

// This slot and the three after it each pair one of the editor's menus with the flag that selects
// its content, so the flag has to match the menu.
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
    // Lines outside the document and an editor without an active view are ignored.
    if (line < 0 || line >= buffer.lineCount() || !fields.currentView)
        return;
    // The row is asked for this view by its index and may differ from the line number, for example
    // when folds hide lines above it.
    const int row = buffer.lineToVisibleLine(line, fields.currentView->viewIndex());
    // Row 100 with 40 visible rows puts row 80 at the top. Near the start, row 5 would give -15,
    // which is held at 0.
    setTopLine(std::max(0, row - fields.currentView->visibleRows() / 2));
}
