/*
 * Takes two independent pictures: pendingShot connects a checkout to a Project window and counts
 * the rows of the pending list, while explorerShot browses a repository held in two maps.
 * PictureRepository answers a listing in two steps, listDirectory choosing the entries and
 * nextEntry handing them out one at a time. Both shots pump events through settle before they grab
 * and use drawnText to check that their lists show text. pendingChangesShots runs both, even when
 * the first one fails.
 */
#pragma once

// Pictures of the Pending Changes window over a real Subversion checkout
// read through the test-only provider, with its command strip
// (pendingchanges.png, probed: one row per changed file, text drawn in the
// list), and of the repository explorer over a small repository served by
// an in-picture provider, its trunk opened and selected
// (repositoryexplorer.png, probed: text in both views).

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolexplorer.h"
#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/shots/shot_projectexplorer_checkout.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QMap>

#include <cstdio>
#include <memory>
#include <string>

namespace pendingshots {

// Some dark pixels inside the widget: its text was drawn.
inline bool drawnText(const QImage &image, const QWidget *top, const QWidget *widget, const char *what)
{
    // Widget position within the grabbed top-level widget, so the picture must be a grab of that
    // same widget.
    const QRect rect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    // Stops at the first dark pixel; the message is printed only after the whole area was searched
    // in vain.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y).value() < 100)
                return true;
    std::fprintf(stderr, "probe failed: no text in the %s\n", what);
    return false;
}

inline void settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// A repository of a few directories and files.
class PictureRepository : public NullSourceControlProvider
{
public:
    // Keyed by full location. A directory without a key of its own, such as src under the trunk,
    // lists as empty.
    QMap<QString, QStringList> directories{
        {"file:///srv/repos/firmware", {"trunk", "branches", "tags"}},
        {"file:///srv/repos/firmware/trunk", {"src", "include", "boards"}},
        {"file:///srv/repos/firmware/branches", {"release-1.2"}},
    };
    QMap<QString, QStringList> files{
        {"file:///srv/repos/firmware", {"README.md"}},
        {"file:///srv/repos/firmware/trunk",
         {"CMakeLists.txt", "firmware.kwp", "main.c", "uart.c", "uart.h", "clock.c", "LICENSE"}},
    };

    // Must be a key of the maps above, or the top listing would be empty.
    const char *explorerRoot() override { return "file:///srv/repos/firmware"; }
    bool listDirectory(const char *directory, int kind, int &count) override
    {
        // Kind 1 selects directories, every other kind files. For the trunk with kind 1, count
        // becomes 3 and nextEntry then yields src, include and boards. An unknown location gives
        // count 0 and still returns true.
        m_listed = (kind == 1 ? directories : files).value(QString::fromLatin1(directory));
        // Each listing starts over, so a second listDirectory drops whatever was left of the one
        // before.
        m_next = 0;
        count = int(m_listed.size());
        return true;
    }
    const char *nextEntry() override
    {
        // The text is kept in a member because the caller gets a bare pointer, good only until the
        // next call. Past the last entry the result is an empty string, not null.
        m_entry = m_listed.value(m_next++).toStdString();
        return m_entry.c_str();
    }

private:
    QStringList m_listed;
    qsizetype m_next = 0;
    std::string m_entry;
};

inline bool explorerShot(const QString &output)
{
    // Declared before the explorer, which holds its address, so that it outlives it.
    PictureRepository repository;
    SourceCodeControlExplorer explorer(nullptr, QStringLiteral("Repository Explorer"), &repository, false);
    StudioListView *directories = explorer.directoryView();
    QTreeWidgetItem *root = directories->topLevelItem(0);
    // A missing root and a root without children both end here as null and are reported together.
    QTreeWidgetItem *trunk = root ? root->child(0) : nullptr;
    if (!trunk) {
        std::fprintf(stderr, "probe failed: the explorer listed no directories\n");
        return false;
    }
    directories->expandItem(trunk);
    directories->setCurrentItem(trunk);
    // Chosen after the trunk became current; index 2 is the third file row.
    explorer.fileView()->setCurrentItem(explorer.fileView()->topLevelItem(2));
    explorer.resize(560, 560);
    explorer.show();
    settle();
    const QImage picture = explorer.grab().toImage();
    picture.save(output + QStringLiteral("/repositoryexplorer.png"));
    // A single ampersand, so the second probe runs and prints its message even when the first has
    // failed.
    return drawnText(picture, &explorer, directories->viewport(), "explorer's directories")
           & drawnText(picture, &explorer, explorer.fileView()->viewport(), "explorer's files");
}

inline bool pendingShot(const QString &output)
{
    // Made first and therefore destroyed last, after the windows in the block below.
    checkoutshot::CheckoutScene checkout;
    if (!checkout.make())
        return false;
    checkout.addFiles(checkout.project());
    bool ok = true;
    {
        // The strip's commands are copies of the command table's.
        QWidget owner;
        GUIBuilder builder;
        // The source directory is a macro joined to the path at compile time, so the definition is
        // read from the source tree, not from an installed copy.
        builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
        Actions table(&owner);
        PendingChangesWindow pending(QStringLiteral("Pending Changes"), QIcon(), "PendingChangesWindow", nullptr,
                                     "PendingChangesWindow");
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                             "$ide_project_explorer");
        // Paired with the disconnect at the end of the block, which has to happen while the window
        // still exists.
        checkout.connect(window);
        PendingChangesListView *list = pending.listView();
        // Columns count from 0, so this sorts by the fourth. Sorting comes before the selection,
        // which picks rows by position.
        list->sortItems(3, Qt::AscendingOrder);
        list->resizeColumnToContents(0);
        list->resizeColumnToContents(1);
        list->resizeColumnToContents(2);
        pending.resize(640, 220);
        pending.show();
        settle();
        // With fewer than two rows nothing is selected, and the count probe further down reports
        // the shortage.
        if (list->topLevelItemCount() > 1) {
            list->topLevelItem(0)->setSelected(true);
            list->topLevelItem(1)->setSelected(true);
        }
        settle();
        const QImage image = pending.grab().toImage();
        image.save(output + QStringLiteral("/pendingchanges.png"));
        // mod.c, upd.c, new.c and src/deepmod.c have changes; clean.c and
        // src/deep.c none, loose.c is not under control.
        if (list->topLevelItemCount() != 4) {
            std::fprintf(stderr, "probe failed: %d pending rows, 4 expected\n", list->topLevelItemCount());
            ok = false;
        }
        ok &= drawnText(image, &pending, list->viewport(), "pending changes list");
        // The right side of this assignment is always evaluated, so the checkout is disconnected
        // even after a failed probe.
        ok &= checkout.disconnect(window);
    }
    return ok;
}

} // namespace pendingshots

// Both pictures; false when a probe failed.
inline bool pendingChangesShots(const QString &output)
{
    // The first result is stored before the second shot runs. In the return, explorerShot stands
    // left of the operator so that a false result here cannot skip it.
    const bool pending = pendingshots::pendingShot(output);
    return pendingshots::explorerShot(output) && pending;
}
