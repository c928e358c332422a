// The command widgets the constructor makes for tool bars and the ribbon:
// popup menus filled when they open, drop-down commands, the find line
// edit, the undo and redo buttons, the combo boxes and the call-frame
// chooser. Widgets the definitions refer to are entered in the object-name
// dictionary (under the name cut at the first ':'), the combo boxes in the
// GUI builder's widget dictionary.

#include "mainwindow/studiowindow/studiowindow.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "support/gui/widgethelpers.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace {

// A null pointer becomes an empty icon, so a button whose image is absent still gets made;
// otherwise the icon is copied and the source keeps its own.
QIcon iconOf(QIcon *icon)
{
    return icon ? *icon : QIcon();
}

QIcon iconOf(QPixmap *image)
{
    return image ? QIcon(*image) : QIcon();
}

// The parent owns the menu. Pass registered as true for a menu that is looked up by name, and
// false for one that the code attaches itself, as it does with UndoMenu and RedoMenu.
StudioPopupMenu *menu(QWidget *parent, const char *name, bool registered)
{
    auto *made = new StudioPopupMenu(parent, name);
    if (registered)
        registerObjectName(made);
    return made;
}

} // namespace

// The order matters: m_commandWidgets is assigned afresh with the first four menus, and everything
// after that, including the three helpers at the end, appends to it. Calling a helper earlier
// would lose its entries from the list.
void StudioWindow::createCommandWidgets()
{
    StudioPopupMenu *openWith = menu(this, "OpenWithMenu", true);
    StudioPopupMenu *searchWith = menu(this, "SearchWithMenu", true);
    searchWith->setTitle(QStringLiteral("On the &Web"));
    StudioPopupMenu *log = menu(this, "LogMenu", true);
    StudioPopupMenu *toolbars = menu(this, "ToolbarMenu", true);
    // These three menus have their slot run before every opening, so a slot must cope with a menu
    // that still holds the entries of the last one.
    connect(openWith, &QMenu::aboutToShow, this, &StudioWindow::openWithMenuAboutToShow);
    connect(log, &QMenu::aboutToShow, this, &StudioWindow::logMenuAboutToShow);
    connect(toolbars, &QMenu::aboutToShow, this, &StudioWindow::toolbarMenuAboutToShow);
    m_commandWidgets = {openWith, searchWith, log, toolbars};

    m_statusBar = new StudioStatusBar(this, "StudioStatusBar");
    setStatusBar(m_statusBar);
    connect(m_statusBar, &StudioStatusBar::contextMenuRequested, this, &StudioWindow::showStatusBarMenu);

    // No parent: the tool bar that places it takes it.
    auto *ribbonToggle = new StudioToolButton(nullptr, "ToggleRibbonButton");
    ribbonToggle->setAutoRaise(true);
    ribbonToggle->setIcon(iconOf(toggleRibbonPixmap()));
    registerObjectName(ribbonToggle);
    connect(ribbonToggle, &QToolButton::clicked, this, &StudioWindow::toggleRibbon);
    // Parentless widgets are also recorded in m_unplacedWidgets, since no QObject parent would
    // delete them before a tool bar takes them.
    m_unplacedWidgets.append(ribbonToggle);
    m_commandWidgets.append(ribbonToggle);
    createDropdowns();
    createUndoRedoButtons();
    createComboBoxes();
}

// Each row becomes a DropdownAction, and the triggered connections afterwards pick actions by
// position: 0 New, 1 Paste, 3 Open, 4 Increase Text Size. Inserting or reordering rows without
// changing those indexes would wire a command to the wrong action.
void StudioWindow::createDropdowns()
{
    struct Row
    {
        const char *name;
        const char *text;
        QIcon icon;
        const char *menuText;
        const char *statusTip;
    };
    const QList<Row> rows{
        {"FileNewFileDropdown", "New", iconOf(fileNewIcon()), "New...", "Creates a new file from a template."},
        {"EditPasteDropdown", "Paste", iconOf(editPasteIcon()), "Paste", "Pastes the clipboard into the document."},
        {"DebugDropdown", "Breakpoints", iconOf(debugBreakpointsIcon()), "Breakpoints",
         "Displays the Breakpoints window."},
        {"FileOpenFileDropdown", "Open", iconOf(fileOpenIcon()), "Open...", "Opens an existing file."},
        {"BrowserTextSizeDropdown", "Increase Text Size", iconOf(editIncreaseTextSizeIcon()), "Increase Text Size",
         "Increases the size of the text in the browser."},
    };
    QList<DropdownAction *> made;
    for (const Row &row : rows) {
        auto *action = new DropdownAction(QLatin1String(row.text), row.icon, QLatin1String(row.menuText),
                                          QKeySequence(), this, nullptr, row.name, false, 0);
        action->setStatusTip(QLatin1String(row.statusTip));
        made.append(action);
        m_commandWidgets.append(action);
    }
    connect(made.at(0), &QAction::triggered, this, &StudioWindow::addNewFileToActiveProject);
    // The leading 1 is what Qt's SLOT() macro puts before a signature, so the string equals
    // SLOT(paste()). As a plain string it is not checked by the compiler, so a misspelling would
    // not stop the build.
    auto *paste = new ProxyAction(this, "1paste()");
    connect(made.at(1), &QAction::triggered, paste, &ProxyAction::activated);
    connect(made.at(3), &QAction::triggered, this, &StudioWindow::fileOpenFileClicked);
    connect(made.at(4), &QAction::triggered, this, &StudioWindow::browseIncreaseTextSize);
    auto *find = new StudioLineEdit(nullptr, "FindLineEdit:flat");
    find->setFixedWidth(200);
    registerObjectName(find);
    m_unplacedWidgets.append(find);
    m_commandWidgets.append(find);
}

// The main part of each button signals a ProxyAction made for undo() or redo(), and the arrow
// opens a separate menu whose slot runs just before it shows. The window drop-downs and the
// project, configuration and perspective menus are made here too.
void StudioWindow::createUndoRedoButtons()
{
    const auto button = [this](const char *name, const QString &text, QIcon *icon, const char *slot) {
        auto *made = new QToolButton(this);
        made->setObjectName(QLatin1String(name));
        made->setPopupMode(QToolButton::MenuButtonPopup);
        made->setAutoRaise(true);
        made->setText(text);
        made->setToolTip(text);
        made->setIcon(iconOf(icon));
        // The button is a child of the window, and Qt shows children along with their parent
        // unless they are hidden explicitly; without this it could appear in the window's top left
        // corner before a tool bar places it.
        made->hide();
        registerObjectName(made);
        auto *proxy = new ProxyAction(this, slot);
        connect(made, &QToolButton::clicked, proxy, &ProxyAction::activated);
        m_commandWidgets.append(made);
        return made;
    };
    QToolButton *undo = button("EditUndoMultiple", QStringLiteral("Undo"), editUndoIcon(), "1undo()");
    QToolButton *redo = button("EditRedoMultiple", QStringLiteral("Redo"), editRedoIcon(), "1redo()");
    auto *windows = new DropdownAction(QStringLiteral("Windows"), iconOf(windowWindowsIcon()),
                                       QStringLiteral("&Windows"), QKeySequence(), this, nullptr,
                                       "WindowListDropdown", false, 0);
    connect(windows, &QAction::triggered, this, &StudioWindow::focusWindowsWindow);
    auto *studioWindows = new DropdownAction(QStringLiteral("Studio Windows"), iconOf(projectExplorerPixmap()),
                                             QStringLiteral("Studio Windows"), QKeySequence(), this, nullptr,
                                             "StudioWindowDropdown", false, 0);
    StudioPopupMenu *activeProject = menu(this, "ActiveProjectMenu", true);
    StudioPopupMenu *configuration = menu(this, "BuildConfigurationMenu", true);
    StudioPopupMenu *perspective = menu(this, "ActivePerspectiveMenu", true);
    // These two are not registered, because they are attached directly to the buttons below.
    // QToolButton::setMenu does not transfer ownership, so the window stays their owner.
    StudioPopupMenu *undoMenu = menu(this, "UndoMenu", false);
    StudioPopupMenu *redoMenu = menu(this, "RedoMenu", false);
    undo->setMenu(undoMenu);
    redo->setMenu(redoMenu);
    m_undoButton = undo;
    m_redoButton = redo;
    connect(activeProject, &QMenu::aboutToShow, this, &StudioWindow::activeProjectMenuAboutToShow);
    connect(configuration, &QMenu::aboutToShow, this, &StudioWindow::activeConfigurationMenuAboutToShow);
    connect(perspective, &QMenu::aboutToShow, this, &StudioWindow::activePerspectiveMenuAboutToShow);
    connect(undoMenu, &QMenu::aboutToShow, this, &StudioWindow::undoMenuAboutToShow);
    connect(redoMenu, &QMenu::aboutToShow, this, &StudioWindow::redoMenuAboutToShow);
    m_commandWidgets << windows << studioWindows << activeProject << configuration << perspective << undoMenu
                     << redoMenu;
    // A disabled tool button reacts on neither its main part nor its arrow, so neither the command
    // nor the menu can be reached through it until it is enabled.
    undo->setEnabled(false);
    redo->setEnabled(false);
}

void StudioWindow::createComboBoxes()
{
    // Shared set-up for the three combo boxes parented to the window. Each has two separate names:
    // the object name, such as build-active-project-combo:flat, and the one it has in the
    // builder's dictionary, here BuildActiveProjectComboBox.
    const auto combo = [this](const char *name, QWidget *parent, const QString &toolTip, const char *builderName) {
        auto *made = new StudioComboBox(false, parent, name);
        // This and the insert policy limit what a user's entry can add; addItem called from code
        // still inserts, duplicates included.
        made->setDuplicatesEnabled(false);
        made->setInsertPolicy(QComboBox::NoInsert);
        made->setFocusPolicy(Qt::NoFocus);
        made->setToolTip(toolTip);
        made->hide();
        GUIBuilder::registerWidget(made, QLatin1String(builderName));
        m_commandWidgets.append(made);
        return made;
    };
    StudioComboBox *project = combo("build-active-project-combo:flat", this,
                                    QStringLiteral("Selects the active project."), "BuildActiveProjectComboBox");
    project->setFixedWidth(150);
    StudioComboBox *configuration =
        combo("build-configuration-combo:flat", this,
              QStringLiteral("Selects the configuration used to build projects."), "BuildConfigurationComboBox");
    // The width is measured in the combo box's own font and rounded up, so 187.2 pixels become 188
    // and the last fraction is not cut off.
    configuration->setFixedWidth(static_cast<int>(std::ceil(charsWidth(QFontMetrics(configuration->font()), 30))));
    configuration->addItem(QStringLiteral("No Configurations"));
    m_configurationCombo = configuration;
    StudioComboBox *perspective = combo("active-perspective-combo::gradient", this,
                                        QStringLiteral("Selects the active perspective."), "ActivePerspectiveComboBox");
    for (const QString &name : perspectives())
        perspective->addItem(iconOf(toggleDocksPixmap()), name);
    m_perspectiveChooser = perspective;
    // textActivated fires for a user's choice and not for changes made by code, so filling the
    // list above does not start a switch. The chosen text is dropped here, as setPerspective is
    // called without arguments.
    connect(perspective, &QComboBox::textActivated, this, [this] { runGuardedCommand(this, [this] { setPerspective(); }); });
    // Made outside the helper: it has no parent, so it needs no hiding to keep it out of the
    // window, and NoFocus is not applied to it.
    auto *search = new StudioComboBox(true, nullptr, "SearchStudioLineEdit:flat");
    search->setMinimumWidth(220);
    GUIBuilder::registerWidget(search, QStringLiteral("SearchStudio"));
    connect(search, &QComboBox::textActivated, this, &StudioWindow::searchStudio);
    m_unplacedWidgets.append(search);
    m_commandWidgets.append(search);
    auto *callFrame = new StudioComboAction(iconOf(functionSymbolPixmap()), this, "DebugCallFrame");
    callFrame->setToolTip(QStringLiteral("Select Active Call Frame"));
    connect(callFrame, &StudioComboAction::activated, this, &StudioWindow::callFrameSelected);
    m_commandWidgets.append(callFrame);
}
