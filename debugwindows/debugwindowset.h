#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class SessionObject;
struct DebugWindowName;

// The one maker of the debug windows. It makes, in the order of the window
// names table (debugwindows/model/debugwindownames.h), every window whose
// maker is registered, with the table's title and window name (also its
// object name), registers the windows that keep session state with the
// session file under their window names, and keeps the references other
// windows and the main window use (the Breakpoints, Call Stack and
// Disassembly windows, the current Watch window, the active Memory window).
// The references are guarded: they answer null once their window is gone.
// The main window makes the set through its registry of later objects.
class DebugWindowSet : public QObject
{
    Q_OBJECT

public:
    // Makes one window: a widget with `parent` (the main window), the title
    // and the window name given.
    using Maker = std::function<QWidget *(QWidget *parent, const QString &title, const char *windowName)>;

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

    // The window of a window name; null when none was made or it is gone.
    QWidget *window(const QString &windowName) const;
    // The windows made, in the order they were made, while they live.
    QList<QWidget *> windows() const;

    QWidget *breakpointWindow() const { return window(QStringLiteral("BreakpointWindow")); }
    QWidget *callStackWindow() const { return window(QStringLiteral("CallStackWindow")); }
    QWidget *disassemblyWindow() const { return window(QStringLiteral("DisassemblyWindow")); }
    // The Watch window that commands of other windows act on.
    QWidget *currentWatchWindow() const { return m_currentWatchWindow; }
    void setCurrentWatchWindow(QWidget *window) { m_currentWatchWindow = window; }
    // The Memory window that commands of other windows act on.
    QWidget *activeMemoryWindow() const { return m_activeMemoryWindow; }
    void setActiveMemoryWindow(QWidget *window) { m_activeMemoryWindow = window; }

private:
    struct MadeWindow
    {
        QString windowName;
        QPointer<QWidget> widget;
        // The same object, for telling which window a destroyed() came from
        // (the guarded pointer is already null then).
        QObject *object = nullptr;
        SessionObject *session = nullptr;
    };

    void makeWindow(QWidget *mainWindow, const DebugWindowName &name, const Maker &maker);
    void forgetWindow(QObject *widget);

    QList<MadeWindow> m_windows;
    QPointer<QWidget> m_currentWatchWindow;
    QPointer<QWidget> m_activeMemoryWindow;
};
