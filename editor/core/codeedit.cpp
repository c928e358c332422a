/*
 * Builds and tears down a code editor, and holds its small state and view accessors. The
 * constructor hands the editor's parts references to one shared state object, to the document and
 * to each other, then registers the editor, makes the first view, reads the settings and makes the
 * menus. The destructor runs in a fixed order: server, menus, shared lists, views, document.
 * Scroll calls go to the current view, repaint requests go to both views or wait for the open
 * transaction, and the margin setters write to state that editors share.
 */
#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeeditkeybindings.h"
#include "editor/core/codeeditshared.h"
#include "editor/document/codeedittransaction.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The first view in the splitter (the second is made on first use).
void createViews(CodeEdit &editor, CodeEditViewState &views)
{
    auto *layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first view comes before the splitter because the splitter's constructor takes that
    // view's split handle. The view then moves into the splitter, so deleting the splitter in the
    // destructor takes the view with it.
    auto *first = new CodeEditView(&editor);
    views.splitter = new CodeEditViewSplitter(&editor, first->splitHandle());
    layout->addWidget(views.splitter);
    first->attach(&editor);
    first->setViewIndex(0);
    // A release on the split handles may close a view dragged shut.
    first->splitHandle()->installEventFilter(&editor);
    views.views = {first, nullptr};
    views.splitter->addWidget(first);
    // An editor that may not split gets no splitWindow connection from the splitter or the handle,
    // and its handle is not activated here.
    if (views.splittable) {
        QObject::connect(views.splitter, &CodeEditViewSplitter::splitWindow, &editor, &CodeEdit::splitWindow);
        first->splitHandle()->setActive(1);
        QObject::connect(first->splitHandle(), &CodeEditViewSplitterHandle::splitWindow, &editor,
                         &CodeEdit::splitWindow);
    }
    // Until this is set, topLine() and leftColumn() answer 0 and their setters do nothing, so the
    // constructor makes the views before it sets the scroll position.
    views.currentView = first;
}

// Only wires the timers to the editor's slots; none is started here. The line and column signals
// are connected back to the editor itself, so a change in the document's size reaches the scroll
// ranges of both views.
void connectTimers(CodeEdit &editor, CodeEditTimers &timers)
{
    QObject::connect(&timers.caretBlinkTimer, &QTimer::timeout, &editor, &CodeEdit::blinkSlot);
    QObject::connect(&timers.mouseTickTimer, &QTimer::timeout, &editor, &CodeEdit::mouseTick);
    QObject::connect(&editor, &CodeEdit::numberOfLinesChanged, &editor, &CodeEdit::linesChanged);
    QObject::connect(&editor, &CodeEdit::numberOfColumnsChanged, &editor, &CodeEdit::columnsChanged);
    QObject::connect(&timers.autoRecoveryTimer, &QTimer::timeout, &editor, &CodeEdit::autoRecoveryTimeout);
    // Until the main window runs it at start-up, the first editor does.
    CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce();
    // Single shot: one start gives one token request, and a restart while it is pending puts the
    // request off instead of adding a second one.
    timers.semanticTokenTimer.setSingleShot(true);
    QObject::connect(&timers.semanticTokenTimer, &QTimer::timeout, &editor,
                     &CodeEdit::sendLanguageServerSemanticTokenRequest);
}

// The menus are made once and empty; the slot on aboutToShow gets its chance to fill them each
// time they open.
void createMenus(CodeEdit &editor, CodeEditMenuState &menus)
{
    menus.includeFilesMenu = new StudioPopupMenu(&editor);
    QObject::connect(menus.includeFilesMenu, &QMenu::aboutToShow, &editor,
                     &CodeEdit::includeFilesMenuAboutToShow);
    menus.gotoFunctionMenu = new StudioPopupMenu(&editor);
    QObject::connect(menus.gotoFunctionMenu, &QMenu::aboutToShow, &editor,
                     &CodeEdit::gotoFunctionMenuAboutToShow);
    menus.gotoBookmarkMenu = new StudioPopupMenu(&editor);
    QObject::connect(menus.gotoBookmarkMenu, &QMenu::aboutToShow, &editor,
                     &CodeEdit::gotoBookmarkMenuAboutToShow);
    menus.gotoBreakpointMenu = new StudioPopupMenu(&editor);
    QObject::connect(menus.gotoBreakpointMenu, &QMenu::aboutToShow, &editor,
                     &CodeEdit::gotoBreakpointMenuAboutToShow);
    // The entry under the pointer is previewed by its line (the entry's
    // identifier; the other entries have none).
    for (StudioPopupMenu *menu : {menus.gotoBookmarkMenu, menus.gotoBreakpointMenu}) {
        QObject::connect(menu, &QMenu::hovered, &editor, [&editor](QAction *action) {
            editor.preview(action->data().isValid() ? action->data().toInt() : -1);
        });
    }
}

} // namespace

// Members are made in the order the class declares them, whatever the order written here. Some
// parts receive others that do not exist yet: the search gets selectionQueries, and the clipboard
// part gets editOperations. A part's constructor may therefore keep such a reference but must not
// call through it. The same holds for the adapters, which are made first and get an editor that
// has no other members yet.
CodeEdit::CodeEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, int kind, bool canSplit)
    : QWidget(parent, flags),
      // Braces, not make_unique: the private state is an aggregate, and
      // parenthesised aggregate initialisation is newer than some compilers
      // the project builds with (the fuzzing one).
      d(new Private{Private::ClipboardAdapter(*this), Private::FileAdapter(*this),
                    Private::LanguageServerAdapter(*this), Private::CaretViewAdapter(*this),
                    Private::StatusAdapter(*this), Private::SearchViewAdapter(*this),
                    Private::PlacementViewAdapter(*this), Private::NavigationViewAdapter(*this),
                    Private::ToolAdapter(*this), Private::EditAdapter(*this), Private::CommandAdapter(*this),
                    Private::KeyboardAdapter(*this), Private::TransactionViewAdapter(*this),
                    Private::RowPaintAdapter(*this)}),
      // Each part takes the groups of `fields` it uses, named.
      coordinates(buffer, fields.settings(), fields.viewState()),
      caret(fields.settings(), fields.displayFlags(), buffer, coordinates, *this, d->caretView),
      search({buffer, caret, fields.transactionState(), selectionQueries, *this, d->searchView, d->status}),
      metrics(buffer, fields.settings(), fields.fonts(), fields.viewState(), fields.displayFlags(), coordinates,
              [this] { return addressDigits(); }),
      delimiters(buffer, fields.settings(), fields.viewState(), fields.displayFlags(), caret, paintState, coordinates),
      folding(buffer, fields.settings(), caret, paintState, *this),
      displayOptions(fields.fonts(), fields.viewState(), fields.displayFlags(), caret, paintState, buffer, *this, *this),
      debugging(document, fields.settings(), fields.viewState(), caret, *this,
                [this](int line, CodeEditLine *record, bool *trace) { return breakpointStateAt(line, record, trace); }),
      selectionQueries(caret, buffer, coordinates),
      clipboardOperations(buffer, fields.transactionState(), fields.commandState(), caret, coordinates, *this,
                          editOperations, commandOperations, d->clipboardHost),
      placement({buffer, caret, fields.fonts(), fields.viewState(), fields.displayFlags(), coordinates, metrics, search,
                 *this, d->placementView, *this}),
      languageServer(document, fields.settings(), fields.fonts(), fields.viewState(), fields.timers(),
                     fields.pointerState(), caret, languageServerState, coordinates, metrics, *this,
                     d->languageServerHost),
      commandOperations({buffer, caret, fields.settings(), fields.fonts(), fields.viewState(),
                         fields.transactionState(), fields.commandState(), coordinates, metrics, selectionQueries,
                         delimiters, keyboardState, editOperations, *this, d->commandHost}),
      editOperations({document, buffer, caret, fields.settings(), fields.viewState(), fields.transactionState(),
                      fields.commandState(), paintState, coordinates, selectionQueries, search, *this, d->editHost}),
      printing(buffer, metrics, fields.options),
      textSize(*this, [this](const QFont &font) { setFont(font); }, fields.fonts(), displayOptions),
      navigation({document, caret, fields.settings(), fields.fileState(), fields.fonts(), fields.viewState(),
                  fields.displayFlags(), fields.pointerState(), fields.commandState(), coordinates, metrics,
                  selectionQueries, search, placement, languageServerState,
                  languageServer, commandOperations, *this, *this, d->status, d->navigationView, *this}),
      tools({document, buffer, fields.settings(), fields.viewState(), fields.displayFlags(), fields.menus(), caret,
             selectionQueries, search, folding, *this, metrics, debugging, placement, *this,
             *this, d->status, d->toolHost, *this}),
      pointer({document, caret, fields.fonts(), fields.viewState(), fields.displayFlags(), fields.timers(),
               fields.menus(), fields.pointerState(), coordinates, metrics, selectionQueries, languageServerState,
               languageServer, tools, textSize, *this, *this, *this, *this}),
      files(fields.settings(), fields.fileState(), fields.transactionState(), fields.timers(), caret, document, *this,
            d->fileHost),
      keyboard({document, caret, fields.settings(), fields.viewState(), fields.commandState(), selectionQueries,
                delimiters, keyboardState, editOperations, commandOperations, *this, languageServerState,
                languageServer, *this, d->editHost, d->keyboardHost}),
      transactionEnd({document, fields.settings(), fields.fonts(), fields.viewState(), fields.displayFlags(),
                      fields.transactionState(), fields.timers(), caret, coordinates, metrics, selectionQueries,
                      search, folding, delimiters, paintState, languageServer, *this, d->caretView,
                      d->transactionView})
{
    d->questions = std::make_unique<CodeEditQuestions>(this);
    Q_UNUSED(name);
    fields.editorKind = kind;
    setObjectName(QStringLiteral("$code-edit"));
    // Must be set before createViews(), which reads it to decide whether the split handle is
    // connected.
    fields.splittable = canSplit;
    // The colouring pass styles a line with the editor's measures and options.
    buffer.setLineStyler([this](CodeEditParser *lineParser, CodeEditLine *line, CodeEditFoldCounts *counts) {
        metrics.colourLine(lineParser, line, counts);
    });
    connect(&document, &CodeDocument::error, this, &CodeEdit::error);
    // Both lists hold plain pointers, which the destructor removes. The first list keeps the order
    // of creation; the second puts the new editor in front, even before it has had the focus.
    codeEditShared().editors.append(this);
    codeEditShared().recentEditors.prepend(this);
    scheduleSpellingDictionary();
    createViews(*this, fields.viewState());
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursorShape(Qt::IBeamCursor);
    setAcceptDrops(true);
    setMouseMode(0);

    // A new document has one empty line, not none, so row 0 and the caret's start position exist
    // before the scroll position is set.
    buffer.appendLine(QString());
    setTopLine(0);
    setLeftColumn(0);

    // The field is assigned directly because setFont() would also store this default in the shared
    // font setting.
    fields.textFont = defaultMonospaceFont(10);
    updateFonts();

    CodeEditShared &shared = codeEditShared();
    // The shared fill colours are set only while they are unset, so a later editor does not
    // overwrite colours already chosen.
    if (!shared.fillColors[0])
        shared.fillColors[0] = QColor(QStringLiteral("#00FFFF"));
    if (!shared.fillColors[1])
        shared.fillColors[1] = QColor(QStringLiteral("#FFC0C0"));

    connectTimers(*this, fields.timers());
    fields.keyBindings = codeEditKeyBindings();
    clearSelection();
    // A virtual call from a constructor runs this class's version. A derived editor that overrides
    // readSettings() has to call its own from its own constructor.
    readSettings();
    // Without environment settings the editor keeps what it has just read and follows no later
    // changes.
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
    createMenus(*this, fields.menus());
    connect(guiHost(), &GuiHost::controlKeyboardModifierChanged, this, &CodeEdit::controlKeyboardModifierChanged);
}

CodeEdit::~CodeEdit()
{
    // The server must not hand messages to a document that is gone.
    languageServer.detachLanguageServer();
    // The menus are children of the editor, but would otherwise outlive its members, since
    // QWidget's destructor deletes children last. Deleting them here also takes them off the child
    // list, so they are not deleted twice.
    delete fields.includeFilesMenu;
    delete fields.gotoFunctionMenu;
    delete fields.gotoBookmarkMenu;
    delete fields.gotoBreakpointMenu;
    CodeEditShared &shared = codeEditShared();
    shared.editors.removeAll(this);
    shared.recentEditors.removeAll(this);
    // Cleared so that the shared state does not keep a pointer to a deleted editor.
    if (shared.current == this)
        shared.current = nullptr;
    // The views call back into the editor while they go; they go first.
    delete fields.splitter;
    // Clearing the document below may still lead to calls such as requestRepaint() or topLine().
    // With these pointers null they skip the views instead of reaching deleted ones.
    fields.splitter = nullptr;
    fields.views = {nullptr, nullptr};
    fields.currentView = nullptr;
    fields.hoverView = nullptr;
    document.undoHistory().clearUndoHistory();
    buffer.clear();
    // The host gets an editor that is already off the shared lists, without views and with an
    // empty buffer; its members still exist during this call.
    guiHost()->editorDeleted(this);
}




// The reference holds only until the next setQuestions(), which destroys the object it refers to.
CodeEditQuestions &CodeEdit::questions() const
{
    return *d->questions;
}

void CodeEdit::setQuestions(std::unique_ptr<CodeEditQuestions> questions)
{
    // A null argument is ignored, so questions() has an object to return from the end of
    // construction on.
    if (questions)
        d->questions = std::move(questions);
}

// --- Views

CodeEditView *CodeEdit::setActiveView(CodeEditView *view)
{
    // Null changes nothing and just reports the current view. A caller can switch for a while:
    // with view 0 current, passing view 1 returns view 0, and passing that back restores it.
    CodeEditView *previous = fields.currentView;
    if (view)
        fields.currentView = view;
    return previous;
}

// Reaches only the view under the pointer; with none, the shape is dropped, not remembered for
// later.
void CodeEdit::setCursorShape(const QCursor &cursor)
{
    if (fields.hoverView)
        fields.hoverView->setCursor(cursor);
}

void CodeEdit::setMouseMode(int mode)
{
    fields.mouseMode = mode;
    // A new gesture starts as not moved. Going back to mode 0 leaves the flag alone, so the code
    // that ends a gesture can still ask whether the mouse moved.
    if (mode != 0)
        fields.mouseMoved = false;
}

int CodeEdit::topLine() const
{
    return fields.currentView ? fields.currentView->topLine() : 0;
}

int CodeEdit::leftColumn() const
{
    return fields.currentView ? fields.currentView->leftColumn() : 0;
}

// Moves the current view only; the other half of a split editor keeps its own position.
void CodeEdit::setTopLine(int row)
{
    if (fields.currentView)
        fields.currentView->setTopLine(row);
}

void CodeEdit::setLeftColumn(int column)
{
    if (fields.currentView)
        fields.currentView->setLeftColumn(column);
}

void CodeEdit::requestRepaint()
{
    // Inside a transaction the request is only recorded, so ten edits in one bracket ask for one
    // repaint at its end, not ten.
    if (fields.transactionDepth > 0) {
        fields.updateFlags |= 0x02;
        paintState.rowRepaint.askWhole();
        return;
    }
    paintState.rowRepaint.notePaint(true);
    update();
    // The views are widgets of their own, so each is asked too; the second entry is null until the
    // window is split. update() only schedules painting, and Qt merges repeated calls.
    for (CodeEditView *view : fields.views) {
        if (view)
            view->update();
    }
}

// --- Slots whose work comes with the features that use them

void CodeEdit::setMarginsEnabled(bool enabled)
{
    // The margins live in the shared state, so this and the four setters below affect every
    // editor, not just this one, and none of them asks for a repaint.
    codeEditShared().marginsEnabled = enabled;
}

void CodeEdit::setTopMargin(int lines)
{
    codeEditShared().topMargin = lines;
}

void CodeEdit::setBottomMargin(int lines)
{
    codeEditShared().bottomMargin = lines;
}

void CodeEdit::setLeftMargin(int columns)
{
    codeEditShared().leftMargin = columns;
}

void CodeEdit::setRightMargin(int columns)
{
    codeEditShared().rightMargin = columns;
}

void CodeEdit::linesChanged()
{
    // Both views show the same document, so both ranges are updated, not just the current view's.
    for (CodeEditView *view : fields.views) {
        if (view)
            view->updateVerticalRange();
    }
}

void CodeEdit::columnsChanged()
{
    for (CodeEditView *view : fields.views) {
        if (view)
            view->updateHorizontalRange();
    }
}

void CodeEdit::setTabSize(int size)
{
    // At least one column: 0 or -4 becomes 1, since a tab stop every zero columns has no meaning.
    // Only this editor's options change; nothing is saved to the settings.
    fields.options.tabSize = std::max(1, size);
    requestRepaint();
}



// Reads the flag and resets it in one step: after an edit the first call answers true and the next
// false, until the text changes again. A caller that drops the result loses the change.
bool CodeEditCommandOperations::takeTextChanged()
{
    const bool result = m_parts.transactionState.textChanged;
    m_parts.transactionState.textChanged = false;
    return result;
}

// --- Edit and the other interfaces

bool CodeEdit::isReadOnly() const
{
    // Every state other than Writable counts as read-only, including one in which canEdit() allows
    // editing.
    return fields.modState != Writable;
}

bool CodeEdit::canEdit() const
{
    // A NotWritable document can be edited when the editReadOnly option is on, and then
    // isReadOnly() and canEdit() are both true. In any further state the option has no effect.
    return fields.modState == Writable || (fields.modState == NotWritable && fields.options.editReadOnly);
}

void CodeEdit::setTitle(const QString &title)
{
    setWindowTitle(title);
}

// An open editor whose file name holds the text is offered under "Open
// Editors"; untitled documents are never matches.
void CodeEdit::spotlightFind(const QString &text, HistoryManager *results)
{
    if (!results || !hasFileName())
        return;
    // Only the file name is searched, not its folder, and case is ignored: "OUTL" finds
    // outlinewindow.h. An empty text is contained in every name, so it matches each editor that
    // has a file.
    if (!document.path().fileName().toLower().contains(text.toLower()))
        return;
    const QString url = document.path().toString();
    Bookmark match(url, -1, -1, url, 1, 0, 0, QStringLiteral("Open Editors"), 0);
    results->add(match);
}

void CodeEdit::insertTemplateExpansion(const QString &) {}
