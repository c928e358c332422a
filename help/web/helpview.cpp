/*
 * Shows a help page or a piece of HTML in a web view, with a title header above it and a find bar
 * below. showUrl and showHtml load the content and decide whether the header appears; a page
 * opened without a title gets one later, once it has loaded and a script has returned its document
 * title, and m_titleFromPage marks that wait. Searches run in the engine and report through
 * findFinished. The text size follows an environment setting, which also checks the matching
 * command.
 */
#include "help/web/helpview.h"

#include "framework/guibuilder/actions.h"
#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpfindwidget.h"
#include "help/help/helpheader.h"
#include "help/web/htmlview.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QDir>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWebEngineFindTextResult>

namespace {

const QString textSizeKey = QStringLiteral("Environment/Browser/Text Size");

// Indexed by the setting's value, in step with the factors in textSizeFactor: index 3 is
// "BrowserLargerTextSize" and 1.5. A new size needs an entry in both tables and a change to the
// range checks against 5.
const char *const textSizeCommands[] = {"BrowserSmallestTextSize", "BrowserSmallerTextSize", "BrowserMediumTextSize",
                                        "BrowserLargerTextSize", "BrowserLargestTextSize"};

// The text of a page's title element, its entities decoded; empty without.
QString htmlTitle(const QString &html)
{
    // The lazy group ends at the first closing tag, and the dot matches line breaks too, so a
    // title spread over several lines is found; simplified() then joins it into one.
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified()
                            : QString();
}

// Whether the text starts with a scheme of more than one letter (a drive
// letter is a path).
bool hasScheme(const QString &text)
{
    // "qrc:/a" matches; "C:/a.html" does not, as only one letter stands before its colon.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

HelpView::HelpView(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : HelpPane(parent, flags), m_page(new HTMLView(this)), m_header(new HelpHeader(this, "help-header")),
      m_findBar(new HelpFindWidget(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setWindowIconText(QStringLiteral("Browser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_page);
    m_header->setFocusProxy(m_page);
    setFocusProxy(m_page);
    m_header->hide();
    connect(m_page, &HTMLView::linkClicked, this, &HelpView::linkClicked);
    connect(m_page, &HTMLView::contextMenuRequested, this, &HelpView::contextMenuRequested);
    // The page's own title, when none was given: the document's title
    // element once it has loaded (the engine's title stands in for it with
    // the address until then).
    connect(m_page, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok || !m_titleFromPage)
            return;
        // The answer arrives later. pageTitleChanged tests m_titleFromPage again, because a title
        // may have been given in the meantime.
        m_page->studioPage()->runJavaScript(QStringLiteral("document.title"), [this](const QVariant &title) {
            pageTitleChanged(title.toString());
        });
    });
    connect(m_header, &HelpHeader::linkClicked, this, &HelpView::linkClicked);
    connect(m_header, &HelpHeader::linkHighlighted, this, &HelpView::highlighted);
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { settingChanged(key); });
    // The connection above reports later changes only, so the present value is applied here.
    applyTextSizeSetting();
    connect(m_findBar, &HelpFindWidget::find, this, &HelpView::findString);
    connect(m_findBar, &HelpFindWidget::findNext, this, &HelpView::findNextString);
    connect(m_findBar, &HelpFindWidget::findPrevious, this, &HelpView::findPreviousString);
    layout->addWidget(m_findBar);
}

QUrl HelpView::pageUrl(const QString &url)
{
    if (url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive) || hasScheme(url))
        return QUrl(url);
    // The fragment is cut off first, since fromLocalFile would take the # as part of the file
    // name.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    QString path = hash < 0 ? url : url.left(hash);
    // A relative page is one of the installation's help pages, as the help
    // contents take it; "file://" before it would make its first folder a
    // host name.
    if (QDir::isRelativePath(path))
        path = installedHelpPath(path);
    QUrl local = QUrl::fromLocalFile(QDir::cleanPath(path));
    if (hash >= 0)
        local.setFragment(url.mid(hash + 1));
    return local;
}

void HelpView::showUrl(const QString &url, const QString &title)
{
    // Of m_url and m_html one is set and the other cleared, except after setHtml, which keeps
    // both.
    m_url = url;
    m_html.clear();
    m_page->load(pageUrl(url));
    showHeader(title, url);
}

void HelpView::showHtml(const QString &html, const QString &title, const QString &baseUrl)
{
    m_url.clear();
    m_html = html;
    m_page->setHtml(html, baseUrl.isEmpty() ? QUrl() : pageUrl(baseUrl));
    const QString heading = title.isEmpty() ? htmlTitle(html) : title;
    // The title was already looked for in the text itself, so the loaded page is not asked for
    // one, even if none was found.
    m_titleFromPage = false;
    m_header->setTitle(heading);
    if (heading.isEmpty()) {
        m_header->hide();
        return;
    }
    HelpContentsWindow *contents = HelpContentsWindow::instance();
    ContentsListViewItem *entry = contents && !baseUrl.isEmpty() ? contents->itemForUrl(baseUrl) : nullptr;
    // Unlike in showHeader, a page without an entry in the help contents keeps its header, with an
    // empty path.
    m_header->setPath(entry ? HelpContentsWindow::itemPath(entry) : QStringList());
    m_header->show();
}

void HelpView::setHtml(const QString &html, const QString &title, const QString &address)
{
    showHtml(html, title, address);
    // Must follow showHtml, which clears m_url.
    m_url = address;
}

void HelpView::showHeader(const QString &heading, const QString &address)
{
    HelpContentsWindow *contents = HelpContentsWindow::instance();
    ContentsListViewItem *entry = contents ? contents->itemForUrl(address) : nullptr;
    // Without a title given, the page's own: it arrives when it has loaded.
    m_titleFromPage = heading.isEmpty();
    // The title is kept for title() while the header hides.
    m_header->setTitle(heading);
    // The header needs both a title and a contents entry. Opened without a title, a page hides it
    // for now; pageTitleChanged calls again once the title is known.
    if (!entry || heading.isEmpty()) {
        m_header->hide();
        return;
    }
    m_header->setPath(HelpContentsWindow::itemPath(entry));
    m_header->show();
}

void HelpView::pageTitleChanged(const QString &title)
{
    // An empty title leaves the flag set, so a later load can still supply one.
    if (!m_titleFromPage || title.isEmpty())
        return;
    m_titleFromPage = false;
    showHeader(title, m_url);
}

QWidget *HelpView::pageWidget()
{
    return m_page;
}

Bookmark HelpView::currentBookmark()
{
    return Bookmark();
}

QString HelpView::shownAddress() const
{
    // The engine's address, not m_url, which keeps the text as passed in, such as a relative path.
    return m_page->url().toString();
}

void HelpView::setPreviewing(bool on)
{
    m_page->setScriptRequestsBlocked(on);
}

QString HelpView::title() const
{
    return m_header->title();
}

void HelpView::find()
{
    m_findBar->start();
}

// Returns before the engine has searched: m_matches and findFinished follow in the callback. An
// empty text is the exception and reports 0 at once.
void HelpView::findText(const QString &text, bool backward)
{
    if (text.isEmpty()) {
        // The engine's search of nothing clears its highlight.
        m_page->studioPage()->findText(QString());
        m_matches = 0;
        Q_EMIT findFinished(0);
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (m_findBar->matchCase())
        flags |= QWebEnginePage::FindCaseSensitively;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    // The engine highlights every occurrence and wraps by itself.
    m_page->studioPage()->findText(text, flags, [this](const QWebEngineFindTextResult &result) {
        m_matches = result.numberOfMatches();
        Q_EMIT findFinished(m_matches);
    });
}

void HelpView::findString()
{
    // The earlier search is cleared so that this one starts afresh; findNextString leaves it in
    // place to go on to the next match.
    m_page->studioPage()->findText(QString());
    findText(m_findBar->text(), false);
}

void HelpView::findNextString()
{
    findText(m_findBar->text(), false);
}

void HelpView::findPreviousString()
{
    findText(m_findBar->text(), true);
}

double HelpView::textSizeFactor(int index)
{
    static const double factors[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    // As unsigned, a negative index becomes a huge number, so one comparison covers both ends: 3
    // gives 1.5, while -1 and 5 give 1.0.
    return unsigned(index) < 5 ? factors[index] : 1.0;
}

void HelpView::setHelpTextSize(int size)
{
    // Changes this view's zoom only. The setting and the checked command stay as they are, and the
    // next change of the setting replaces this size.
    m_page->setTextZoom(textSizeFactor(size));
}

void HelpView::settingChanged(const QString &key)
{
    if (key == textSizeKey)
        applyTextSizeSetting();
}

void HelpView::applyTextSizeSetting()
{
    const EnvironmentPropertyValue *value = environmentSetting(textSizeKey);
    // Without the setting, -1 gives the zoom 1.0 and leaves the commands alone.
    const int index = value ? value->intValue() : -1;
    m_page->setTextZoom(textSizeFactor(index));
    // The five commands are the members of the table's text-size group,
    // which name look-ups do not reach.
    Actions *table = Actions::current();
    QActionGroup *group = table ? table->textSizeGroup() : nullptr;
    if (!group || unsigned(index) >= 5)
        return;
    for (QAction *command : group->actions()) {
        // Matched by object name, so the order of the group's actions does not matter. setChecked
        // emits toggled but not triggered, so nothing connected to triggered runs.
        if (command->objectName() == QLatin1String(textSizeCommands[index]))
            command->setChecked(true);
    }
}
