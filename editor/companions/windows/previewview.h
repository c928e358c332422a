#pragma once

// An HTML text the user edits, shown as a page under a heading: the help
// pages' view (HelpView) without an address of its own. The previewed
// document is the user's, not a page of the IDE: it gets no script object
// (its page has no trusted address), its scripts reach no web address (of
// the web, only what its markup loads may load, and the engine's pages
// reach no host at all: help/networkbarrier.h), and each link the user
// clicks leaves through linkClicked() as untrusted for the main window to
// judge. The heading is
// the given title, else the document's title element; the heading row is
// hidden when there is neither.

#include "help/linkorigin.h"

#include <QWidget>

class HelpPane;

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
    // The page's pane; null until the first text to show.
    HelpPane *page() const { return m_page; }

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);

private:
    HelpPane &ensurePage();

    HelpPane *m_page = nullptr;
    // What the page was given last; none before the first text.
    bool m_loaded = false;
    QString m_html;
    QString m_title;
    QString m_baseUrl;
};
