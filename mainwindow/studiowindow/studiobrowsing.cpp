/*
 * Takes the user to bookmarks, waypoints and help pages. A bookmark goes through goToBookmark,
 * which has the main window open the file and hands the editor to goToPosition for the caret or
 * selection; a waypoint step goes through StudioLocate, with recording paused. The help pages'
 * back list, forward list and current page live in StudioLinks: a step rewrites them first, then
 * shows the page and refreshes the commands. Links, locating and status bar are looked up at each
 * use, and a null one makes its step do nothing.
 */
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiobrowsing.h"

#include "editor/commands/codeedittooltip.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "help/helppageview.h"
#include "help/historymanager.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocompanions.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/installation.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace {

const QString textSizeKey = QStringLiteral("Environment/Browser/Text Size");
constexpr int textSizeCount = 5;
// How far from the bookmark's line a text is looked for.
constexpr int textSearchLines = 50;

// Uses dynamic_cast because interfaces such as HelpIndex are not QObjects, so qobject_cast could
// not reach them. The answer is null both when nothing has the name and when the object lacks the
// interface.
template<typename Service>
Service *laterService(const char *name)
{
    return dynamic_cast<Service *>(LaterObjects::instance().object(QLatin1String(name)));
}

// An index from 0 (smallest) to 4 (largest); a missing setting reads as 0.
int currentTextSize()
{
    const EnvironmentPropertyValue *value = environmentSetting(textSizeKey);
    return value ? value->intValue() : 0;
}

// A file address as the path it names: "file:" URLs become local paths.
QString localPath(const QString &url)
{
    // A plain path such as "/src/a.c" has no scheme, so it is not a local-file URL and comes back
    // unchanged.
    const QUrl parsed(url);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

// "page.htm" and "#top" are relative; "/html/page.htm" and an address with a scheme are not.
bool isRelativeLink(const QString &link)
{
    return QUrl(link).scheme().isEmpty() && !link.startsWith(QLatin1Char('/'));
}

// The column of the occurrence of `text` in `line` nearest `column`; -1
// when the line does not hold it.
int nearestOccurrence(const QString &line, const QString &text, int column)
{
    // For "ab" in "ab cd ab" and column 4, the hits at 0 and 6 are 4 and 2 away, so 6 wins. The
    // comparison is strict: at column 3 both are 3 away and the left one stays.
    int best = -1;
    for (qsizetype at = line.indexOf(text); at >= 0; at = line.indexOf(text, at + 1)) {
        if (best < 0 || std::abs(int(at) - column) < std::abs(best - column))
            best = int(at);
    }
    return best;
}

} // namespace

// --- The waypoint list

StudioWaypointList::StudioWaypointList(QWidget *parent)
    : HistoryWindow(waypointHistory, tr("Waypoints"), QIcon(), "WaypointList", parent, "WaypointList")
{
}

void StudioWaypointList::updateCurrent(const QString &path, int line)
{
    // Just the path and line are known here; column -1 and the empty fields stand for the rest.
    trackWaypoint(Bookmark(Path(path), line, -1, QString(), 0, 0, 0, QString(), 0));
}

// --- Browsing

StudioBrowsing::StudioBrowsing(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioBrowsing"));
    // A dock window of the main window, closed at its site until shown.
    if (!LaterObjects::instance().object(QStringLiteral("WaypointList"))) {
        // Held by a QPointer, which turns null when the widget is destroyed, so waypointWindow()
        // can return null later.
        m_ownWaypoints = new StudioWaypointList(window);
        placeDockWindowClosed(window, m_ownWaypoints);
    }
    // The file opening is fetched when an address is shown, not here, so it need not exist yet.
    m_externalBrowser = [window](const QString &url) {
        if (StudioFileOpening *opening = window->fileOpening())
            opening->externalBrowserShowURL(url);
    };
}

StudioBrowsing *studioBrowsing(const StudioWindow *window)
{
    // Finds the object by the name its constructor sets; the two strings must stay equal. A null
    // window gives null.
    return window ? window->findChild<StudioBrowsing *>(QStringLiteral("StudioBrowsing"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

HistoryWindow *StudioBrowsing::waypointWindow() const
{
    // Looked up at each call, so a list registered later takes over from the own one. A registered
    // object of another type is passed over, and the own list is then the answer, which may be
    // null.
    if (auto *registered = qobject_cast<HistoryWindow *>(LaterObjects::instance().object(QStringLiteral("WaypointList"))))
        return registered;
    return m_ownWaypoints;
}

void StudioBrowsing::goToPosition(CodeEdit *editor, int line, int column, const QString &text)
{
    if (!editor)
        return;
    const CodeEditBuffer &buffer = editor->codeDocument().buffer();
    const int lineCount = buffer.lineCount();
    const int target = std::clamp(line - 1, 0, std::max(0, lineCount - 1));
    // A column of 0 or -1 means the start of the line. The upper limit depends on the line and is
    // applied where the caret is set.
    const int wanted = std::max(0, column - 1);
    if (!text.isEmpty()) {
        // The bookmark's line first, then the lines around it, nearest first.
        for (int distance = 0; distance <= textSearchLines; ++distance) {
            // With target 10 the order is 10, 9, 11, 8, 12 and so on, so at equal distance the
            // line above wins. At distance 0 both candidates are the target; the second look finds
            // nothing new.
            for (int candidate : {target - distance, target + distance}) {
                const CodeEditLine *record = buffer.lineAt(candidate);
                if (candidate < 0 || candidate >= lineCount || !record || (distance == 0 && candidate != target))
                    continue;
                // The wanted column also decides between several hits on a neighbouring line.
                const int at = nearestOccurrence(record->text, text, wanted);
                if (at < 0)
                    continue;
                editor->setSelection({CodeEditBufferPosition(candidate, at),
                                      CodeEditBufferPosition(candidate, at + int(text.size()))},
                                     true);
                editor->ensureCaretVisible(true);
                return;
            }
        }
    }
    // Reached without a text, or when no line in range holds it: the position alone decides.
    const CodeEditLine *record = buffer.lineAt(target);
    const int lineLength = record ? int(record->text.size()) : 0;
    editor->clearSelection();
    // Column 80 on a line of 20 characters puts the caret at the line's end, 20.
    editor->setCaretPosition(CodeEditBufferPosition(target, std::min(wanted, lineLength)));
    editor->ensureCaretVisible(true);
}

// --- Bookmarks

CodeEdit *StudioBrowsing::goToBookmark(const Bookmark &bookmark, bool)
{
    return goToBookmark(bookmark, QString());
}

CodeEdit *StudioBrowsing::goToBookmark(const Bookmark &bookmark)
{
    return goToBookmark(bookmark, QString());
}

CodeEdit *StudioBrowsing::goToBookmark(const Bookmark &bookmark, const QString &text)
{
    // A bookmark may hold a "file:" URL or a plain path; both end up as a path. An empty one opens
    // nothing.
    const QString path = localPath(bookmark.url());
    if (path.isEmpty())
        return nullptr;
    CodeEdit *editor = m_window->openTextFile(Path(path), 0, QString(), QPixmap(), nullptr);
    if (!editor)
        return nullptr;
    goToPosition(editor, bookmark.line(), bookmark.column(), text);
    CodeEditToolTip::instance()->hide();
    return editor;
}

CodeEdit *StudioBrowsing::goToBookmarkWithSnapback(const Bookmark &bookmark)
{
    return goToBookmarkWithSnapback(bookmark, QString());
}

CodeEdit *StudioBrowsing::goToBookmarkWithSnapback(const Bookmark &bookmark, const QString &text)
{
    // The snap point comes before the jump, while the caret is still at the place being left.
    if (StudioLocate *locate = studioLocate(m_window))
        locate->waypointSnapPoint();
    CodeEdit *editor = goToBookmark(bookmark, text);
    // Refreshed even when the file did not open, as the snap point may already have been taken.
    updateBrowseCommands();
    return editor;
}

// --- Waypoints

void StudioBrowsing::waypointBack()
{
    HistoryWindow *waypoints = waypointWindow();
    // Without a waypoint window an empty bookmark is passed, which stepToWaypoint answers with the
    // message.
    stepToWaypoint(waypoints ? waypoints->previousWaypoint() : Bookmark(), "No previous waypoints");
}

void StudioBrowsing::waypointForward()
{
    HistoryWindow *waypoints = waypointWindow();
    stepToWaypoint(waypoints ? waypoints->nextWaypoint() : Bookmark(), "No more waypoints");
}

// Recording is off while the step runs: arriving at a waypoint must not
// record the arrival as a new one.
void StudioBrowsing::stepToWaypoint(const Bookmark &waypoint, const char *noneMessage)
{
    if (waypoint.url().isEmpty() || !waypointHistory) {
        showStatus(QLatin1String(noneMessage));
        return;
    }
    // The earlier state is kept and put back, so a history that was already off stays off after
    // the step.
    const bool recording = waypointHistory->isEnabled();
    waypointHistory->setEnabled(false);
    if (StudioLocate *locate = studioLocate(m_window))
        locate->locateBookmark(waypoint);
    // Selecting in the list also falls within the pause, so it cannot record either.
    if (HistoryWindow *waypoints = waypointWindow())
        waypoints->selectBookmark(waypoint);
    waypointHistory->setEnabled(recording);
}

// --- The help browser's lists

void StudioBrowsing::browseForward()
{
    // The nearest page is at the front of the back list but at the end of the forward list. With
    // back [A], page B and forward [D, C], a step forward gives back [B, A], page C and forward
    // [D]; browseBack undoes exactly that.
    StudioLinks *links = studioLinks(m_window);
    if (links && !links->forwardURLs().isEmpty()) {
        QStringList back = links->backURLs();
        QStringList forward = links->forwardURLs();
        back.prepend(links->currentPage());
        const QString url = forward.takeLast();
        links->setBrowseLists(back, forward);
        links->setCurrentPage(url);
        show(url);
    }
    updateBrowseCommands();
}

void StudioBrowsing::browseBack()
{
    StudioLinks *links = studioLinks(m_window);
    if (!links)
        return;
    if (!links->backURLs().isEmpty()) {
        QStringList back = links->backURLs();
        QStringList forward = links->forwardURLs();
        // The page being left is stored before setCurrentPage replaces it.
        forward.append(links->currentPage());
        const QString url = back.takeFirst();
        links->setBrowseLists(back, forward);
        links->setCurrentPage(url);
    }
    // With an empty back list this shows the current page again.
    show(links->currentPage());
    updateBrowseCommands();
}

void StudioBrowsing::browseRefresh()
{
    if (StudioLinks *links = studioLinks(m_window))
        show(links->currentPage());
}

void StudioBrowsing::browseHome()
{
    show(installDirectory().toString() + QStringLiteral("/html/home.htm"));
    updateBrowseCommands();
}

void StudioBrowsing::browseOpenExternal()
{
    StudioLinks *links = studioLinks(m_window);
    const QString current = links ? links->currentPage() : QString();
    // A link under the pointer takes precedence over the page itself.
    QString url = m_highlightedLink.isEmpty() ? current : m_highlightedLink;
    // A relative link is resolved against the page's folder: "build.htm" on "/ide/html/home.htm"
    // becomes "/ide/html/build.htm".
    if (!m_highlightedLink.isEmpty() && isRelativeLink(m_highlightedLink))
        url = QFileInfo(localPath(current)).absolutePath() + QLatin1Char('/') + m_highlightedLink;
    if (!url.isEmpty() && m_externalBrowser)
        m_externalBrowser(url);
}

void StudioBrowsing::linkHighlighted(const QString &url)
{
    // Kept for browseOpenExternal. An empty address ends the highlight, and Open External then
    // goes back to the current page.
    m_highlightedLink = url;
    if (StudioStatusBar *status = m_window->studioStatusBar()) {
        if (url.isEmpty())
            status->clearMessage();
        else
            status->showMessage(url, 0);
    }
}

void StudioBrowsing::viewWebBrowser()
{
    if (StudioLinks *links = studioLinks(m_window)) {
        if (HelpPageView *view = links->helpView())
            m_window->focusWindow(view->pageWidget());
    }
}

void StudioBrowsing::webBrowserContextMenuRequested(const QPoint &point)
{
    // Built afresh for each request; exec() returns when the menu closes, so a local object lives
    // long enough.
    StudioPopupMenu menu(m_window);
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(&menu, QStringLiteral("BrowserContextMenu"));
    menu.removeShortcuts();
    menu.exec(point);
}

// --- Help contents

void StudioBrowsing::helpSyncContents()
{
    // One object under this name has to offer both interfaces; with either missing, nothing is
    // synchronised.
    auto *lookup = laterService<HelpContentsLookup>("HelpContentsWindow");
    auto *selection = laterService<HelpContentsSelection>("HelpContentsWindow");
    StudioLinks *links = studioLinks(m_window);
    if (!lookup || !selection || !links)
        return;
    const QString url = links->currentPage();
    // The full address is tried first, then the page without its anchor: "a.htm#b", then "a.htm".
    for (const QString &candidate : {url, url.section(QLatin1Char('#'), 0, 0)}) {
        if (!lookup->itemForUrl(candidate).isEmpty()) {
            // The filter is cleared before selecting, as it could be hiding the entry. Without a
            // match the user's filter stays.
            selection->clearFilter();
            selection->selectUrl(candidate);
            return;
        }
    }
}

void StudioBrowsing::helpReload()
{
    auto *index = laterService<HelpIndex>("HelpSystem");
    if (index)
        index->initialize();
    // Runs after the index was read, and also when there is no index.
    helpSyncContents();
    // The index is read again without a change on the screen: say so.
    m_window->showMessage(index ? QStringLiteral("The help index was reloaded.")
                                : QStringLiteral("The help system is not available."));
}

// --- Text size

void StudioBrowsing::browseIncreaseTextSize()
{
    // Wraps around: 4 is followed by 0.
    setWebBrowserTextSize((currentTextSize() + 1) % textSizeCount);
}

void StudioBrowsing::browseDecreaseTextSize()
{
    // Adding the count first keeps the remainder from going negative: from 0 it is (0 + 5 - 1) % 5
    // = 4.
    setWebBrowserTextSize((currentTextSize() + textSizeCount - 1) % textSizeCount);
}

void StudioBrowsing::browseSmallestTextSize() { setWebBrowserTextSize(0); }
void StudioBrowsing::browseSmallerTextSize() { setWebBrowserTextSize(1); }
void StudioBrowsing::browseMediumTextSize() { setWebBrowserTextSize(2); }
void StudioBrowsing::browseLargerTextSize() { setWebBrowserTextSize(3); }
void StudioBrowsing::browseLargestTextSize() { setWebBrowserTextSize(4); }

void StudioBrowsing::setWebBrowserTextSize(int size)
{
    // Writes the setting and nothing else; the range is not checked here, so callers pass 0 to 4.
    if (EnvironmentPropertyValue *value = environmentSetting(textSizeKey))
        value->setValue(size);
}

// --- Helpers

void StudioBrowsing::show(const QString &url)
{
    // The current page may be empty, for example before any page was shown.
    if (url.isEmpty())
        return;
    if (StudioLinks *links = studioLinks(m_window))
        links->focusURL(url);
}

void StudioBrowsing::updateBrowseCommands()
{
    if (StudioLinks *links = studioLinks(m_window))
        links->updateBrowseActions();
}

void StudioBrowsing::showStatus(const QString &text)
{
    if (StudioStatusBar *status = m_window->studioStatusBar())
        status->showMessage(text, 0);
}

// The window's own command of the text-size drop-down goes to the same
// slot.
void StudioWindow::browseIncreaseTextSize()
{
    if (StudioBrowsing *browsing = studioBrowsing(this))
        browsing->browseIncreaseTextSize();
}
