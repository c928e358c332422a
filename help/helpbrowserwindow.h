#pragma once

#include "help/helppageview.h"
#include "help/linkorigin.h"
#include "framework/docking/studiodockwindow.h"
#include "widgets/dialogs/findinterface.h"

#include <QString>

class QTextBrowser;
class QUrl;

// The help browser until the web views arrive: a dock window ("&Help
// Browser", "HelpBrowser", beside the editors) whose text browser shows the
// pages but never follows a link itself. Each clicked link, resolved against
// the page's address, leaves through linkClicked() with the origin of the
// page it was clicked in, for the main window to judge. The page is
// searched through the plain find dialog, which the main window opens when
// the browser asks for it (Edit > Find while the page has the focus).
class HelpBrowserWindow : public StudioDockWindow, public HelpPageView, public FindInterface
{
    Q_OBJECT

public:
    explicit HelpBrowserWindow(QWidget *parent = nullptr);

    void setHtml(const QString &html, const QString &title, const QString &address) override;
    void showURL(const QString &address, const QString &title) override;
    QWidget *pageWidget() override;
    QString dockSite(const QString &perspective) const override;

    // The page shown last: its address, its title (the given one, else the
    // page's own) and, for a page set as text, that text.
    QString address() const { return m_address; }
    QString title() const { return m_title; }
    QString html() const { return m_html; }
    QTextBrowser *browser() const { return m_browser; }

    // What a click on a link written `href` in the shown page hands on: an
    // absolute link as written (URL parsing would lower-case its host, and
    // IDE links name commands there), a relative one resolved against the
    // page's address (a local file as its path, with "#" and the fragment
    // when it has one).
    QString resolvedLink(const QString &href) const;

    // The next occurrence from the page's cursor, selected and shown.
    bool find(const QRegularExpression &expression, bool backwards, bool wholeWord) override;

public Q_SLOTS:
    // Edit > Find reaches the focused page here.
    void find() { Q_EMIT findRequested(); }

Q_SIGNALS:
    void linkClicked(const QString &link, LinkOrigin origin);
    void findRequested();

private:
    void anchorClicked(const QUrl &link);
    // The link text as the page writes it, found among the page's anchors;
    // the URL's own text when none matches.
    QString hrefFor(const QUrl &link) const;

    QTextBrowser *m_browser;
    QString m_address;
    QString m_title;
    QString m_html;
};
