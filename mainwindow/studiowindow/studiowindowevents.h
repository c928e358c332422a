#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CodeEdit;
class Edit;
class OutsideWaits;
class QAction;
class QKeyEvent;
class StudioWindow;
class StudioWindowEvents;

// Window operations of the event handling that a product layer overrides
// (a base of StudioWindow). The bodies go to the window's event handling.
class StudioWindowEventOperations
{
public:
    // The event handling goes first: no event may reach a window that is
    // partly destroyed.
    virtual ~StudioWindowEventOperations();

    // The debugged program stopped: "Debug" perspective when not debugging
    // yet, state 3, and the window brought back when the user wants it.
    virtual void targetStopped();
    // Empties the system clipboard (EditClearClipboard).
    virtual void clearClipboard();
    // FileExit: closes the window; while building, asks the build to stop
    // and tries again once the event loop turns.
    virtual void exit();
    // Closes the loaded solution before `operation` ("Exit" when the window
    // closes); false when it refused or the user cancelled. Without a
    // solution layer there is nothing to close.
    virtual bool tryCloseSolution(const QString &operation);
    // Whether Control / Meta is held, as the event filter saw the keys.
    bool isControlKeyDown() const;
    bool isMetaKeyDown() const;
    // The slots, the clock and the focus tracking of the window.
    StudioWindowEvents *windowEvents() const { return m_events; }

protected:
    void installWindowEvents(StudioWindow *window);

private:
    StudioWindowEvents *m_events = nullptr;
};

// The main window's event handling: the application-wide event filter
// (focus tracking of editors, for the waypoint window too, the status-bar
// message, the data tip closed by clicks, window moves and Escape, Escape
// for the floating pop-ups, modifier keys, the numeric keypad, window
// activation and state)
// and the window's own events (moves and resizes keep the normal geometry,
// showing, closing, keys, the 333 ms status clock), with the window's slots
// for Escape, the clipboard, exiting, full screen and the keyboard map.
class StudioWindowEvents : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileDialogInitialDirectory READ fileDialogInitialDirectory WRITE setFileDialogInitialDirectory)
    Q_PROPERTY(QString fileDialogDefaultFilter READ fileDialogDefaultFilter WRITE setFileDialogDefaultFilter)
public:
    static constexpr int clockPeriodMs = 333;
    static constexpr int updateDelayMs = 200;

    explicit StudioWindowEvents(StudioWindow *window);
    ~StudioWindowEvents() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool controlHeld() const { return m_controlHeld; }
    bool metaHeld() const { return m_metaHeld; }
    // True while the modifier of the EditorNext shortcut is held.
    bool editorCycling() const { return m_editorCycling; }
    // The code editor that had the focus last; null when it went.
    CodeEdit *lastFocusedCodeEdit() const;
    // Editors in the order they last had the focus, most recent first.
    QList<Edit *> recentlyFocused() const;
    // An editor is going: forgotten, and when it was the last focused code
    // editor, currentCodeEditChanged(nullptr) is emitted. The window's
    // commands are refreshed soon after, as after a focus change.
    void editorGone(QObject *editor);
    // Set once the window agreed to close.
    bool isClosing() const { return m_closing; }

    // The clock's time source (the tests set a fixed time); null: the
    // system clock. Ticks the clock at once.
    void setClock(std::function<QDateTime()> clock);
    void tickClock();
    QAction *fullScreenMenuItem() const { return m_fullScreenItem; }

    QString fileDialogInitialDirectory() const;
    void setFileDialogInitialDirectory(const QString &directory);
    QString fileDialogDefaultFilter() const;
    void setFileDialogDefaultFilter(const QString &filter);

    // The window's commands are refreshed after a short delay (restarted
    // by every call, so that a burst of changes makes one refresh): after
    // a focus change, and whenever something they depend on changes
    // outside the window's own commands (a language server goes down).
    void refreshSoon();

    // The bodies of the window's overridable operations.
    void stopTarget();
    void exitWindow();

public Q_SLOTS:
    void doubleEsc();
    void clearClipboard();
    void exit();
    void targetStopped();
    void viewFullScreenToggled(bool on);
    void exitFullScreenMode();
    void keyboardMapClicked();
    void closeActiveMenu();

Q_SIGNALS:
    void currentCodeEditChanged(CodeEdit *editor);
    // After the window was shown.
    void onShow();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool filterInput(QObject *watched, QEvent *event);
    void followFocus(QWidget *widget);
    void followEditorLocation(QWidget *widget);
    bool filterKey(QEvent *event);
    void trackModifierKeys(QKeyEvent *event);
    bool runKeypadCommand(QKeyEvent *event);
    bool windowEvent(QEvent *event);
    bool closeWindow(QEvent *event);
    bool windowKeyPress(QKeyEvent *event);
    void activationChanged();
    void keepNormalGeometry();

    StudioWindow *m_window;
    bool m_controlHeld = false;
    bool m_metaHeld = false;
    bool m_editorCycling = false;
    bool m_closing = false;
    QPointer<CodeEdit> m_lastFocusedCodeEdit;
    const QObject *m_lastFocusedAddress = nullptr; // compared only: the editor may be half gone
    QList<QPointer<QWidget>> m_recentlyFocused;
    int m_clockTimer = 0;
    QDate m_clockDate;
    std::function<QDateTime()> m_clock;
    QAction *m_fullScreenItem = nullptr;
    // Holds the checks of a window coming back while it waits (a child).
    OutsideWaits *m_outsideWaits;
};
