/*
 * Builds a small solution, flags three files and excludes one folder through the Project window's
 * own commands, then grabs the window and searches the flagged rows for their fill colours. The
 * table of files, flag names and fill numbers drives both halves: the names go to setFlag, the
 * numbers give the expected colours. Those commands act on the current row, so each call follows a
 * setCurrentItem.
 */
#pragma once

// Flagged files and an excluded folder in the Project window (flags.png):
// files flagged through setFlag with a bright, a grey and a dark fill, a
// folder excluded from the build with excludeFromBuild. Probed: each
// flagged row's icon shows its fill's colour.

#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/shots/shotsheet.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QApplication>

#include <cstdio>

inline bool flagsShot(const QString &output)
{
    // Read before the local host exists and put back after the block that destroys it.
    GuiHost *previous = guiHost();
    bool ok = true;
    {
        SolutionTree tree(QStringLiteral("/work/demo/Flags.kwp"));
        tree.solution->setDisplayName(QStringLiteral("Flags"));
        projectwindowtest::SolutionGuiHost host(&tree.system);
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Blinky"));
        ProjectElement *sources = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source Files"));
        // The flag name and the fill number of a row must describe the same colour, since one sets
        // the flag and the other is what the probe compares with.
        const struct {
            const char *file;
            const char *flag;
            int fill;
        } flagged[] = {{"main.c", "Red", 1}, {"clock.c", "Gray", 13}, {"uart.c", "Dark Blue", 23}};
        // Kept in the order of the table, so one index finds a file's element, flag and fill.
        QList<ProjectElement *> files;
        for (const auto &row : flagged) {
            files.append(tree.add(sources, QStringLiteral("file")));
            files.last()->setFileName(QString::fromLatin1(row.file));
        }
        // Not added to the list, so board.c gets no flag and is not probed.
        tree.add(sources, QStringLiteral("file"))->setFileName(QStringLiteral("board.c"));
        ProjectElement *tests = tree.add(project, QStringLiteral("folder"), QStringLiteral("Tests"));
        tree.add(tests, QStringLiteral("file"))->setFileName(QStringLiteral("test_uart.c"));

        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow", nullptr,
                             "$ide_project_explorer");
        int counter = 0;
        window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
        ProjectListView *view = window.listView();
        for (int i = 0; i < files.size(); ++i) {
            // setFlag is told only the flag's name, so the row to be flagged has to be made
            // current first.
            view->setCurrentItem(window.itemOf(files.at(i)));
            window.setFlag(QString::fromLatin1(flagged[i].flag));
        }
        view->setCurrentItem(window.itemOf(tests));
        window.excludeFromBuild(true);
        view->expandAll();
        // Leaves the project row current, so the current-row highlight lies on none of the probed
        // rows.
        view->setCurrentItem(window.itemOf(project));
        window.resize(320, 300);
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(output + QStringLiteral("/flags.png"));
        for (int i = 0; i < files.size(); ++i) {
            // The expected colour is one pixel of the fill, at (8, 8). The match below is exact,
            // so a blended or tinted icon colour would not count.
            const QColor fill = bookmarkFillPixmap(flagged[i].fill)->toImage().pixelColor(8, 8);
            const QRect row = view->visualItemRect(window.itemOf(files.at(i)));
            // visualItemRect is relative to the viewport, the picture to the window, hence the
            // mapping. Only the first 80 pixels of the row are searched: a row 20 pixels high
            // gives 1600 candidates.
            const QRect icons(view->viewport()->mapTo(&window, row.topLeft()), QSize(80, row.height()));
            bool found = false;
            for (int y = icons.top(); y <= icons.bottom() && !found; ++y) {
                // valid() comes first, because a row scrolled or cut off below the window would
                // put points outside the image.
                for (int x = icons.left(); x <= icons.right() && !found; ++x)
                    found = image.valid(x, y) && image.pixelColor(x, y) == fill;
            }
            if (!found) {
                // Each missing flag gets its own message; the loop goes on to the other files.
                std::fprintf(stderr, "probe failed: no %s flag on %s\n", flagged[i].flag, flagged[i].file);
                ok = false;
            }
        }
    }
    setGuiHost(previous);
    return ok;
}
