#pragma once

// The pane of the help browser, also a plain HTML pane of other windows:
// the header with the page's way through the help contents and its title,
// the page, and the "Find in page" bar below it, hidden until asked for.
// The page zooms with the setting "Environment/Browser/Text Size".
//
// showUrl shows a help address: a text beginning with "file://" (any case)
// as it stands, another address with a scheme as it stands, an absolute
// path as that local file, and a relative path below the installation's
// "html" folder (as the help contents compare addresses). Titles are shown
// as plain text.

#include "help/webpages.h"
#include "support/path.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QWidget>

class HelpFindWidget;
class HelpHeader;
class HTMLView;

class HelpView : public HelpPane
{
    Q_OBJECT

public:
    explicit HelpView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    void showUrl(const QString &url, const QString &title) override;
    // Shows a page given as text, its links relative to `baseUrl`; the
    // heading is `title`, else the page's own title element, else none
    // (the header hides). The view's location is forgotten.
    void showHtml(const QString &html, const QString &title, const QString &baseUrl = QString()) override;

    // What the main window asks of its help pane.
    void setHtml(const QString &html, const QString &title, const QString &address) override;
    void showURL(const QString &address, const QString &title) override { showUrl(address, title); }
    QWidget *pageWidget() override;
    // A help page is no place of its own: the favourites record none.
    Bookmark currentBookmark() override;

    // The address showUrl was given last.
    QString url() const override { return m_url; }
    QString shownAddress() const override;
    // The page given as text last; empty once an address is shown.
    QString html() const { return m_html; }
    QString title() const override;
    HelpHeader *header() const override { return m_header; }
    void setPreviewing(bool on) override;
    HTMLView *page() const { return m_page; }
    HelpFindWidget *findBar() const { return m_findBar; }
    // The matches of the last search of the page.
    int findMatches() const { return m_matches; }
    Path filePath() const { return m_filePath; }
    void setFilePath(const Path &path) { m_filePath = path; }

    // The address a help text names, as showUrl loads it.
    static QUrl pageUrl(const QString &url);
    // The zoom factor of a text size index (1.0 outside 0 to 4).
    static double textSizeFactor(int index);

public Q_SLOTS:
    void find();
    void setHelpTextSize(int size);
    void settingChanged(const QString &key);
    void findString();
    void findNextString();
    void findPreviousString();

private:
    void findText(const QString &text, bool backward);
    void applyTextSizeSetting();
    void showHeader(const QString &heading, const QString &address);
    void pageTitleChanged(const QString &title);

    QString m_url;
    QString m_html;
    HTMLView *m_page;
    HelpHeader *m_header;
    Path m_filePath;
    HelpFindWidget *m_findBar;
    // The heading waits for the page's own title (none was given).
    bool m_titleFromPage = false;
    int m_matches = 0;
};
