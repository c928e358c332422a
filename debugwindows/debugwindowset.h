#pragma once

#include "framework/documents/sessionobject.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

struct DebugWindowName;

// The one maker of the debug windows. For every window of the window names
// table (debugwindows/model/debugwindownames.h) whose maker is registered it
// makes the window with the table's title and window name (also its object
// name), registers the windows that keep session state with the session
// file under their window names, and keeps the references other windows and
// the main window use (the Breakpoints, Call Stack and Disassembly windows,
// the current Watch window, the active Memory window). The references are
// guarded: they answer null once their window is gone.
//
// A window registered with its dock site is made on first need
// (DeferredDockWindows): its commands exist from the start, and it is made
// when one of them fires, when a perspective shows it, when window() asks
// for it, or, for a window that keeps session state, when a session file
// holds state for it; until then its session element is kept as read and
// written back unchanged. The others are made with the set, in table order.
// The main window makes the set through its registry of later objects.
class DebugWindowSet : public QObject
{
    Q_OBJECT

public:
    // Makes one window: a widget with `parent` (the main window), the title
    // and the window name given.
    using Maker = std::function<QWidget *(QWidget *parent, const QString &title, const char *windowName)>;
    // The dock site of a window of the title in a perspective, as the
    // window's dockSite() gives it.
    using SiteFunction = std::function<QString(const QString &title, const QString &perspective)>;

    // Makes the windows with the main window as their parent, hidden until
    // a show command docks them; the set is a child of `owner` (null: of
    // the main window).
    explicit DebugWindowSet(QWidget *mainWindow, QObject *owner = nullptr);
    ~DebugWindowSet() override;

    // The set of the running IDE; null while there is none.
    static DebugWindowSet *instance();

    // The maker of a window name of the table; later ones replace earlier
    // ones, a null maker removes it. Unknown names are refused (false).
    static bool registerMaker(const QString &windowName, Maker maker);
    // The same for a window made on first need, with its dock site and
    // whether it keeps session state.
    static bool registerMaker(const QString &windowName, Maker maker, SiteFunction site, bool keepsSessionState);
    // The same for a window of the class `Window`: its class's
    // defaultDockSite() gives the site, and it keeps session state when it
    // is a session object.
    template <typename Window>
    static bool registerDockWindow(const QString &windowName, Maker maker)
    {
        return registerMaker(windowName, std::move(maker), &Window::defaultDockSite,
                             std::is_base_of_v<SessionObject, Window>);
    }

    // The window of a window name, made now when it waits for its first
    // need; null when it has no maker or it is gone.
    QWidget *window(const QString &windowName);
    // The window only when it has been made; null otherwise.
    QWidget *madeWindow(const QString &windowName) const;
    // The windows made, in the order they were made, while they live.
    QList<QWidget *> windows() const;

    QWidget *breakpointWindow() { return window(QStringLiteral("BreakpointWindow")); }
    QWidget *callStackWindow() { return window(QStringLiteral("CallStackWindow")); }
    QWidget *disassemblyWindow() { return window(QStringLiteral("DisassemblyWindow")); }
    // The Watch window that commands of other windows act on.
    QWidget *currentWatchWindow() const { return m_currentWatchWindow; }
    void setCurrentWatchWindow(QWidget *window) { m_currentWatchWindow = window; }
    // The Memory window that commands of other windows act on.
    QWidget *activeMemoryWindow() const { return m_activeMemoryWindow; }
    void setActiveMemoryWindow(QWidget *window) { m_activeMemoryWindow = window; }

Q_SIGNALS:
    // A window was made (also one made with the set).
    void windowMade(const QString &windowName, QWidget *window);

private:
    class KeptSessionState;

    struct MadeWindow
    {
        QString windowName;
        QPointer<QWidget> widget;
        // The same object, for telling which window a destroyed() came from
        // (the guarded pointer is already null then).
        QObject *object = nullptr;
        SessionObject *session = nullptr;
    };

    QWidget *makeWindow(const DebugWindowName &name, const Maker &maker);
    void deferWindow(const DebugWindowName &name);
    QWidget *makeDeferredWindow(const DebugWindowName &name);
    void forgetWindow(QObject *widget);

    QWidget *m_mainWindow;
    QList<MadeWindow> m_windows;
    std::map<QString, std::unique_ptr<KeptSessionState>> m_keptStates;
    QPointer<QWidget> m_currentWatchWindow;
    QPointer<QWidget> m_activeMemoryWindow;
};
