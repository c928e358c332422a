#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/variablewindow.h"
#include "framework/documents/sessionobject.h"

#include <QPointer>

class QTimer;
class StudioComboBox;
class VariableViewItem;

// One of the four Watch windows: expressions typed into the blank last row
// or added from the code editor, evaluated again at every stop (and on a
// period chosen in the tool bar while the target runs), kept in the
// session file, and moved or dropped when lines are inserted into or
// deleted from the file they were added in.
class WatchWindow : public DefaultSitedDockWindow<WatchWindow, VariableWindow>, public SessionObject
{
    Q_OBJECT

public:
    WatchWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~WatchWindow() override;

    // The Watch window that the editor's watch commands act on: the one
    // updated last, or the one the session marked active; null when none.
    static WatchWindow *currentWatchWindow();
    static void setCurrentWatchWindow(WatchWindow *window);

    // The periods of the update entries, in milliseconds (0: never).
    static int updatePeriod(int index);


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void setUpToolBar() override;

    // Watches `expression` under `name`, evaluated at the file and line
    // (from 1); an expression already watched there is only selected.
    void addWatch(const Path &file, int line, const QString &name, const QString &expression);
    void addWatch(const QString &expression) { addWatch(Path(), 0, expression, expression); }
    // Deletes the watches of the expression.
    void removeWatch(const QString &expression);
    // Deletes every watch, leaving the blank row.
    void clearWatches();

    QTimer *updateTimer() const { return m_updateTimer; }
    StudioComboBox *updateCombo() const { return m_updateCombo; }

    // Before a session file is read (also one that cannot be): no watches.
    void resetSessionState() override { clearWatches(); }
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public Q_SLOTS:
    void comboActivated(int index);
    void timerUpdate();
    void renamedItem(VariableViewItem *item, int column, const QString &text);
    void clickedItem(QTreeWidgetItem *item, int column);
    // Lines were inserted (`delta` above 0) or deleted at `line` of the file.
    void editorLinesChanged(const Path &file, int line, int delta);

private:
    void startTimer(int index);
    // The combo shows the entry of the text; an unknown text renames the
    // entry shown.
    void setComboText(const QString &text);
    void applyName(VariableViewItem *item, const QString &value);
    QList<VariableViewItem *> watchRows() const;

    QTimer *m_updateTimer = nullptr;
    StudioComboBox *m_updateCombo = nullptr;
    VariableViewItem *m_pendingItem = nullptr;
    QString m_clickedText;
};
