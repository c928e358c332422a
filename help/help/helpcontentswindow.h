#pragma once

// The dock window of the help contents ("&Contents", "HelpContentsWindow"):
// the contents tree or the list of search hits, one shown at a time, and
// the word index it owns. One exists, made by the help system and reached
// through instance(). Its tool bar holds the previous and next topic
// commands and the search field, which searches 500 ms after the last key
// stroke (Return at once). Clicked entries open through the GUI host's
// links; a solution file is opened only after the user agreed.
//
// The installed packages' documentation (helpcontentspackages.cpp): the
// records of the package-files list become three group headings at the end
// of the contents, "Libraries", "CPU Support" and "Board Support", with one
// entry per package, its own help contents and its files by category; the
// list's changes are gathered into one rebuild a second after the last.

#include "help/help/contentslistview.h"
#include "help/help/helpsearch.h"
#include "help/help/helpsystem.h"
#include "help/historymanager.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/spotlightinterface.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class HelpIndexReader;
class HistoryManager;
class QStackedWidget;
class SearchBox;
class StudioAction;

class HelpContentsWindow : public StudioDockWindow, public SpotlightInterface
{
    Q_OBJECT

public:
    HelpContentsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                       const char *objectName);
    ~HelpContentsWindow() override;

    // The one window, or null before it is made and after it went.
    static HelpContentsWindow *instance();

    ContentsListView *contentsView() const { return m_contents; }
    HelpSearchList *searchList() const { return m_searchList; }
    HelpIndexList &indexList() { return *m_index; }
    bool showsSearchList() const;

    // The root entry of an index file and its word records.
    void readIndex(HelpIndexReader &reader, ContentsListViewItem *parent, const QString &directory);
    void clearContents();
    // The entry of the URL's normal form, or null.
    ContentsListViewItem *itemForUrl(const QString &url) const;
    // Whether the URL as given (not normalised) has an entry.
    bool hasItemForUrl(const QString &url) const;
    // The entry and its ancestors, top first, two texts each: title, URL.
    static QStringList itemPath(QTreeWidgetItem *item);

    // The word search of `text`: the hits, best first, or the contents
    // again when the text has no words.
    void doSearch(const QString &text);
    // Adds a record for every entry with a URL whose title holds the text.
    void search(const QString &text, HistoryManager *results);
    void spotlightFind(const QString &text, HistoryManager *results) override { search(text, results); }

    QString dockSite(const QString &perspective) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    SearchBox *searchBox() const { return m_searchBox; }
    // The help system whose reader reads the packages' own index files.
    void setHelpSystem(HelpSystem *system) { m_system = system; }
    // The records of installed packages' documentation files; null: the
    // contents have no package part. Its changes rebuild that part.
    void setPackageFiles(HistoryManager *list);
    HistoryManager *packageFiles() const { return m_packageFiles; }
    // The three group headings while they exist (tests, the dock's state).
    ContentsListViewItem *packageGroup(const QString &title) const;
    // The entry below or above the selected one that has a URL (only
    // opened branches count), or the next or previous search hit.
    QTreeWidgetItem *nextItem() const;
    QTreeWidgetItem *previousItem() const;
    // The selected (else the current) row of the list shown, the one the
    // topic commands step from; null for none.
    QTreeWidgetItem *currentTopic() const;
    // The installation's help home page.
    static QString homeUrl();
    // Selects the entry of the URL (or of its part before '#'), the search
    // field cleared; the entry or null.
    ContentsListViewItem *syncContents(const QString &url);
    // Whether the package timer waits, and the rebuilds so far (tests).
    bool packagesPending() const { return m_packageTimer.isActive(); }
    int packageRebuilds() const { return m_packageRebuilds; }
    // Word searches run so far (tests of the search timer).
    int searchCount() const { return m_searches; }

public Q_SLOTS:
    // Shows the window, searches the keyword and opens the best hit;
    // whether there was one (none for an empty keyword).
    bool showHelpOnKeyword(const QString &keyword);
    // The window's own show command (Help > Contents): its search is the
    // one the user typed last, not the keyword help's word, searched again
    // when the keyword help replaced it.
    void showOwnSearch();
    void focusSearchEdit();
    void find() { focusSearchEdit(); }
    void searchTextChanged();
    void editingFinished();
    void doSearch() { doSearch(searchText()); }
    void resultClicked(QTreeWidgetItem *item);
    void contentsClicked(QTreeWidgetItem *item);
    void contentsDoubleClicked(QTreeWidgetItem *item);
    void nextTopic() { setTopic(nextItem()); }
    void previousTopic() { setTopic(previousItem()); }
    void setTopic(QTreeWidgetItem *item);
    void updateTopicActions();
    void populatePackages();
    void deferredPopulatePackages();

private:
    void buildToolBar();
    QString searchText() const;
    QTreeWidgetItem *stepItem(bool down) const;
    ContentsListViewItem *&groupSlot(int index);
    void preparePackageGroup(ContentsListViewItem *&heading, const QString &title, const QString &url);
    void deletePackageGroups();
    // The user's agreement to load the solution file of a clicked entry.
    bool solutionConfirmed(const QString &title) const;

    StudioAction *m_searchAction;
    SearchBox *m_searchBox;
    QStackedWidget *m_stack;
    ContentsListView *m_contents;
    HelpSearchList *m_searchList;
    std::unique_ptr<HelpIndexList> m_index;
    QTimer m_searchTimer;
    QTimer m_packageTimer;
    // "Libraries", "CPU Support", "Board Support"; checked against the
    // view's top-level entries before use, as clearing the view deletes them.
    ContentsListViewItem *m_groups[3] = {nullptr, nullptr, nullptr};
    QPointer<HelpSystem> m_system;
    QPointer<HistoryManager> m_packageFiles;
    int m_packageRebuilds = 0;
    int m_searches = 0;
    // What the user typed last into the search field (empty: the contents).
    QString m_ownSearch;
};
