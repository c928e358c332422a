#pragma once

// The Errors window: a History window over a history list of its own
// (which it owns) holding diagnostics, Bookmark records with a severity,
// listed with the columns "Title", "File" and "Project" in the order they
// were made; a click on the first header groups them by severity, file or
// project in turn. Records without a severity are not kept. Docked at the
// bottom. A list holds at most HistoryListView::rowLimit rows: past that a
// line above it says how many of the records it shows and that the Output
// lists them all.

#include "help/historylistview.h"
#include "help/historywindow.h"

#include <QTimer>

class BuildLogModel;
class QLabel;

class ErrorsWindow : public HistoryWindow
{
    Q_OBJECT

public:
    ErrorsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                 const char *objectName = "ErrorsWindow", Qt::WindowFlags flags = {});

    QString defaultDockSite() const override { return QStringLiteral("DockBottom"); }

    // Keeps the log's diagnostics as they come, while their steps still
    // run, each as one record (the same again when it joins the log's
    // navigation list), and empties when the log is cleared.
    void followBuildLog(BuildLogModel *log);

    // The line that says how many records the list leaves out; empty while
    // it shows them all.
    QString cutNotice() const;

public Q_SLOTS:
    // Fills the list again from the records.
    void populate();

private:
    void updateCutNotice();

    QLabel *m_cutNotice = nullptr;
    // The notice follows the records once an event-loop turn (a build
    // reports them in bursts).
    QTimer m_noticeUpdate;
};
