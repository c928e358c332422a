// The keyboard map for review: the dialog over the whole command table, with
// a few keys, descriptions and recorded menu paths (keyboardmap-dialog.png),
// and every command image of the table with its command's name
// (keyboardmap-images.png; the images the icon registry lacks are drawn
// plates with the name's first letter). Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "widgets/dialogs/keyboardmapdialog.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

// Gives one command of the table its key, alternate key and description. Key texts are read in
// Qt's portable form, so they don't depend on the platform or the language. A null alternate
// leaves the command's alternate key untouched.
void describe(Actions &table, Actions::Command id, const char *key, const char *alternate, const char *status)
{
    StudioAction *command = table.command(id);
    command->setAccel(QKeySequence::fromString(QLatin1String(key), QKeySequence::PortableText));
    if (alternate)
        command->setAlternateAccel(QKeySequence::fromString(QLatin1String(alternate), QKeySequence::PortableText));
    command->setStatusTip(QLatin1String(status));
}

// Changes the shared table before the dialog is constructed, so the keys, texts and menu path are
// in place when its rows are made. The commands keep these changes after the return.
QImage dialogShot(Actions &table, bool &ok)
{
    describe(table, Actions::EditCopy, "Ctrl+C", "Ctrl+Ins", "Copies the selection to the clipboard");
    describe(table, Actions::EditCut, "Ctrl+X", "Shift+Del", "Cuts the selection to the clipboard");
    describe(table, Actions::FileOpenFile, "Ctrl+O", nullptr, "Opens a file");
    describe(table, Actions::BuildBuildProject, "F7", nullptr, "Builds the active project");
    // The comma makes one sequence of two strokes, pressed one after the other. It is not a key
    // with an alternate, which would go in the next argument.
    describe(table, Actions::EditComment, "Ctrl+K, Ctrl+C", nullptr,
             "Comments the selected lines");
    QMenuBar bar;
    QMenu file;
    file.setWindowTitle(QStringLiteral("&File"));
    GUIBuilder builder;
    builder.build(&bar, QStringLiteral("none"));
    // Together with the call below this records a chain from the command to the File menu to the
    // bar, which is the menu path for the dialog. The menus themselves are not shown.
    GUIBuilder::recordMenuParent(&file, &bar);
    table.command(Actions::FileOpenFile)->setMenuText(QStringLiteral("&Open File..."));
    GUIBuilder::recordMenuParent(table.command(Actions::FileOpenFile), &file);

    KeyboardMapDialog dialog(nullptr);
    // The rows with keys first, as a user sorting by the Keys column sees them.
    dialog.listView()->setSorting(2, false);
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    // A lower bound: 497 top-level rows pass and 496 fail, while commands added to the table later
    // do no harm.
    if (dialog.listView()->topLevelItemCount() < 497) {
        std::fprintf(stderr, "probe failed: %d rows\n", dialog.listView()->topLevelItemCount());
        ok = false;
    }
    return image;
}

// Finds the commands as children of the window, at any depth, so the table must have been built on
// this same window. Commands with a null icon get no cell.
QImage imageSheet(const QWidget &window, bool &ok)
{
    QList<StudioAction *> withImages;
    for (StudioAction *command : window.findChildren<StudioAction *>()) {
        if (!command->icon().isNull())
            withImages.append(command);
    }
    constexpr int cellWidth = 190;
    constexpr int cellHeight = 22;
    constexpr int columns = 6;
    QImage sheet = contactSheet(withImages.size(), cellWidth, cellHeight, columns);
    QPainter painter(&sheet);
    painter.setFont(labelFont());
    for (int i = 0; i < withImages.size(); ++i) {
        // Cells fill row by row. Index 8 with 6 columns is column 2 of row 1, so its corner is at
        // (380, 22).
        const QPoint corner((i % columns) * cellWidth, (i / columns) * cellHeight);
        painter.drawPixmap(corner + QPoint(3, 3), withImages.at(i)->icon().pixmap(16, 16));
        // The text starts at 24, right of the icon that covers 3 to 18, and ends 2 pixels before
        // the next cell.
        painter.drawText(QRect(corner + QPoint(24, 0), QSize(cellWidth - 26, cellHeight)),
                         Qt::AlignVCenter | Qt::AlignLeft, withImages.at(i)->objectName());
    }
    // Painting has to end before the sheet is read by the probe and returned.
    painter.end();
    // BookmarkGoTo1 has no registered image: its plate is drawn.
    const int index = withImages.indexOf(qobject_cast<StudioAction *>(
        window.findChild<StudioAction *>(QStringLiteral("BookmarkGoTo1"))));
    // The list has no null entries, so a command that doesn't exist and one without an icon both
    // give -1 and end here.
    if (index < 0) {
        std::fprintf(stderr, "probe failed: BookmarkGoTo1 has no image\n");
        ok = false;
    } else {
        const QPoint corner((index % columns) * cellWidth, (index / columns) * cellHeight);
        // 3 is the icon's margin in the cell. The probe hits the icon at (2, 8), near its left
        // edge and half way down, away from the letter.
        ok = probe(sheet, corner + QPoint(3 + 2, 3 + 8), QColor(0xdc, 0xe4, 0xf0), "the drawn plate", 24) && ok;
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    bool ok = true;
    QWidget window;
    Actions table(&window);
    // The shot clears ok by reference before the right side of && reads it, so a failed probe and
    // a failed save both reach the exit code.
    ok = dialogShot(table, ok).save(output + QStringLiteral("/keyboardmap-dialog.png")) && ok;
    ok = imageSheet(window, ok).save(output + QStringLiteral("/keyboardmap-images.png")) && ok;
    return ok ? 0 : 1;
}
