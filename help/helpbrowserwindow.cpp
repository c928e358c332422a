/*
 * Shows help pages in a QTextBrowser and hands clicked links on instead of following them.
 * setHtml() and showURL() record the address of the page, from which resolvedLink() and the link's
 * origin are later worked out, so the address has to change together with the page. A click goes
 * from anchorClicked() through hrefFor(), which looks for the link as written, and resolvedLink()
 * to the linkClicked() signal.
 */
#include "help/helpbrowserwindow.h"

#include <QBoxLayout>
#include <QDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace {

// An address as a URL: a bare path is a local file.
QUrl pageUrl(const QString &address)
{
    if (!QDir::isRelativePath(address)) {
        // fromLocalFile() would take "#" as part of the file name, so the fragment is split off
        // first: "/doc/a.html#top" becomes the file "/doc/a.html" with the fragment "top".
        const qsizetype hash = address.indexOf(QLatin1Char('#'));
        QUrl url = QUrl::fromLocalFile(hash < 0 ? address : address.left(hash));
        if (hash >= 0)
            url.setFragment(address.mid(hash + 1));
        return url;
    }
    return QUrl(address);
}

} // namespace

HelpBrowserWindow::HelpBrowserWindow(QWidget *parent)
    : StudioDockWindow(QStringLiteral("&Help Browser"), QIcon(), "HelpBrowser", parent, "HelpBrowserWindow"),
      m_browser(new QTextBrowser(this))
{
    // Links are the main window's to judge: the browser never loads one.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    boxLayout()->addWidget(m_browser);
    setFocusProxy(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpBrowserWindow::anchorClicked);
}

void HelpBrowserWindow::setHtml(const QString &html, const QString &title, const QString &address)
{
    m_html = html;
    m_address = address;
    m_browser->document()->setMetaInformation(QTextDocument::DocumentUrl, pageUrl(address).toString());
    m_browser->setHtml(html);
    // Read after setHtml(), since the page's own title is known only once its text is parsed.
    m_title = title.isEmpty() ? m_browser->documentTitle() : title;
    // find() starts from the cursor, so the first search begins at the top.
    m_browser->moveCursor(QTextCursor::Start);
}

void HelpBrowserWindow::showURL(const QString &address, const QString &title)
{
    m_html.clear();
    m_address = address;
    // Only local pages are read here; anything else shows empty.
    const QUrl url = pageUrl(address);
    if (url.isLocalFile())
        m_browser->setSource(url);
    else
        m_browser->clear();
    m_title = title.isEmpty() ? m_browser->documentTitle() : title;
}

QWidget *HelpBrowserWindow::pageWidget()
{
    return m_browser;
}

bool HelpBrowserWindow::find(const QRegularExpression &expression, bool backwards, bool wholeWord)
{
    if (!expression.isValid() || expression.pattern().isEmpty())
        return false;
    // Whole words: the match must not touch a word character on either side.
    QRegularExpression searched = expression;
    // The group holds alternatives together: without it "cat|dog" would guard only the front of
    // "cat" and the back of "dog".
    if (wholeWord)
        searched.setPattern(QStringLiteral("(?<!\\w)(?:") + expression.pattern() + QStringLiteral(")(?!\\w)"));
    // The document applies case from its flags, not from the expression.
    QTextDocument::FindFlags flags;
    if (!(expression.patternOptions() & QRegularExpression::CaseInsensitiveOption))
        flags |= QTextDocument::FindCaseSensitively;
    if (backwards)
        flags |= QTextDocument::FindBackward;
    // Starts after the current selection, or before it when going backwards, so repeated calls
    // move on. There is no wrapping round: with no further match the cursor stays and the result
    // is false.
    const QTextCursor found = m_browser->document()->find(searched, m_browser->textCursor(), flags);
    if (found.isNull())
        return false;
    m_browser->setTextCursor(found);
    m_browser->ensureCursorVisible();
    return true;
}

QString HelpBrowserWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockEditRight");
}

QString HelpBrowserWindow::resolvedLink(const QString &href) const
{
    const QUrl link(href);
    if (!link.isRelative())
        return href;
    // In the page "/doc/a.html", "b.html#x" gives "/doc/b.html#x" and "#x" gives "/doc/a.html#x".
    const QUrl resolved = pageUrl(m_address).resolved(link);
    if (!resolved.isLocalFile())
        return resolved.toString();
    const QString path = resolved.toLocalFile();
    return resolved.hasFragment() ? path + QLatin1Char('#') + resolved.fragment() : path;
}

QString HelpBrowserWindow::hrefFor(const QUrl &link) const
{
    const QTextDocument *document = m_browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Compared as URLs, since the click brings no text; of several spellings of one URL
            // the first in the page wins.
            if (format.isAnchor() && QUrl(format.anchorHref()) == link)
                return format.anchorHref();
        }
    }
    return link.toString();
}

void HelpBrowserWindow::anchorClicked(const QUrl &link)
{
    Q_EMIT linkClicked(resolvedLink(hrefFor(link)), pageLinkOrigin(m_address));
}
