#pragma once

// The dock window of the help contents ("&Contents", "HelpContentsWindow"):
// the contents tree or the list of search hits, one shown at a time, and
// the word index it owns. One exists, made by the help system and reached
// through instance().

#include "help/help/contentslistview.h"
#include "help/help/helpsearch.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/documents/spotlightinterface.h"

#include <QStringList>

#include <memory>

class HelpIndexReader;
class QStackedWidget;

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

public Q_SLOTS:
    // Shows the window, searches the keyword and opens the best hit.
    void showHelpOnKeyword(const QString &keyword);
    // The installed packages' documentation is added by the package help.
    void populatePackages() {}

private:
    QStackedWidget *m_stack;
    ContentsListView *m_contents;
    HelpSearchList *m_searchList;
    std::unique_ptr<HelpIndexList> m_index;
};
