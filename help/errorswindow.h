#pragma once

// The Errors window: a dock window over a history list of its own (which it
// owns) holding diagnostics, Bookmark records with a severity, listed with
// the columns "Title", "File" and "Project" in the order they were made.
// Records without a severity are not kept. Docked at the bottom.

#include "mainwindow/framework/docking/studiodockwindow.h"
#include "support/bookmark.h"

#include <memory>

class HistoryManager;
class StudioListView;
class QTreeWidgetItem;

class ErrorsWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    ErrorsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                 const char *objectName = "ErrorsWindow", Qt::WindowFlags flags = {});
    ~ErrorsWindow() override;

    QString defaultDockSite() const { return QStringLiteral("DockBottom"); }
    QString dockSite(const QString &perspective) const override;

    HistoryManager *manager() const { return m_manager.get(); }
    StudioListView *listView() const { return m_list; }

Q_SIGNALS:
    // A row was opened (double click or Return).
    void locateBookmark(const Bookmark &bookmark);

public Q_SLOTS:
    // Keeps a copy of a record whose severity is 1 or more (while the list
    // records) and fills the list again; nothing for other records.
    void recordDiagnostic(const Bookmark &bookmark);
    // Empties the list and the records; the manager reports the change.
    void clearHistory();
    // Fills the list from the records, by creation serial number.
    void populate();

private:
    void openRow(QTreeWidgetItem *row);

    // Declared first: the list's rows point into nothing of it, but the
    // window's connections to it go before it does.
    std::unique_ptr<HistoryManager> m_manager;
    StudioListView *m_list = nullptr;
    QList<Bookmark> m_shown;
};
