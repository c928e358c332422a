#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QStatusTipEvent;
class QWidget;

// A disabled menu row says why where the user looks: while the pointer
// rests on it, its status tip (the reason setCommandAvailable gave it)
// shows in the window's status bar, as an enabled row's tip does. Qt
// itself shows no status tip for a disabled row. Watches every menu of the
// application; the tips go to `window` (a main window shows them).
class DisabledEntryReasons : public QObject
{
    Q_OBJECT

public:
    explicit DisabledEntryReasons(QWidget *window);
    ~DisabledEntryReasons() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pointer is on the row of the menu (none: off the rows, or out of
    // the menu).
    void pointerAt(QMenu *menu, QAction *entry);
    void showTip(const QString &text);
    // Whether the tip would take the shown reason back while the pointer
    // still rests on its row.
    bool wouldClearReason(const QStatusTipEvent *tip) const;

    QPointer<QWidget> m_window;
    // The row whose reason shows, and its menu, until the pointer leaves it.
    QPointer<QAction> m_shown;
    QPointer<QMenu> m_shownIn;
};
