#include "framework/docking/windowgroup.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/actions.h"
#include "framework/docking/dockdrag.h"
#include "framework/documents/edit.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/widgetstripseparator.h"
#include "framework/docking/windowbuttons.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/controls/studiowidgetstack.h"

#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QIcon>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <memory>
#include <utility>

// Named: the library is compiled in unity batches.
namespace windowgroup {

const QString headersKey = QStringLiteral("Environment/Dock Window Headers");
const QString buttonsKey = QStringLiteral("Environment/Dock Window Buttons");
constexpr int versionedStore = 1;
constexpr int titleNormalFill = 14;
constexpr int titleOtherFill = 15;
constexpr int modifiedNormalFill = 3842;
constexpr int modifiedOtherFill = 3857;
constexpr int unmodifiedHoverFill = 13;
constexpr int unmodifiedCheckedFill = 14;
constexpr int shortTitleLimit = 30;
constexpr int shortTitleKept = 27;

void setDockToolbars(bool shown);

// The two settings every header follows, and the connection of the commands
// that change them. Made by the first docking area and kept while any lives;
// the commands act on shared state, so one connection serves every area.
class SharedSettings : public QObject
{
public:
    SharedSettings()
        : m_headersDefinition(definition(headersKey)),
          m_buttonsDefinition(definition(buttonsKey)),
          m_headers(std::make_unique<EnvironmentPropertyValue>(m_headersDefinition.get(), versionedStore)),
          m_buttons(std::make_unique<EnvironmentPropertyValue>(m_buttonsDefinition.get(), versionedStore))
    {
        // Without environment settings nothing else announces a change.
        for (EnvironmentPropertyValue *value : {m_headers.get(), m_buttons.get()}) {
            connect(value, &EnvironmentPropertyValue::changed, this, [this](EnvironmentPropertyValue *changed) {
                const QString key = changed->propertyClass()->name();
                for (WindowGroup *group : WindowGroup::windowGroups())
                    group->settingChanged(key);
                if (key == headersKey)
                    updateButtonCommands();
            });
        }
    }

    // The document buttons sit in the headers: while the headers are
    // hidden, choosing one button or several would change nothing a user
    // sees, so both commands say why they wait.
    void updateButtonCommands()
    {
        Actions *table = m_connectedTable.data();
        if (!table)
            return;
        for (const char *name : {"ViewSingleDocumentButton", "ViewMultipleDocumentButtons"})
            setCommandAvailable(table->findCommand(QString::fromLatin1(name)), m_headers->booleanValue(),
                                QStringLiteral("The dock titles that hold the buttons are hidden: show them first "
                                               "(View > Dock Titles)."));
    }

    ~SharedSettings() override
    {
        m_headers.reset();
        m_buttons.reset();
    }

    EnvironmentPropertyValue *headers() const { return m_headers.get(); }
    EnvironmentPropertyValue *buttons() const { return m_buttons.get(); }

    // Connects the commands of the current command table, once per table.
    void connectCommands()
    {
        Actions *table = Actions::current();
        if (!table || table == m_connectedTable)
            return;
        m_connectedTable = table;
        connectCommand(table, "ViewToggleDockTitles", [this] { m_headers->setValue(!m_headers->booleanValue()); });
        connectCommand(table, "ViewShowDockToolbars", [] { setDockToolbars(true); });
        connectCommand(table, "ViewHideDockToolbars", [] { setDockToolbars(false); });
        connectCommand(table, "ViewSingleDocumentButton", [this] { m_buttons->setValue(false); });
        connectCommand(table, "ViewMultipleDocumentButtons", [this] { m_buttons->setValue(true); });
        updateButtonCommands();
    }

private:
    static std::unique_ptr<PropertyClass> definition(const QString &key)
    {
        auto made = std::make_unique<PropertyClass>(key, PropertyClass::Boolean, 0);
        if (made->defaultValue().isEmpty())
            made->setDefaultValue(QStringLiteral("Yes"));
        return made;
    }

    template<typename Function>
    void connectCommand(Actions *table, const char *name, Function function)
    {
        if (auto *command = qobject_cast<StudioAction *>(table->findCommand(QString::fromLatin1(name))))
            connect(command, &StudioAction::activated, this, function);
    }

    std::unique_ptr<PropertyClass> m_headersDefinition;
    std::unique_ptr<PropertyClass> m_buttonsDefinition;
    std::unique_ptr<EnvironmentPropertyValue> m_headers;
    std::unique_ptr<EnvironmentPropertyValue> m_buttons;
    QPointer<Actions> m_connectedTable;
};

struct Registry
{
    QList<WindowGroup *> groups;
    QMap<QString, WindowGroup *> byName;
    std::unique_ptr<SharedSettings> settings;
};

Registry &registry()
{
    static Registry shared;
    return shared;
}

SharedSettings &settings()
{
    Registry &shared = registry();
    if (!shared.settings)
        shared.settings = std::make_unique<SharedSettings>();
    return *shared.settings;
}

// Every dock window of the main window (of the application without one)
// that has a tool bar.
void setDockToolbars(bool shown)
{
    QWidget *mainWindow = guiHost()->mainWindow();
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *dock = qobject_cast<StudioDockWindow *>(widget);
        if (!dock || !dock->hasToolBar())
            continue;
        if (mainWindow && !mainWindow->isAncestorOf(dock))
            continue;
        if (shown)
            dock->showToolbar();
        else
            dock->hideToolbar();
    }
}

// Values outside the table count as "show": a stored state is never trusted
// to close or focus anything.
int knownState(int state)
{
    return state >= PageHidden && state <= PageActiveWithFocus ? state : PageShown;
}

} // namespace windowgroup

WindowGroup::WindowGroup(QWidget *parent, const char *name, const QString &title, Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(false);
    setWindowTitle(title);

    windowgroup::Registry &shared = windowgroup::registry();
    shared.byName.insert(objectName(), this);
    shared.groups.append(this);

    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    // Mouse events the page buttons leave and those on the header reach the
    // drag handling here.
    installEventFilter(this);

    windowgroup::SharedSettings &settings = windowgroup::settings();
    settings.connectCommands();
    m_multipleButtons = settings.buttons()->booleanValue() ? 1 : 0;
    if (environmentSettings) {
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, [this](const QString &key) {
            // Another value object of the key (the options dialog) wrote the
            // store: read it again.
            windowgroup::SharedSettings &shared = windowgroup::settings();
            if (key == windowgroup::headersKey) {
                shared.headers()->invalidate();
                shared.updateButtonCommands();
            }
            else if (key == windowgroup::buttonsKey)
                shared.buttons()->invalidate();
            settingChanged(key);
        });
    }
    buildHeader();
}

void WindowGroup::buildHeader()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("DockHeading"));
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setSpacing(0);
    m_contextStripStack = new QStackedWidget(this);
    m_contextStripStack->hide();
    m_pageStack = new StudioWidgetStack(this);
    layout->addWidget(m_header, 0, Qt::AlignTop);
    layout->addWidget(m_contextStripStack, 0, Qt::AlignTop);
    layout->addWidget(m_pageStack, 100);

    m_windowMenu = new StudioPopupMenu(this);
    // Its entries are the IDE's commands: the menu hides their key texts,
    // the commands keep their keys.
    m_windowMenu->setKeepShortcuts(false);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &WindowGroup::windowMenuAboutToShow);
    connect(m_windowMenu, &QMenu::triggered, this,
            [this](QAction *action) { windowMenuActivated(QTx::menuItemId(action)); });
    m_allFilesMenu = new StudioPopupMenu(this);
    connect(m_allFilesMenu, &QMenu::aboutToShow, this, &WindowGroup::allFilesMenuAboutToShow);

    m_titleButton = new StudioToolButton(StudioLinearGradient(windowgroup::titleNormalFill),
                                         StudioLinearGradient(windowgroup::titleOtherFill),
                                         QStringLiteral("Empty Dock"), m_header);
    m_tabLayout = new FlowLayout;
    m_headerStrip = new WidgetStrip(m_header);
    m_headerStrip->outerLayout()->setContentsMargins(1, 1, 1, 1);
    m_dropdownButton = new StudioToolButton(m_header);
    m_dropdownButton->setIcon(*dropdownIcon());
    m_dropdownButton->setAutoRaise(true);
    m_dropdownButton->hide();
    for (StudioToolButton *button : {m_titleButton, m_dropdownButton}) {
        button->setMenu(m_allFilesMenu);
        button->setPopupMode(QToolButton::InstantPopup);
    }

    m_closeButton = new StudioToolButton(m_header, "close-no-background");
    m_closeButton->setText(QStringLiteral("Close"));
    m_closeButton->setToolTip(QStringLiteral("Close"));
    m_closeButton->setIcon(*fileCloseIcon());
    m_closeButton->setAutoRaise(true);
    connect(m_closeButton, &QToolButton::clicked, this, &WindowGroup::closeActive);
    auto *closeMenu = new StudioPopupMenu(m_closeButton);
    closeMenu->addAction(QStringLiteral("Close &All"), this, &WindowGroup::closeAllWindows);
    // Held down, the button offers its menu; clicked, it closes.
    m_closeButton->setMenu(closeMenu);
    m_closeButton->setPopupMode(QToolButton::DelayedPopup);

    m_headerLayout->addWidget(m_titleButton);
    m_headerLayout->addLayout(m_tabLayout, 100);
    m_headerLayout->addWidget(m_headerStrip);
    m_headerLayout->addWidget(m_dropdownButton);
    m_headerLayout->addSpacing(2);
    m_headerLayout->addWidget(new WidgetStripSeparator(m_header));
    m_headerLayout->addWidget(m_closeButton);
    m_headerLayout->addSpacing(2);

    m_header->setVisible(windowgroup::settings().headers()->booleanValue());
    m_pageStack->setText(QStringLiteral("Dock Here"));
    m_pageStack->installEventFilter(this);
    connect(m_pageStack, &StudioWidgetStack::aboutToShow, this, &WindowGroup::widgetRaised);
}

WindowGroup::~WindowGroup()
{
    windowgroup::Registry &shared = windowgroup::registry();
    shared.groups.removeAll(this);
    // Only this area's own entry: a later area of the same name owns the
    // name now.
    for (auto it = shared.byName.begin(); it != shared.byName.end();) {
        if (it.value() == this)
            it = shared.byName.erase(it);
        else
            ++it;
    }
    if (shared.groups.isEmpty())
        shared.settings.reset();

    // The pages go with the children, after this part of the object: nothing
    // they do then may reach it.
    removeEventFilter(this);
    m_pageStack->removeEventFilter(this);
    disconnect(m_pageStack, nullptr, this, nullptr);
    for (QWidget *page : std::as_const(m_pages)) {
        if (QWidget *alive = m_guards.value(page))
            alive->removeEventFilter(this);
    }
    for (QToolButton *button : std::as_const(m_buttons))
        disconnect(button, nullptr, this, nullptr);
}

const QList<WindowGroup *> &WindowGroup::windowGroups()
{
    return windowgroup::registry().groups;
}

WindowGroup *WindowGroup::groupByName(const QString &name)
{
    return windowgroup::registry().byName.value(name);
}

bool WindowGroup::isPage(QWidget *w)
{
    QWidget *stack = w ? w->parentWidget() : nullptr;
    return qobject_cast<StudioWidgetStack *>(stack) && qobject_cast<WindowGroup *>(stack->parentWidget());
}

WindowGroup *WindowGroup::groupOf(QWidget *w)
{
    for (QWidget *ancestor = w ? w->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *group = qobject_cast<WindowGroup *>(ancestor))
            return group;
    }
    return nullptr;
}

QString WindowGroup::shortTitle(QWidget *w)
{
    if (!w)
        return QString();
    // A window's page caption names what it shows (a help page's title).
    const auto *dock = qobject_cast<const StudioDockWindow *>(w);
    const QString title = dock && !dock->pageCaption().isEmpty() ? dock->pageCaption() : w->windowTitle();
    if (title.size() > windowgroup::shortTitleLimit)
        return title.left(windowgroup::shortTitleKept) + QStringLiteral("...");
    return title;
}

QWidget *WindowGroup::activeWidget() const
{
    return m_pageStack->visibleWidget();
}

void WindowGroup::addWidget(QWidget *w, int state)
{
    // The area itself or a widget that holds it would become its own
    // ancestor: Qt does not refuse such a cycle.
    if (!w || w == this || w->isAncestorOf(this))
        return;
    WindowGroup *holder = groupOf(w);
    if (holder == this) {
        setPageState(w, state);
        return;
    }
    if (holder)
        holder->takeOut(w, true);

    w->hide();
    const QSize size = w->size();
    w->setParent(m_pageStack, w->windowFlags() & ~Qt::WindowType_Mask);
    w->move(0, 0);
    w->resize(size);
    w->installEventFilter(this);
    m_guards.insert(w, w);
    m_pages.removeAll(w);
    m_pages.append(w);
    if (dynamic_cast<Edit *>(w) && !m_editors.contains(w))
        m_editors.append(w);

    applyHeaderButtonVisibility();
    setPageState(w, state);
    recordSite(w);
}

void WindowGroup::setPageState(QWidget *w, int state)
{
    if (!w)
        return;
    if (!m_pages.contains(w)) {
        m_pageStack->raiseWidget(w);
        return;
    }
    state = windowgroup::knownState(state);
    recordState(w, state);
    if (state == PageHidden) {
        m_openWindows.removeAll(w);
        m_activationOrder.removeAll(w);
        dropButton(w);
        if (!m_activationOrder.isEmpty()) {
            setPageState(m_activationOrder.first(), PageActive);
            return;
        }
        // Hides the raised page unless it has already left the stack (a
        // destroyed page is never touched).
        m_pageStack->raiseWidget(nullptr);
    } else {
        if (m_openWindows.isEmpty())
            state = PageActive;
        if (!m_openWindows.contains(w))
            openPage(w, state);
        if (state >= PageActive)
            raisePage(w, state);
    }
    refresh();
}

void WindowGroup::openPage(QWidget *w, int state)
{
    m_openWindows.append(w);
    if (state >= PageActive) {
        m_activationOrder.removeAll(w);
        m_activationOrder.prepend(w);
    } else if (!m_activationOrder.contains(w)) {
        m_activationOrder.append(w);
    }
    if (!isEditor(w))
        makePageButton(w);
    else if (m_multipleButtons == 1)
        makeEditorButton(w);
}

void WindowGroup::makePageButton(QWidget *w)
{
    auto *button = new WindowGroupButton(w, m_headerStrip);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setText(w->windowTitle());
    button->setToolTip(w->windowTitle());
    button->setBackgroundRole(QPalette::Window);
    if (!w->windowIcon().isNull())
        button->setIcon(w->windowIcon());
    m_buttons.insert(w, button);
    m_headerStrip->rowLayout()->addWidget(button);
    connect(button, &QToolButton::toggled, this, &WindowGroup::buttonToggled);
    button->show();
    if (auto *dock = qobject_cast<StudioDockWindow *>(w)) {
        connect(dock, &StudioDockWindow::pageCaptionChanged, button, [this, dock] {
            if (dock == activeWidget())
                m_titleButton->setText(shortTitle(dock));
        });
    }
}

void WindowGroup::makeEditorButton(QWidget *w)
{
    auto *button = new WindowGroupButton(w, m_header, "tool-no-background");
    button->setAutoRaise(true);
    button->setGradients(StudioLinearGradient(windowgroup::titleNormalFill),
                         StudioLinearGradient(windowgroup::titleOtherFill), w->windowTitle());
    m_tabLayout->addWidget(button);
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this, &WindowGroup::buttonToggled);
    if (Edit *edit = dynamic_cast<Edit *>(w))
        button->setToolTip(edit->path().toString());
    m_buttons.insert(w, button);
    button->show();
}

// A button may be handling the event that closes its page: it goes through
// the event loop, and during a drag only when the drag ends.
void WindowGroup::dropButton(QWidget *w)
{
    QToolButton *button = m_buttons.take(w);
    if (!button)
        return;
    disconnect(button, nullptr, this, nullptr);
    if (DockDrag::isDragging()) {
        DockDrag::deferDeletion(button);
    } else {
        button->hide();
        button->deleteLater();
    }
}

void WindowGroup::raisePage(QWidget *w, int state)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(it.key() == w);
        if (it.key() == w)
            m_titleButton->setText(w->windowTitle());
    }
    recordRaised(w);
    w->show();
    m_pageStack->raiseWidget(w);
    updateTitle(w);
    applyHeaderButtonVisibility();
    if (state == PageActiveWithFocus)
        w->setFocus(Qt::OtherFocusReason);
}

void WindowGroup::showWidget(QWidget *w, bool focus)
{
    setPageState(w, focus ? PageActiveWithFocus : PageActive);
}

void WindowGroup::showWidget(QWidget *w)
{
    setPageState(w, PageActive);
}

void WindowGroup::hideWidget(QWidget *w)
{
    setPageState(w, PageHidden);
}

void WindowGroup::removeWidget(QWidget *w)
{
    if (w)
        takeOut(w, m_guards.value(w) != nullptr || !m_pages.contains(w));
}

// Also the end of a page that is destroyed (`alive` false): its pointer is
// then only compared and removed, never followed.
void WindowGroup::takeOut(QWidget *w, bool alive)
{
    setPageState(w, PageHidden);
    forgetPage(w, alive);
    QMetaObject::invokeMethod(this, "updateTitleButtons", Qt::QueuedConnection);
}

void WindowGroup::forgetPage(QWidget *w, bool alive)
{
    m_pages.removeAll(w);
    m_editors.removeAll(w);
    m_activationOrder.removeAll(w);
    m_openWindows.removeAll(w);
    if (alive)
        w->removeEventFilter(this);
    m_guards.remove(w);
}

void WindowGroup::widgetRaised(QWidget *w)
{
    // The stack also raises a child of its own accord (when the raised one
    // leaves); only open pages take part in the order.
    if (!w || !m_openWindows.contains(w))
        return;
    m_activationOrder.removeAll(w);
    m_activationOrder.prepend(w);
    w->setFocus(Qt::OtherFocusReason);
}

void WindowGroup::buttonToggled(bool on)
{
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button)
        return;
    if (!on) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
        return;
    }
    const QList<QWidget *> pages = m_buttons.keys(button);
    for (QWidget *page : pages)
        setPageState(page, PageActive);
}

void WindowGroup::updateTitleButtons()
{
    applyHeaderButtonVisibility();
}

void WindowGroup::applyHeaderButtonVisibility()
{
    if (m_multipleButtons == 1) {
        m_dropdownButton->setVisible(m_editors.size() > 1);
        // The editors have their tabs; a page of another kind shown among
        // them is named by the title (a help page's caption, not the tab of
        // the editor it covers).
        QWidget *active = activeWidget();
        m_titleButton->setVisible(m_editors.isEmpty() || (active && !isEditor(active)));
    } else {
        m_titleButton->show();
        m_dropdownButton->hide();
    }
    updateTitle(nullptr);
}

void WindowGroup::updateTitle(QWidget *w)
{
    StudioToolButton *target = m_titleButton;
    if (m_multipleButtons == 1) {
        QToolButton *button = w ? m_buttons.value(w) : nullptr;
        target = qobject_cast<StudioToolButton *>(button);
        if (!target)
            return;
    } else {
        w = activeWidget();
        if (!w) {
            m_titleButton->setWindowTitle(QStringLiteral("No windows"));
            return;
        }
    }
    Edit *edit = isEditor(w) ? dynamic_cast<Edit *>(w) : nullptr;
    if (!edit) {
        m_titleButton->setGradients(StudioLinearGradient(windowgroup::titleNormalFill),
                                    StudioLinearGradient(windowgroup::titleOtherFill));
        m_titleButton->setText(shortTitle(w));
        m_titleButton->setToolTip(QString());
        return;
    }
    if (edit->isModified()) {
        target->setNormalGradient(StudioLinearGradient(windowgroup::modifiedNormalFill));
        target->setHoverGradient(StudioLinearGradient(windowgroup::modifiedOtherFill));
        target->setCheckedGradient(StudioLinearGradient(windowgroup::modifiedOtherFill));
    } else {
        const QPalette &colours = palette();
        target->setNormalGradient(
            StudioLinearGradient(colours.color(QPalette::Window), colours.color(QPalette::WindowText)));
        target->setHoverGradient(StudioLinearGradient(windowgroup::unmodifiedHoverFill));
        target->setCheckedGradient(StudioLinearGradient(windowgroup::unmodifiedCheckedFill));
    }
    target->setText(w->windowTitle());
    target->setToolTip(edit->path().toString());
}

void WindowGroup::refresh()
{
    if (m_openWindows.isEmpty()) {
        if (m_hideWhenEmpty)
            hide();
        m_titleButton->setText(QStringLiteral("Empty Dock"));
    } else {
        // A floating frame shows itself; so does a top-level window.
        for (QWidget *widget = this; widget && !widget->isWindow() && !widget->inherits("HUD");
             widget = widget->parentWidget())
            widget->show();
    }
    m_header->setVisible(windowgroup::settings().headers()->booleanValue());
    updateContextStrip();
}

// An editor runs its own close handling; any other page is hidden.
void WindowGroup::closePage(QWidget *w)
{
    if (isEditor(w))
        w->close();
    else
        setPageState(w, PageHidden);
}

void WindowGroup::closeActive()
{
    if (QWidget *raised = activeWidget())
        closePage(raised);
}

void WindowGroup::closeAllWindows()
{
    // An editor may be destroyed by its close, and with it other pages.
    QList<QPointer<QWidget>> open;
    for (QWidget *page : std::as_const(m_openWindows))
        open.append(page);
    for (const QPointer<QWidget> &page : open) {
        if (page)
            closePage(page);
    }
}

void WindowGroup::toggleDockTitles()
{
    EnvironmentPropertyValue *headers = windowgroup::settings().headers();
    headers->setValue(!headers->booleanValue());
}

void WindowGroup::singleDocumentButton()
{
    windowgroup::settings().buttons()->setValue(false);
}

void WindowGroup::multipleDocumentButtons()
{
    windowgroup::settings().buttons()->setValue(true);
}

void WindowGroup::showDockToolbars()
{
    windowgroup::setDockToolbars(true);
}

void WindowGroup::hideDockToolbars()
{
    windowgroup::setDockToolbars(false);
}

void WindowGroup::settingChanged(const QString &key)
{
    if (key == windowgroup::headersKey)
        refresh();
    else if (key == windowgroup::buttonsKey)
        applyButtonsSetting();
    else if (key == QLatin1String(WindowGroup::editorStripSetting))
        updateContextStrip();
}

void WindowGroup::applyButtonsSetting()
{
    const int multiple = windowgroup::settings().buttons()->booleanValue() ? 1 : 0;
    if (multiple == m_multipleButtons)
        return;
    m_multipleButtons = multiple;
    if (multiple == 1) {
        // Only open editors have buttons: a closed one stays without.
        for (QWidget *editor : std::as_const(m_editors)) {
            if (!m_openWindows.contains(editor) || m_buttons.contains(editor))
                continue;
            makeEditorButton(editor);
            updateTitle(editor);
        }
        if (QWidget *raised = activeWidget())
            setPageState(raised, PageActive);
    } else {
        for (QWidget *editor : std::as_const(m_editors))
            delete m_buttons.take(editor);
    }
    applyHeaderButtonVisibility();
}

QWidget *WindowGroup::pageAt(QObject *child) const
{
    for (QWidget *page : m_pages) {
        if (static_cast<QObject *>(page) == child)
            return page;
    }
    return nullptr;
}

bool WindowGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (filterOwnEvent(event))
            return true;
        return StudioFrame::eventFilter(watched, event);
    }
    if (watched == m_pageStack) {
        if (event->type() == QEvent::ChildRemoved) {
            // The child may be half destroyed: its guard tells.
            if (QWidget *page = pageAt(static_cast<QChildEvent *>(event)->child()))
                takeOut(page, m_guards.value(page) != nullptr);
        }
        return StudioFrame::eventFilter(watched, event);
    }
    if (event->type() == QEvent::WindowTitleChange) {
        QWidget *page = pageAt(watched);
        QToolButton *button = page ? m_buttons.value(page) : nullptr;
        if (button && !isEditor(page)) {
            button->setText(page->windowTitle());
            button->setToolTip(page->windowTitle());
            if (page == activeWidget()) {
                m_titleButton->setText(shortTitle(page));
                m_titleButton->setToolTip(QString());
            }
        } else if (auto *tab = qobject_cast<StudioToolButton *>(button)) {
            tab->setText(page->windowTitle());
            if (Edit *edit = dynamic_cast<Edit *>(page))
                tab->setToolTip(edit->path().toString());
        }
    }
    return StudioFrame::eventFilter(watched, event);
}
