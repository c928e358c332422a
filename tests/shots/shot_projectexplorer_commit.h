/*
 * Runs a recursive Commit far enough to picture its file dialog, then cancels it. The operation
 * blocks in a modal dialog, so commitDialogShot starts a timer first, and the timer's handler
 * fills, grabs and rejects the dialog from inside that dialog's event loop. The handler reports
 * through captured locals, which are checked once the operation has returned, while showsSomething
 * tells whether the file list was painted.
 */
#pragma once

// The file dialog of a recursive Commit, as the Project window opens it over
// three changed files of a folder (an in-process provider answers), with a
// comment typed in.

#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "tests/projectexplorer/operationprovider.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <cstdio>

namespace commitshot {

// True when the rectangle of the image holds more than one colour.
inline bool showsSomething(const QImage &image, const QRect &rect)
{
    // Clipped to the picture so that no pixel outside it is read; a rectangle wholly outside
    // counts as blank.
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return false;
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

inline bool commitDialogShot(projecttreetest::EnvironmentFixture &settings, const QString &output)
{
    using F = SourceControlFileStatus;
    bool ok = true;
    // Stays at -1 when the dialog never came up, which the final message tells apart from an empty
    // list.
    int rows = -1;
    bool grabbed = false;
    {
        scoperationstest::OperationsFixture f(&settings);
        ProjectElement *project =
            f.window.tree.add(f.window.tree.solution, QStringLiteral("project"), QStringLiteral("Firmware"));
        ProjectElement *folder = f.window.tree.add(project, QStringLiteral("folder"), QStringLiteral("Source Files"));
        // Three files carry a change and board.c is merely controlled, so the dialog is expected
        // to list 3 of the 4.
        const std::pair<const char *, int> files[] = {
            {"src/main.c", F::controlled | F::modified},
            {"src/uart.c", F::controlled | F::added},
            {"src/clock.c", F::controlled | F::removed},
            {"src/board.c", F::controlled},
        };
        for (const auto &[file, flags] : files) {
            f.addFile(folder, QStringLiteral("/w/") + QLatin1String(file));
            f.provider.flags[file] = flags;
        }
        if (!f.connect()) {
            std::fprintf(stderr, "probe failed: the commit picture's window did not connect\n");
            return false;
        }
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(QApplication::activeModalWidget());
            // Polling goes on until the right dialog is the active one. The flag is set before
            // processEvents below, which can fire the timer again while this handler is still
            // running.
            if (!dialog || grabbed)
                return;
            grabbed = true;
            dialog->commentEdit()->setText(QStringLiteral("Faster UART start-up"));
            dialog->resize(520, 340);
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QImage picture = dialog->grab().toImage();
            picture.save(output + QStringLiteral("/commitdialog.png"));
            StudioTreeWidget *list = dialog->fileList();
            rows = list->topLevelItemCount();
            const QRect listArea(list->viewport()->mapTo(dialog, QPoint(0, 0)), list->viewport()->size());
            if (!showsSomething(picture, listArea)) {
                std::fprintf(stderr, "probe failed: the commit dialog's file list is blank\n");
                ok = false;
            }
            // Ends the modal loop without committing, so that runSourceControlOperation can
            // return.
            dialog->reject();
        });
        // Must be running before the operation starts, since that call does not return while the
        // dialog is open.
        poll.start(20);
        f.w()->listView()->setCurrentItem(f.row(folder));
        f.w()->runSourceControlOperation(SourceControlOperation::Commit | SourceControlOperation::Recursive);
    }
    if (!grabbed || rows != 3) {
        std::fprintf(stderr, "probe failed: the commit dialog showed %d rows\n", rows);
        ok = false;
    }
    return ok;
}

} // namespace commitshot
