#pragma once

#include "build/buildloginterface.h"
#include "console/outputbuildlogview.h"
#include "framework/documents/editortipsources.h"
#include "support/bookmark.h"

#include <QHash>
#include <QPixmap>
#include <QStackedWidget>

#include <memory>


class BuildLogItem;
class BuildLogListView;
class BuildLogModel;
class BuildLogRowBatch;
class DiagnosticTextLogWidget;
class Path;
class QAction;
class QMenu;
class QTreeWidgetItem;
class StudioLinearGradient;

// The build log's window: page 0 the tree of the model's entries (one
// BuildLogItem per entry, made, refreshed and deleted as the model says;
// rows below the top level, and repaints for changed counters, come in
// batches, see BuildLogRowBatch),
// page 1 the tools' output as text (a DiagnosticTextLogWidget fed from the
// model's text lines, with filter buttons and building-thread order). Builds, tools and scripts write into the
// model (model(), or sink() of the interface); the log adds what needs a
// window: selection, the context menu, copying, and stepping through the
// diagnostics with locations corrected for the edits made since.
//
// The Output window drives it as an OutputBuildLogView (pages, clearing,
// stepping, opening and closing the tree).
//
// The main build log (setMainBuildLog) says "errors" where other logs say
// "tags" and offers the main window's build commands in its menu.
class BuildLog : public QStackedWidget,
                 public BuildLogInterface,
                 public BuildMessageSource,
                 public OutputBuildLogView
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)

public:
    explicit BuildLog(QWidget *parent = nullptr, const char *name = nullptr);
    ~BuildLog() override;

    BuildLogModel *model() const { return m_model; }
    BuildLogListView *listViewWidget() const { return m_listView; }
    DiagnosticTextLogWidget *textView() const { return m_textView; }
    // The row of an entry, or null. Rows waiting for their batch are made
    // first.
    BuildLogItem *itemOf(const BuildLogEntry *entry);

    bool isMainBuildLog() const { return m_main; }
    void setMainBuildLog(bool main) { m_main = main; }
    int viewIndex() const { return m_viewIndex; }
    bool isActive() const;

    // ---- BuildLogInterface
    BuildLogSink *sink() override;
    void setActive(bool active) override;
    BuildLogEntry *addSuccess(const QString &text, int flags, const QDateTime &start, int stepCount) override;
    BuildLogEntry *addError(const QString &text, int flags) override;
    BuildLogEntry *addMessage(const QString &text, int flags) override;
    void setCounts(BuildLogEntry *entry, int errors, int warnings, int notes) override;
    void endGroup(const QString &result, const QString &badge) override;
    void selectFirst() override { showFirst(); }
    // Opens the rows down to the first error (and the error's own) once,
    // and makes the error the current row, scrolled into view.
    void showFirstError() override;
    int topLevelCount() const override;
    // Sums over the top-level entries.
    int errorCount() const override;
    int warningCount() const override;
    int noteCount() const override;
    void setDiagnosticParser(int builderNumber, DiagnosticParser *parser) override;
    void setShowsUnparsedOutput(bool on) override;
    StudioListView *listView() override;

    // ---- BuildMessageSource: the margin tip's messages of a line.
    QStringList messagesAt(const Path &file, int line) const override;

    // ---- navigation (buildlognavigation.cpp)
    void locateEntry(int index);
    void activateEntry(BuildLogEntry *entry);
    int findNextOfKind(int kind, int from) const;
    int findPreviousOfKind(int kind, int from) const;
    // The distinct messages of the diagnostics at the line (lines corrected
    // for edits), joined by "\n" into `tip`; false when there are none.
    bool marginTip(const Path &path, int line, QString &tip) const;
    void closeEditorFindBox();
    // The entry's location with its line corrected for edits (line 0,
    // column and extent -1 when it cannot be).
    Bookmark correctedLocation(const BuildLogEntry *entry) const;

    // ---- the context menu (buildlogmenu.cpp)
    // The menu for a press on `item` (null below the last row), not yet
    // shown; the caller owns it. It runs through contextmenurun::run.
    QMenu *contextMenu(QTreeWidgetItem *item);

    // Scrolls to the first row and selects it; the text page to its start.
    void showFirst();
    // The main window's show command lines, show raw error output and show
    // build information commands, for the Output window's tool strip.
    QList<QAction *> toolActions() const;
    // A margin tip as a tool-tip label shows it as typed (a message "a<b>c"
    // stays "a<b>c", never bold).
    static QString marginTipForDisplay(const QString &tip);

public Q_SLOTS:
    void clear() override;
    void terminated(BuildLogEntry *entry) override;
    void setGradient(BuildLogEntry *entry, const StudioLinearGradient &gradient);
    void setPixmap(BuildLogEntry *entry, const QPixmap &pixmap);
    void fileLinesChanged(const Path &path, int line, int delta);
    // On the text page its diagnostics, else the tree's navigation list.
    void locateNext() override;
    void locatePrevious() override;
    void copy();
    void copyAll();
    void showView(int index) override;
    void collapseAll() override;
    void expandAll() override;
    // The Output window's clear command: clear().
    void clearLog() override { clear(); }
    void taskDoubleClicked(QTreeWidgetItem *item);
    void taskContextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int column);
    void taskMouseButtonPressed(int button, QTreeWidgetItem *item, const QPoint &position, int column);

Q_SIGNALS:
    void locateBookmark(const Bookmark &location);
    void message(const QString &text);
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class SlotParser;

    void entryAdded(BuildLogEntry *entry);
    class NewRows;
    // The row of the entry with rows for all its children, not in the view.
    std::unique_ptr<BuildLogItem> makeRows(BuildLogEntry *entry, NewRows &rows);
    // Makes the rows that wait for their batch and repaints the list.
    void catchUp();
    void entryChanged(BuildLogEntry *entry);
    void entryRemoved(BuildLogEntry *entry);
    void forgetRows(QTreeWidgetItem *row);
    void modelSelectionChanged(BuildLogEntry *entry);
    void modelCleared();
    void followEntry(BuildLogItem *row);
    // Opens or closes the row as the user asked.
    void toggle(BuildLogItem *row);
    void reportEnd(bool next);
    // The text page over the model's text lines (buildlogtextpage.cpp).
    void makeTextPage();
    void feedTextPage();
    void dropTextPageLines();
    void clearTextPage();

    BuildLogModel *m_model;
    BuildLogListView *m_listView;
    BuildLogRowBatch *m_batch;
    DiagnosticTextLogWidget *m_textView;
    // The model's text lines (by number of lines written before) that the
    // text page holds: from m_textFirstHeld up to, not including, m_textFed.
    qint64 m_textFirstHeld = 0;
    qint64 m_textFed = 0;
    QHash<const BuildLogEntry *, BuildLogItem *> m_items;
    QHash<int, DiagnosticParser *> m_slotParsers;
    // The entry of the open context menu's "&Locate" item; cleared when the
    // entry goes while the menu is open.
    BuildLogEntry *m_menuEntry = nullptr;
    int m_bindingSlot = -1;
    int m_viewIndex = 0;
    bool m_main = false;
    bool m_syncingSelection = false;
};
