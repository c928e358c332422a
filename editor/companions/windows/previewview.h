#pragma once

// An HTML text the user edits, shown as a page under a heading: the
// previewed document is the user's, not a page of the IDE, so nothing is
// loaded from the network, no script object reaches it, and each clicked
// link leaves through linkClicked() as untrusted for the main window to
// judge. The heading is the given title, else the page's own; the heading
// row is hidden when there is neither.

#include "help/linkorigin.h"

#include <QWidget>

#include <functional>

class HelpPageView;
class QLabel;

// The page a preview shows its text in (made by one factory, so that the
// kind of page can change in one place). `linkClicked` gets each clicked
// link; `titleChanged` the page's title once a text is set.
struct PreviewPageHooks
{
    std::function<void(const QString &link)> linkClicked;
    std::function<void(const QString &title)> titleChanged;
};
// The page is a child widget of `parent`, which owns it.
HelpPageView *makePreviewPageView(QWidget *parent, PreviewPageHooks hooks);

class PreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewView(QWidget *parent = nullptr);

    // Shows the text with `baseUrl` as the base of relative links; the
    // heading is `title`, else the page's title.
    void showHtml(const QString &html, const QString &title, const QString &baseUrl);

    QString html() const { return m_html; }
    QString heading() const;
    bool headerShown() const;
    QLabel *header() const { return m_header; }
    HelpPageView *page() const { return m_page; }

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);

private:
    void pageTitleChanged(const QString &title);

    QLabel *m_header;
    HelpPageView *m_page;
    QString m_html;
    QString m_title;
};
