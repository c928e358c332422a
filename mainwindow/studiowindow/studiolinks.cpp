/*
 * Classifies an address by its text and origin, runs the resulting action inside the command
 * guard, and then refreshes the browse commands. carryOut hands the action to a method that works
 * on packages, commands, solutions, files or pages. The methods that show a page in the help pane
 * end in pageShown, where the page being left may join the back list. The current address and both
 * browse lists are kept in the window, so code that steps through them there shares its state with
 * this class.
 */
#include "mainwindow/studiowindow/studiolinks.h"

#include "help/webpages.h"
#include "help/historymanager.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/helpcontentspage.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiohelpbrowser.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/bookmark.h"
#include "support/desktopservices.h"
#include "support/inputfile.h"
#include "support/installation.h"
#include "support/markdown.h"
#include "support/productidentity.h"
#include "support/texthelpers.h"
#include "widgets/controls/studiostatusbar.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {

// A browse-list entry: the address alone.
Bookmark browseEntry(const QString &url)
{
    // browseAddresses takes just the address back out of such an entry, so a list can go to
    // strings and back without losing anything stored here.
    return Bookmark(url, -1, -1, QString(), 0, 0, 0, QString(), 0);
}

// Help pages whose protocol is empty, "file" or "dynamic" enter the back list.
bool recordsBrowseHistory(const QString &url)
{
    const QString protocol = linkProtocol(url);
    return protocol.isEmpty() || protocol == QLatin1String("file") || protocol == QLatin1String("dynamic");
}

template <typename Interface>
Interface *linkService(const char *name)
{
    // The interfaces do not derive from QObject, so this is a cross-cast that needs the object's
    // real class. It gives null when the object lacks the interface, so callers must test the
    // result.
    return dynamic_cast<Interface *>(LaterObjects::instance().object(QLatin1String(name)));
}

} // namespace

// Being a direct child of the window is what lets studioLinks find this object, and it ties its
// lifetime to the window's.
StudioLinks::StudioLinks(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioLinks"));
}

StudioLinks *studioLinks(const StudioWindow *window)
{
    return window ? window->findChild<StudioLinks *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString StudioLinks::makeHelpPage(const QString &body, const QString &title)
{
    // An absolute local path already starts with "/": the URL form adds the
    // scheme without a fourth slash (which would name an empty host's share).
    const QString styles =
        QUrl::fromLocalFile(installDirectory().toString() + QStringLiteral("/html/pqd/styles/")).toString();
    // The body goes in as it is and must already be HTML; the title alone is escaped here.
    QString page = QStringLiteral("<html><head><title>") + htmlEscape(title) + QStringLiteral("</title>");
    // The order matters: between rules of equal specificity the later sheet wins, so theme.css can
    // override the three before it.
    for (const char *sheet : {"default.css", "pqd.css", "pqd-doc-page.css", "theme.css"})
        page += QStringLiteral("<link rel=\"STYLESHEET\" type=\"text/css\" href=\"") + styles + QLatin1String(sheet)
                + QStringLiteral("\"/>");
    return page + QStringLiteral("</head><body><div id=\"pqd-content\">") + body
           + QStringLiteral("</div></body></html>");
}

QString StudioLinks::refusedLinkNote(const QString &url)
{
    return QStringLiteral("Link not followed (it does not come from the IDE or its installation): ") + url;
}

HelpPageView *StudioLinks::helpView()
{
    // The pane registered last wins (a later library's own); the window's
    // help browser is made once and registered again when none is.
    QObject *registered = LaterObjects::instance().object(QStringLiteral("HelpView"));
    // An object registered under the name but lacking the interface counts as no view, and the
    // window's own browser is used instead.
    if (auto *view = dynamic_cast<HelpPageView *>(registered))
        return view;
    // m_helpView is a QPointer and reads null once the browser is destroyed, so a new one is made
    // then. A browser that is still alive is put back under its name instead of being built a
    // second time.
    if (!m_helpView)
        m_helpView = createHelpBrowser(m_window, this);
    else
        LaterObjects::instance().registerObject(QStringLiteral("HelpView"), m_helpView);
    // The pane is held as a QObject for the QPointer's sake, so the interface has to be recovered
    // by a cast. The result can be null, and the page methods test for that.
    return dynamic_cast<HelpPageView *>(m_helpView.data());
}

QString StudioLinks::currentPage() const
{
    return m_window->m_browserUrl;
}

void StudioLinks::forgetCurrentPage()
{
    // pageShown reads an empty address as "no page to leave". Both browse lists stay as they are.
    m_window->m_browserUrl.clear();
}

void StudioLinks::setCurrentPage(const QString &url)
{
    // No page is shown and neither list changes. A caller stepping back or forward must set the
    // address before it shows the page: pageShown then finds both equal and leaves the lists
    // alone, where otherwise it would empty the forward list.
    m_window->m_browserUrl = url;
}

namespace {

QStringList browseAddresses(const QList<Bookmark> &list)
{
    QStringList addresses;
    for (const Bookmark &entry : list)
        addresses.append(entry.url());
    return addresses;
}

QList<Bookmark> browseEntries(const QStringList &addresses)
{
    QList<Bookmark> list;
    for (const QString &address : addresses)
        list.append(browseEntry(address));
    return list;
}

} // namespace

QStringList StudioLinks::backURLs() const
{
    return browseAddresses(m_window->m_browseBackList);
}

QStringList StudioLinks::forwardURLs() const
{
    return browseAddresses(m_window->m_browseForwardList);
}

void StudioLinks::setBrowseLists(const QStringList &back, const QStringList &forward)
{
    // Both lists are replaced whole and keep the given order. The browse commands are not
    // refreshed here; updateBrowseActions does that.
    m_window->m_browseBackList = browseEntries(back);
    m_window->m_browseForwardList = browseEntries(forward);
}

void StudioLinks::focusURL(const QString &url)
{
    focusURL(url, LinkOrigin::Trusted);
}

void StudioLinks::focusURL(const QString &url, LinkOrigin origin)
{
    // The link is also classified inside the guard, so an error while reading it is handled like
    // one while running it. The browse commands are refreshed outside, after the guard has dealt
    // with a cancellation or an error.
    runGuardedCommand(m_window, [&] { carryOut(url, classifyLink(url, origin, m_window->macroTable())); });
    updateBrowseActions();
}

void StudioLinks::openLink(const QString &text)
{
    focusURL(text, LinkOrigin::Untrusted);
}

void StudioLinks::linkClicked(const QString &url)
{
    // This takes the trusted form of focusURL, so text that came from outside belongs in openLink
    // instead.
    focusURL(url);
    updateBrowseActions();
}

void StudioLinks::updateBrowseActions()
{
    m_window->updateBrowseCommands();
}

void StudioLinks::carryOut(const QString &url, const LinkAction &action)
{
    // Tested before the kind, so a refused link does nothing beyond the note, whatever kind it
    // carries. Without a status bar it is dropped silently.
    if (action.refused) {
        if (StudioStatusBar *status = m_window->studioStatusBar())
            status->warning(refusedLinkNote(url));
        return;
    }
    StudioFileOpening *files = m_window->fileOpening();
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // that was added without one.
    switch (action.kind) {
    case LinkAction::Nothing:
        return;
    case LinkAction::InstallPackage:
    case LinkAction::ManagePackages:
    case LinkAction::UpdateAllPackages:
    case LinkAction::UpdatePackage:
        return runPackageLink(action);
    case LinkAction::OpenFileByType:
        return m_window->openFile(action.target, 0);
    case LinkAction::ActivateCommand:
        return activateCommand(action.target);
    case LinkAction::LoadProject:
        return loadProject(action.target);
    case LinkAction::LoadSolution:
        return loadSolution(action.target);
    case LinkAction::ShowRedirect:
        return externalBrowserShowRedirect(action.target);
    case LinkAction::OpenExternalFile:
        return openExternalFile(action);
    case LinkAction::ExternalBrowser:
        return files->externalBrowserShowURL(action.target);
    case LinkAction::RemotePage:
        // Handed to another program, not shown here: it enters no browse
        // list and does not become the current page, so Refresh, Back and
        // Forward never hand it out again.
        files->externalBrowserShowURL(url);
        // Going past pageShown is what leaves the current address and the lists untouched; the
        // pane just gets the focus.
        return bringPageForward();
    case LinkAction::DynamicPage:
        return showDynamicPage(url, action.target);
    case LinkAction::HelpPage:
        return showHelpPage(url);
    case LinkAction::MarkdownPage:
        return showMarkdownPage(url, action.target);
    case LinkAction::OpenInEditor:
        return openInEditor(action.target);
    }
}

void StudioLinks::runPackageLink(const LinkAction &action)
{
    StudioPackageCommands *packages = studioPackageCommands(m_window);
    // Without the package commands the link ends here with no message.
    if (!packages)
        return;
    switch (action.kind) {
    case LinkAction::InstallPackage:
        return packages->installPackages(action.packages);
    case LinkAction::ManagePackages:
        return packages->managePackages();
    case LinkAction::UpdateAllPackages:
        return packages->updatePackages();
    // Stands for UpdatePackage, the one kind left of the four that carryOut sends here. Another
    // kind routed here without its own case would run as an update of action.packages.
    default:
        return packages->updatePackages(action.packages);
    }
}

void StudioLinks::activateCommand(const QString &name)
{
    // commandTable is a global pointer that may be null; the command is then ignored.
    if (commandTable)
        commandTable->activateAction(name);
}

void StudioLinks::loadProject(const QString &path)
{
    m_window->solution()->openSolution(path, true);
    showProjectWindow();
}

void StudioLinks::loadSolution(const QString &path)
{
    m_window->solution()->openSolution(path, true);
    // Unlike loadProject, this stops after opening when there is no project system, so neither the
    // project window nor the message appears. The message names the file without its directory:
    // "/work/demo.kwp" gives "demo.kwp".
    if (!m_window->projectSystem())
        return;
    showProjectWindow();
    m_window->showMessage(QStringLiteral("Solution \"") + QFileInfo(path).fileName() + QStringLiteral("\" opened"));
}

void StudioLinks::showProjectWindow()
{
    // The window is looked up by name at each call; when none is registered, or the object is not
    // a widget, nothing is shown.
    if (auto *projects = qobject_cast<QWidget *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow"))))
        m_window->showWindow(projects);
}

void StudioLinks::openExternalFile(const LinkAction &action)
{
    StudioPackageCommands *packages = studioPackageCommands(m_window);
    // A file that names no packages opens at once. Otherwise installMissingPackages must return
    // true first; without the package commands the condition fails and the file stays closed.
    if (action.packages.isEmpty() || (packages && packages->installMissingPackages(action.packages)))
        m_window->fileOpening()->externalBrowserShowURL(action.target);
}

void StudioLinks::openInEditor(const QString &path)
{
    // The type decides only between text and bytes; its default action
    // (which may install or load) never runs for such a link.
    m_window->fileOpening()->openByKind(Path(path));
}

namespace {

// The body and title of a page the IDE generates.
void dynamicPageParts(const QString &url, const QString &host, QString &body, QString &title)
{
    // An unknown host leaves body and title empty, and the callers then frame an empty page. The
    // same happens for "packages" when its service is not registered.
    if (host == QLatin1String("packages")) {
        if (auto *packages = linkService<PackageCommandService>("PackageSystem"))
            packages->packagesPage(url, body, title);
    } else if (host == QLatin1String("helpcontents")) {
        // Without the contents window the page is still built, from an empty list of topics.
        const auto *contents = linkService<HelpContentsLookup>("HelpContentsWindow");
        helpContentsPage(helpNameOfContentsPage(url), contents ? contents->topics() : QList<HelpContentsEntry>(),
                         body, title);
    }
}

} // namespace

QString StudioLinks::dynamicPageHtml(const QString &url)
{
    QString body;
    QString title;
    dynamicPageParts(url, QUrl(url).host(), body, title);
    return makeHelpPage(body, title);
}

void StudioLinks::showDynamicPage(const QString &url, const QString &host)
{
    QString body;
    QString title;
    dynamicPageParts(url, host, body, title);
    setSyncContentsEnabled(true);
    if (HelpPageView *view = helpView())
        view->setHtml(makeHelpPage(body, title), title, url);
    pageShown(url, recordsBrowseHistory(url));
}

void StudioLinks::showHelpPage(const QString &url)
{
    // The '#' stays with the fragment so that it can be appended again as it is: "guide.htm#setup"
    // splits into "guide.htm" and "#setup".
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    // The entry that names the page: the nearest one up whose URL has no '#'.
    HelpContentsEntry named;
    if (const auto *contents = linkService<HelpContentsLookup>("HelpContentsWindow")) {
        // The match comes first and its ancestors follow, so the first entry without a '#' is the
        // nearest one that stands for a page and not for a section of it.
        for (const HelpContentsEntry &entry : contents->itemForUrl(page)) {
            if (!entry.url.contains(QLatin1Char('#'))) {
                named = entry;
                break;
            }
        }
    }
    HelpPageView *view = helpView();
    // An entry found without a text counts as not found too. The address is then shown as asked,
    // and the visit is not added to browserHistory.
    if (named.text.isEmpty()) {
        setSyncContentsEnabled(false);
        if (view)
            view->showURL(url, QString());
    } else {
        setSyncContentsEnabled(true);
        // The page is shown under the entry's own address with the requested fragment added, so
        // "guide.htm" and "#setup" open as "guide.htm#setup".
        if (view)
            view->showURL(named.url + fragment, named.text);
        if (browserHistory) {
            // The history gets the address without the fragment, so visits to two sections of one
            // page are added under the same address.
            Bookmark visit = browseEntry(named.url);
            browserHistory->add(visit);
        }
    }
    // The full address is passed here, unlike to the history above. Going from "guide.htm#a" to
    // "guide.htm#b" is therefore a step that Back can undo.
    pageShown(url, recordsBrowseHistory(url));
}

void StudioLinks::showMarkdownPage(const QString &url, const QString &path)
{
    // Through the input gate: a page named by a link may be a pipe or a
    // device.
    QByteArray bytes;
    // The function returns a text that is empty on success. On failure the link ends here: the
    // page on show, the current address and the lists all stay.
    if (!readRegularFile(path, bytes).isEmpty())
        return;
    // Windows line ends become plain ones before the conversion: "a\r\nb" turns into "a\nb". A
    // carriage return standing alone is dropped as well.
    bytes.removeIf([](char c) { return c == '\r'; });
    QString title;
    // The title comes back as HTML, while makeHelpPage escapes the title it is given. Without the
    // step below, "<code>run</code> tool" would show its tags; reduced to plain text it reads "run
    // tool".
    const QString html = markdownToHtml(bytes, MarkdownTakeTitle | MarkdownWholePage, title);
    // The heading's text: the title markup is the file's own.
    const QString heading = QTextDocumentFragment::fromHtml(title).toPlainText().simplified();
    if (HelpPageView *view = helpView())
        view->setHtml(makeHelpPage(html, heading), QString(), url);
    // A Markdown page is recorded whatever its protocol, so recordsBrowseHistory is not asked.
    pageShown(url, true);
}

void StudioLinks::bringPageForward()
{
    if (HelpPageView *view = helpView())
        m_window->focusWindow(view->pageWidget());
}

void StudioLinks::pageShown(const QString &url, bool recordedProtocol)
{
    bringPageForward();
    QString &current = m_window->m_browserUrl;
    // With current "a.htm" and back list [z.htm], showing "b.htm" empties the forward list, makes
    // the back list [a.htm, z.htm] and sets current to "b.htm". Showing "b.htm" again changes
    // neither list. The flag speaks of the page that arrives, not of the one being left.
    if (recordedProtocol && !current.isEmpty() && url != current) {
        m_window->m_browseForwardList.clear();
        m_window->m_browseBackList.prepend(browseEntry(current));
    }
    // This must follow the test above: current refers to the window's own field, and the old
    // address is needed for the comparison and for the back list.
    current = url;
    Q_EMIT m_window->message(QString());
}

void StudioLinks::setSyncContentsEnabled(bool on)
{
    enableCommand("HelpSyncContents", on);
}

QString StudioLinks::redirectURL(const QString &name)
{
    return redirectAddress(name);
}

void StudioLinks::externalBrowserShowRedirect(const QString &name)
{
    m_window->fileOpening()->externalBrowserShowURL(redirectURL(name));
}

// The leading "::" picks the free function. Without it the name would find this method, which
// would call itself without end.
void StudioLinks::sendMail(const QString &address, const QString &subject, const QString &body)
{
    ::sendMail(address, subject, body);
}
