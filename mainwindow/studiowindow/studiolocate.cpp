/*
 * Takes the user to the place a bookmark names, and wires output views so that their bookmarks
 * arrive here. locate tries its ways in a fixed order: links, solutions and HTML pages go to
 * StudioLinks with their origin, a missing or binary file leaves just its title in the status bar,
 * and what remains opens as bytes or in a text editor with the caret placed. Views are connected
 * by signal signature, so they need no common base class. The waypoint methods store the caret's
 * place before a jump.
 */
#include "mainwindow/studiowindow/studiolocate.h"

#include "editor/commands/codeedittooltip.h"
#include "editor/core/codeedit.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"
#include "help/historymanager.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/linkclassification.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/path.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QUrl>

#include <algorithm>

namespace {

// The caret to `column` (0-based) of its line, with `length` characters
// from there marked (as far as the line goes).
void putLocatedCursorOn(CodeEdit *editor, int column, int length)
{
    if (column < 0)
        return;
    // The line is the one the caret stands on, so the editor must have been brought to it before
    // this call.
    const int line = editor->caretModel().position().line;
    const CodeEditLine *text = editor->codeDocument().buffer().lineAt(line);
    // Both ends are held within the line. On a line of 10 characters, column 7 with length 5 marks
    // 7 to 10; column 12 puts the caret at 10 with nothing marked. A line that does not exist
    // counts as empty.
    const int lineLength = text ? int(text->text.size()) : 0;
    const int start = std::min(column, lineLength);
    const int end = std::min(start + std::max(length, 0), lineLength);
    if (end > start) {
        editor->setSelection({CodeEditBufferPosition(line, start), CodeEditBufferPosition(line, end)}, true);
    } else {
        editor->clearSelection();
        editor->setCaretPosition(CodeEditBufferPosition(line, start));
    }
}

bool isDiagnosticKind(int kind)
{
    // This relies on the order of Bookmark's values: whatever lies from Note to Fatal counts as a
    // diagnostic.
    return kind >= Bookmark::Note && kind <= Bookmark::Fatal;
}

bool locateHasSignal(const QObject *object, const char *signature)
{
    // The signature must be in Qt's normalized form, such as "message(QString)", without "const"
    // and "&", or it is not found. A null object is allowed and has no signals.
    return object && object->metaObject()->indexOfSignal(signature) >= 0;
}

bool locateHasSlot(const QObject *object, const char *signature)
{
    return object && object->metaObject()->indexOfSlot(signature) >= 0;
}

} // namespace

StudioLocate::StudioLocate(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioLocate"));
}

StudioLocate *studioLocate(const StudioWindow *window)
{
    return window ? window->findChild<StudioLocate *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool StudioLocate::isBinaryFileName(const QString &name)
{
    // The name is judged by its ending alone and by case: "main.o" matches, "MAIN.O" does not. The
    // file need not exist.
    static const char *const suffixes[] = {".o", ".kwo", ".obj", ".elf", ".kwx", ".exe", ".a", ".kwa", ".lib"};
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&name](const char *suffix) { return name.endsWith(QLatin1String(suffix)); });
}

WaypointListInterface *StudioLocate::waypointList()
{
    auto *registered = dynamic_cast<WaypointListInterface *>(LaterObjects::instance().object(QStringLiteral("WaypointList")));
    // The member stands in when no list is registered, so the result is not null and
    // waypointSnapPoint can use it untested.
    return registered ? registered : &m_keptWaypoint;
}

void StudioLocate::locateBookmark(const Bookmark &bookmark)
{
    locate(bookmark, LinkOrigin::Trusted);
}

void StudioLocate::locateOutputBookmark(const Bookmark &bookmark)
{
    locate(bookmark, LinkOrigin::Untrusted);
}

QString StudioLocate::localFile(const QString &url)
{
    return linkProtocol(url) == QLatin1String("file") && !QDir::isAbsolutePath(url) ? QUrl(url).toLocalFile() : url;
}

void StudioLocate::linkClicked(const Bookmark &bookmark)
{
    locateBookmark(bookmark);
}

void StudioLocate::locate(const Bookmark &bookmark, LinkOrigin origin)
{
    const QString url = bookmark.url();
    const auto showLink = [&] {
        if (StudioLinks *links = studioLinks(m_window)) {
            links->focusURL(url, origin);
            links->updateBrowseActions();
        }
    };
    const QString protocol = linkProtocol(url);
    // An address with another protocol leaves here, before it could be taken for a file name and
    // looked up on disk.
    if (!protocol.isEmpty() && protocol != QLatin1String("file"))
        return showLink();
    const QString file = localFile(url);
    const QString suffix = QFileInfo(file).suffix();
    const bool solution = suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
                          || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
    // A solution is loaded just when the bookmark names no place in it. With a line, say 12, it
    // goes on to the editor as text.
    if (solution && bookmark.line() == -1 && bookmark.column() == -1)
        return showLink();
    // An HTML page without a line is for reading and goes to the links; with a line, as in a
    // message about its source, it goes on to the editor.
    if (!url.isEmpty() && bookmark.line() <= 0
        && (url.endsWith(QLatin1String(".htm")) || url.endsWith(QLatin1String(".html"))))
        return showLink();
    // There is no text to open here, so the bookmark's title is what the user gets to see.
    if (url.isEmpty() || isBinaryFileName(url) || !Path(file).exists())
        return showInStatusBar(bookmark);
    // A file of a binary kind has no lines to go to: its bytes show.
    if (StudioFileOpening *opening = m_window->fileOpening(); opening && opening->isBinaryKind(Path(file))) {
        opening->openBinaryFile(Path(file));
        return;
    }
    CodeEdit *editor = m_window->locateTextEditor(Path(file), bookmark.column(), bookmark.line());
    if (!editor)
        return;
    // Bookmark columns count from 1 and the editor's from 0, so 5 becomes 4. Columns 0 and -1 turn
    // negative, and the caret then stays where opening the file left it.
    putLocatedCursorOn(editor, bookmark.column() - 1, bookmark.length());
    if (isDiagnosticKind(bookmark.severity())) {
        if (auto *tip = m_window->findChild<CodeEditToolTip *>())
            tip->hide();
    }
}

void StudioLocate::showInStatusBar(const Bookmark &bookmark)
{
    StudioStatusBar *status = m_window->studioStatusBar();
    if (!status)
        return;
    const QString title = bookmark.title();
    switch (bookmark.severity()) {
    case Bookmark::Remark:
        return status->find(title);
    case Bookmark::Note:
        return status->note(title);
    case Bookmark::Warning:
        return status->warning(title);
    case Bookmark::Error:
    case Bookmark::Fatal:
        return status->error(title);
    default:
        return status->showMessage(title);
    }
}

void StudioLocate::connectView(QObject *view, const QString &title)
{
    if (auto *output = dynamic_cast<OutputViews *>(LaterObjects::instance().object(QStringLiteral("OutputWindow"))))
        output->addView(view, title);
    // The view is wired even when there is no Output window to add it to.
    wireView(view);
}

void StudioLocate::wireView(QObject *view)
{
    // The view's class is not known here, so its signals are tested by name and connected by
    // string. These connections are not unique: wiring a view twice would deliver its bookmarks
    // twice.
    if (locateHasSignal(view, "locateBookmark(Bookmark)"))
        connect(view, SIGNAL(locateBookmark(Bookmark)), this, SLOT(locateOutputBookmark(Bookmark)));
    if (locateHasSignal(view, "message(QString)"))
        connect(view, SIGNAL(message(QString)), m_window, SLOT(showMessage(QString)));
    if (locateHasSlot(view, "fileLinesChanged(Path,int,int)"))
        connect(m_window, SIGNAL(fileLinesChanged(Path,int,int)), view, SLOT(fileLinesChanged(Path,int,int)));
}

void StudioLocate::connectBuildLog(QObject *log, const QString &title)
{
    if (!log)
        return;
    if (auto *output = dynamic_cast<OutputViews *>(LaterObjects::instance().object(QStringLiteral("OutputWindow"))))
        output->addView(log, title);
    wireBuildLog(log);
}

void StudioLocate::wireBuildLog(QObject *log)
{
    if (!log)
        return;
    wireView(log);
    // The text view: the log's "textView" property, else the second page
    // of a log that shows its pages in a stack.
    auto *textView = log->property("textView").value<QObject *>();
    // The pages are looked at only when the property gave nothing. A stack with fewer than two
    // pages returns null, which the signal test below accepts.
    if (auto *pages = qobject_cast<QStackedWidget *>(log); !textView && pages)
        textView = pages->widget(1);
    if (locateHasSignal(textView, "locateBookmark(Bookmark)"))
        connect(textView, SIGNAL(locateBookmark(Bookmark)), this, SLOT(locateOutputBookmark(Bookmark)));
    StudioStatusBar *status = m_window->studioStatusBar();
    for (const char *kind : {"error", "warning", "note"}) {
        const QByteArray signature = QByteArray(kind) + "(QString)";
        // The signatures are put together at run time, so the SIGNAL and SLOT macros cannot be
        // used. "2" and "1" are the prefixes those macros add: "2error(QString)" on the log is
        // joined to "1error(QString)" on the status bar.
        if (status && locateHasSignal(log, signature.constData()))
            connect(log, QByteArray("2" + signature).constData(), status, QByteArray("1" + signature).constData());
    }
}

void StudioLocate::connectOutputView(QObject *view, const QString &title)
{
    if (view)
        connectView(view, title);
}

void StudioLocate::waypointSnapPoint()
{
    // The editor is sought first as the target of the proxy actions, then from the focus widget up
    // through its parents, as the focus may lie on a child of the editor, and last as the active
    // widget of the main group.
    CodeEdit *editor = qobject_cast<CodeEdit *>(ProxyAction::target());
    for (QWidget *widget = QApplication::focusWidget(); widget && !editor; widget = widget->parentWidget())
        editor = qobject_cast<CodeEdit *>(widget);
    if (!editor && m_window->mainWindowGroup())
        editor = qobject_cast<CodeEdit *>(m_window->mainWindowGroup()->activeWidget());
    // Without an editor or a history nothing has been changed yet, and the waypoints stay as they
    // are.
    if (!editor || !waypointHistory)
        return;
    WaypointListInterface *list = waypointList();
    const Bookmark current = list->currentWaypoint();
    // An empty address means that the user stands on no waypoint, so there is nothing to remove
    // before the new mark is stored.
    if (!current.url().isEmpty())
        waypointHistory->removeFrom(current);
    Bookmark mark = editor->currentBookmark();
    // The mark is pinned before it is stored, so the history and the list are both given the
    // pinned one.
    mark.setPinned(true);
    waypointHistory->store(mark);
    list->setCurrentWaypoint(mark);
}

CodeEdit *StudioLocate::snapAndGoToLocation(const LanguageServer::Position &position, const QString &uri)
{
    // The place must be stored before the jump; afterwards the caret would already stand at the
    // target and the way back would be lost.
    waypointSnapPoint();
    CodeEdit *editor = m_window->goToLocation(position, uri);
    if (StudioLinks *links = studioLinks(m_window))
        links->updateBrowseActions();
    return editor;
}
