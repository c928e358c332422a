#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeeditkeybindings.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/codeedittransaction.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

CodeEdit::CodeEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, int kind, bool canSplit)
    : QWidget(parent, flags)
{
    Q_UNUSED(name);
    editorKind = kind;
    setObjectName(QStringLiteral("$code-edit"));
    splittable = canSplit;
    codeEditShared().editors.append(this);
    codeEditShared().recentEditors.prepend(this);
    ensureSpellingDictionary();
    createViews();
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursorShape(Qt::IBeamCursor);
    setAcceptDrops(true);
    setMouseMode(0);

    buffer.appendLine(QString());
    setTopLine(0);
    setLeftColumn(0);

    textFont = defaultMonospaceFont(10);
    updateFonts();

    CodeEditShared &shared = codeEditShared();
    if (!shared.fillColors[0])
        shared.fillColors[0] = QColor(QStringLiteral("#00FFFF"));
    if (!shared.fillColors[1])
        shared.fillColors[1] = QColor(QStringLiteral("#FFC0C0"));

    connectTimers();
    keyBindings = codeEditKeyBindings();
    clearSelection();
    readSettings();
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
    createMenus();
    connect(guiHost(), &GuiHost::controlKeyboardModifierChanged, this, &CodeEdit::controlKeyboardModifierChanged);
}

CodeEdit::~CodeEdit()
{
    // The server must not hand messages to a document that is gone.
    languageServer.detachLanguageServer();
    delete includeFilesMenu;
    delete gotoFunctionMenu;
    delete gotoBookmarkMenu;
    delete gotoBreakpointMenu;
    CodeEditShared &shared = codeEditShared();
    shared.editors.removeAll(this);
    shared.recentEditors.removeAll(this);
    if (shared.current == this)
        shared.current = nullptr;
    // The views call back into the editor while they go; they go first.
    delete splitter;
    splitter = nullptr;
    views = {nullptr, nullptr};
    currentView = nullptr;
    hoverView = nullptr;
    redoStack.clear();
    undoStack.clear();
    buffer.clear();
    guiHost()->editorDeleted(this);
}

void CodeEdit::createViews()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *first = new CodeEditView(this);
    splitter = new CodeEditViewSplitter(this, first->splitHandle());
    layout->addWidget(splitter);
    first->attach(this);
    first->setViewIndex(0);
    // A release on the split handles may close a view dragged shut.
    first->splitHandle()->installEventFilter(this);
    views = {first, nullptr};
    splitter->addWidget(first);
    if (splittable) {
        connect(splitter, &CodeEditViewSplitter::splitWindow, this, &CodeEdit::splitWindow);
        first->splitHandle()->setActive(1);
        connect(first->splitHandle(), &CodeEditViewSplitterHandle::splitWindow, this, &CodeEdit::splitWindow);
    }
    currentView = first;
}

void CodeEdit::connectTimers()
{
    connect(&caretBlinkTimer, &QTimer::timeout, this, &CodeEdit::blinkSlot);
    connect(&mouseTickTimer, &QTimer::timeout, this, &CodeEdit::mouseTick);
    connect(this, &CodeEdit::numberOfLinesChanged, this, &CodeEdit::linesChanged);
    connect(this, &CodeEdit::numberOfColumnsChanged, this, &CodeEdit::columnsChanged);
    connect(&autoRecoveryTimer, &QTimer::timeout, this, &CodeEdit::autoRecoveryTimeout);
    // Until the main window runs it at start-up, the first editor does.
    CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce();
    semanticTokenTimer.setSingleShot(true);
    connect(&semanticTokenTimer, &QTimer::timeout, this, &CodeEdit::sendLanguageServerSemanticTokenRequest);
}

void CodeEdit::createMenus()
{
    includeFilesMenu = new StudioPopupMenu(this);
    connect(includeFilesMenu, &QMenu::aboutToShow, this, &CodeEdit::includeFilesMenuAboutToShow);
    gotoFunctionMenu = new StudioPopupMenu(this);
    connect(gotoFunctionMenu, &QMenu::aboutToShow, this, &CodeEdit::gotoFunctionMenuAboutToShow);
    gotoBookmarkMenu = new StudioPopupMenu(this);
    connect(gotoBookmarkMenu, &QMenu::aboutToShow, this, &CodeEdit::gotoBookmarkMenuAboutToShow);
    gotoBreakpointMenu = new StudioPopupMenu(this);
    connect(gotoBreakpointMenu, &QMenu::aboutToShow, this, &CodeEdit::gotoBreakpointMenuAboutToShow);
    // The entry under the pointer is previewed by its line (the entry's
    // identifier; the other entries have none).
    for (StudioPopupMenu *menu : {gotoBookmarkMenu, gotoBreakpointMenu}) {
        connect(menu, &QMenu::hovered, this,
                [this](QAction *action) { preview(action->data().isValid() ? action->data().toInt() : -1); });
    }
}

// --- Views

CodeEditView *CodeEdit::setActiveView(CodeEditView *view)
{
    CodeEditView *previous = currentView;
    if (view)
        currentView = view;
    return previous;
}

void CodeEdit::setCursorShape(const QCursor &cursor)
{
    if (hoverView)
        hoverView->setCursor(cursor);
}

void CodeEdit::setMouseMode(int mode)
{
    mouseMode = mode;
    if (mode != 0)
        mouseMoved = false;
}

int CodeEdit::topLine() const
{
    return currentView ? currentView->topLine() : 0;
}

int CodeEdit::leftColumn() const
{
    return currentView ? currentView->leftColumn() : 0;
}

void CodeEdit::setTopLine(int row)
{
    if (currentView)
        currentView->setTopLine(row);
}

void CodeEdit::setLeftColumn(int column)
{
    if (currentView)
        currentView->setLeftColumn(column);
}

void CodeEdit::requestRepaint()
{
    if (transactionDepth > 0) {
        updateFlags |= 0x02;
        return;
    }
    emitPaint(true);
    update();
    for (CodeEditView *view : views) {
        if (view)
            view->update();
    }
}

void CodeEdit::updateViewGeometry()
{
    for (CodeEditView *view : views) {
        if (view) {
            view->updateVisibleArea();
            view->update();
        }
    }
}

// --- Slots whose work comes with the features that use them

void CodeEdit::setMarginsEnabled(bool enabled)
{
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
    for (CodeEditView *view : views) {
        if (view)
            view->updateVerticalRange();
    }
}

void CodeEdit::columnsChanged()
{
    for (CodeEditView *view : views) {
        if (view)
            view->updateHorizontalRange();
    }
}

void CodeEdit::setTabSize(int size)
{
    options.tabSize = std::max(1, size);
    requestRepaint();
}



bool CodeEditCommandOperations::takeTextChanged()
{
    const bool result = m_editor.textChanged;
    m_editor.textChanged = false;
    return result;
}

// --- Edit and the other interfaces

bool CodeEdit::isReadOnly() const
{
    return modState != Writable;
}

bool CodeEdit::canEdit() const
{
    return modState == Writable || (modState == NotWritable && options.editReadOnly);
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
    if (!filePath.fileName().toLower().contains(text.toLower()))
        return;
    const QString url = filePath.toString();
    Bookmark match(url, -1, -1, url, 1, 0, 0, QStringLiteral("Open Editors"), 0);
    results->add(match);
}

void CodeEdit::insertTemplateExpansion(const QString &) {}
