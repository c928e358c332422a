// Switching perspectives: every docking area, named tool bar, splitter and
// floating frame applies its own arrangement for the new name while the
// display is frozen, so the intermediate arrangements are never painted.

#include "mainwindow/studiowindow/studiowindow.h"

#include "editor/core/codeedit.h"
#include "framework/docking/hud.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "support/gui/waitcursor.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/menus/studiotoolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>

namespace {

// The docks Toggle Docks hid while the window has no "Hide Docks"
// perspective to switch to; the next toggle shows the same ones again.
class HiddenDocks : public QObject
{
public:
    explicit HiddenDocks(QObject *window) : QObject(window) { setObjectName(QStringLiteral("HiddenDocks")); }

    static HiddenDocks &of(StudioWindow *window)
    {
        // The class has no Q_OBJECT macro, so a dynamic_cast over the direct children finds it.
        // The first call creates the object as the window's child, even when the caller only asks
        // isEmpty().
        for (QObject *child : window->children()) {
            if (auto *found = dynamic_cast<HiddenDocks *>(child))
                return *found;
        }
        return *new HiddenDocks(window);
    }

    bool isEmpty() const { return m_docks.isEmpty(); }

    // Hides the docks shown, or shows those hidden here before.
    void toggle()
    {
        // A filled list means an earlier call hid these docks, so this call shows them and empties
        // the list. If no dock was visible then, the list stayed empty and this call tries to hide
        // again.
        if (!m_docks.isEmpty()) {
            for (const QPointer<StudioDockWindow> &dock : std::as_const(m_docks)) {
                if (dock)
                    dock->showDockWindow();
            }
            m_docks.clear();
            return;
        }
        for (QWidget *widget : StudioDockWindow::dockWindowList()) {
            auto *dock = qobject_cast<StudioDockWindow *>(widget);
            if (dock && dock->isVisible()) {
                m_docks.append(dock);
                dock->hideDockWindow();
            }
        }
    }

private:
    QList<QPointer<StudioDockWindow>> m_docks;
};

// Freezes the display and thaws it on every way out, an exception included.
class FrozenDisplay
{
public:
    explicit FrozenDisplay(StudioWindow &window) : m_window(window) { m_window.setDisplayEnabled(false); }
    ~FrozenDisplay() { thaw(); }
    FrozenDisplay(const FrozenDisplay &) = delete;
    FrozenDisplay &operator=(const FrozenDisplay &) = delete;
    void thaw()
    {
        // The flag lets setPerspective thaw early without the destructor enabling the display a
        // second time.
        if (!m_thawed) {
            m_thawed = true;
            m_window.setDisplayEnabled(true);
        }
    }

private:
    StudioWindow &m_window;
    bool m_thawed = false;
};

// Selects the entry with this exact text. Without one, an editable chooser gets the name as its
// edit text, and a fixed one has its current entry renamed. Signals are blocked, so listeners do
// not take this for a user's choice.
void showName(QComboBox *chooser, const QString &name)
{
    if (!chooser)
        return;
    const QSignalBlocker quiet(chooser);
    const int index = chooser->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        chooser->setCurrentIndex(index);
    else if (chooser->isEditable())
        chooser->setEditText(name);
    else if (chooser->currentIndex() >= 0)
        chooser->setItemText(chooser->currentIndex(), name);
}

} // namespace

void StudioWindow::addPerspectiveButton(const QString &name, QAbstractButton *button)
{
    button->setCheckable(true);
    button->setChecked(name == m_perspectiveName);
    m_perspectiveButtons.insert(name, button);
}

void StudioWindow::setPerspective()
{
    if (m_perspectiveChooser)
        setPerspective(m_perspectiveChooser->currentText());
}

void StudioWindow::setPerspective(const QString &name)
{
    const WaitCursor wait;
    // A request made while the display is disabled is dropped, not queued.
    if (name == m_perspectiveName || !m_displayEnabled)
        return;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    FrozenDisplay frozen(*this);
    for (auto it = m_perspectiveButtons.cbegin(); it != m_perspectiveButtons.cend(); ++it) {
        if (it.value())
            it.value()->setChecked(it.key() == name);
    }
    // Sizes are stored under m_perspectiveName, so this must come before the assignment. Going
    // from Standard to Debug, the present sizes are saved as Standard and restoreSplitterSizes
    // then asks for Debug; in the other order Standard's sizes would overwrite Debug's.
    saveSplitterSizes(this);
    m_perspectiveName = name;
    showName(m_perspectiveChooser, name);
    if (m_groups[EditLeft]) {
        WindowGroup::restorePerspective(windowGroups(), name);
        for (StudioToolBar *bar : findChildren<StudioToolBar *>()) {
            if (!bar->windowTitle().isEmpty())
                bar->applyPerspective(name);
        }
    }
    restoreSplitterSizes();
    for (HUD *frame : HUD::huds())
        frame->setPerspective(name);
    // Thawed here and not at the end of the scope, so the Project window's switch and the return
    // of the focus run with the display enabled.
    frozen.thaw();
    if (ProjectWindowInterface *projects = projectWindow())
        projects->setPerspective(name);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void StudioWindow::viewToggleDocks()
{
    // The editor is chosen before the docks change, since hiding or showing them can move the
    // focus that the choice may depend on.
    Edit *editor = qobject_cast<CodeEdit *>(ProxyAction::target());
    if (!editor)
        editor = activeCodeEdit(1);
    if (!editor)
        editor = activeEditor(true);
    const bool hideDocks = m_perspectiveButtons.contains(QStringLiteral("Hide Docks"));
    if (m_perspectiveName != QLatin1String("Hide Docks") && hideDocks)
        setPerspective(QStringLiteral("Hide Docks"));
    else {
        // A busy or debugged target outranks an open project. With an idle project, no "Hide
        // Docks" button and Standard active, shown equals the current name, so the docks are
        // hidden directly. After a switch to another perspective, the filled list still makes the
        // next toggle bring them back first.
        const QString shown = isTargetBusy() || m_state == DebugRunning || m_state == DebugStopped
                                  ? QStringLiteral("Debug")
                              : m_projectSystem ? QStringLiteral("Standard")
                                                : QStringLiteral("Welcome");
        // Already in the perspective the toggle would go back to: the docks
        // themselves go and come back.
        if (shown == m_perspectiveName || !HiddenDocks::of(this).isEmpty())
            HiddenDocks::of(this).toggle();
        else
            setPerspective(shown);
    }
    if (auto *widget = dynamic_cast<QWidget *>(editor))
        focusWindow(widget);
}
