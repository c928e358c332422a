/*
 * Answers the window's help lookups from one help system and its contents window. The constructor
 * prepares the contents window, adds the help directory and initializes the system, then offers
 * this object under two names among the later objects. Every lookup afterwards goes through
 * m_system, a guarded pointer that turns null when the help system is destroyed, or through
 * contentsWindow(), which checks it. With either missing, actions do nothing, lists come back
 * empty and the keyword lookup answers false.
 */
#include "mainwindow/studiowindow/studiohelp.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsystem.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/installation.h"

StudioHelp::StudioHelp(StudioWindow *window) : QObject(window), m_system(new HelpSystem(window))
{
    setObjectName(QStringLiteral("StudioHelp"));
    // The package files are set before initialize() below runs; the contents window may be
    // missing, and the help system is still set up then.
    if (HelpContentsWindow *contents = contentsWindow()) {
        // Closed at its dock site until its command shows it.
        placeDockWindowClosed(contents, window->perspective());
        contents->setPackageFiles(packageDocuments);
    }
    // Added before initialize(), so that the directory is already known when the system sets
    // itself up.
    m_system->addHelpDirectory(installDirectory().toString() + QStringLiteral("/html"));
    m_system->initialize();
    // Unless a later library registered its own.
    for (const QString &name : {QStringLiteral("HelpContentsWindow"), QStringLiteral("HelpSystem")}) {
        // Each name is tested by itself: if only "HelpSystem" is taken, this object still answers
        // for "HelpContentsWindow".
        if (!LaterObjects::instance().object(name))
            LaterObjects::instance().registerObject(name, this);
    }
}

StudioHelp::~StudioHelp() = default;

// Finds the help by its type among the window's direct children, which works because the
// constructor makes the window its QObject parent. The answer is null for a null window or one
// without help, so callers must test it.
StudioHelp *StudioHelp::of(const QObject *window)
{
    return window ? window->findChild<StudioHelp *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

HelpContentsWindow *StudioHelp::contentsWindow() const
{
    return m_system ? m_system->contentsWindow() : nullptr;
}

// Lists the matching row first and then its ancestors up to the top level: a row C below B below A
// gives C, B, A. An address without a row gives an empty list.
QList<HelpContentsEntry> StudioHelp::itemForUrl(const QString &url) const
{
    QList<HelpContentsEntry> entries;
    HelpContentsWindow *contents = contentsWindow();
    ContentsListViewItem *entry = contents ? contents->itemForUrl(url) : nullptr;
    for (QTreeWidgetItem *at = entry; at; at = at->parent()) {
        auto *row = dynamic_cast<ContentsListViewItem *>(at);
        // A row of another type has no url() to ask, so the text of its second column stands in.
        entries.append({at->text(0), row ? row->url(true) : at->text(1)});
    }
    return entries;
}

QList<HelpContentsEntry> StudioHelp::topics() const
{
    QList<HelpContentsEntry> entries;
    HelpContentsWindow *contents = contentsWindow();
    ContentsListView *view = contents ? contents->contentsView() : nullptr;
    if (!view)
        return entries;
    // The walk goes on from the first row through all that follow it.
    QList<ContentsListViewItem *> items;
    view->collectItems(view->topLevelItemCount() ? view->topLevelItem(0) : nullptr, items);
    for (const ContentsListViewItem *item : items) {
        // The depth is the number of ancestors: 0 for a top-level row, 2 for a row below a child
        // of one. It lets the flat list keep the shape of the tree.
        int depth = 0;
        for (const QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            ++depth;
        entries.append({item->title(), item->url(true), depth});
    }
    return entries;
}

void StudioHelp::populatePackages()
{
    if (HelpContentsWindow *contents = contentsWindow())
        contents->populatePackages();
}

void StudioHelp::selectUrl(const QString &url)
{
    if (HelpContentsWindow *contents = contentsWindow())
        contents->syncContents(url);
}

void StudioHelp::clearFilter()
{
    if (HelpContentsWindow *contents = contentsWindow())
        contents->doSearch(QString());
}

// Runs the initialization the constructor has already run once, so it must stay repeatable.
void StudioHelp::initialize()
{
    if (m_system)
        m_system->initialize();
}

// False means either that no page was shown for the keyword or that the help system is gone.
bool StudioHelp::showHelpOnKeyword(const QString &keyword)
{
    return m_system && m_system->showHelpOnKeyword(keyword);
}

void StudioHelp::nextTopic()
{
    if (HelpContentsWindow *contents = contentsWindow())
        contents->nextTopic();
}

void StudioHelp::previousTopic()
{
    if (HelpContentsWindow *contents = contentsWindow())
        contents->previousTopic();
}
