// Quick open and its relatives for review (quickopen.png): the quick-open
// popup at a folder with the filter "ma" (matched characters in red, the
// place strip, the back and forward buttons), a chooser whose filter fits
// nothing ("No match" in red), and the address field with its "1 of n"
// badge above its list of matches. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/choosers/quickopendialog.h"
#include "framework/documents/virtualstore.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/addresscombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>

namespace {

class Fruits : public MatchIterator
{
public:
    // Matching is case-sensitive and marks the first occurrence alone, as a start and a length:
    // "an" finds banana with the range 1, 2, and "ap" finds apple and apricot with 0, 2. An empty
    // filter is found at 0 in each name, so all three come back with a range of length 0.
    QList<Match> matches(const QString &filter) override
    {
        QList<Match> result;
        for (const char *text : {"apple", "apricot", "banana"}) {
            const QString name = QString::fromLatin1(text);
            const int at = name.indexOf(filter);
            if (at < 0)
                continue;
            Match match;
            match.text = name;
            match.ranges = {{at, int(filter.size())}};
            result.append(match);
        }
        return result;
    }
};

// Runs the event loop several times, so that work queued while handling one pass is also done
// before a picture is taken.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The rectangle is in the image's own coordinates and must lie inside it. QRect's right() and
// bottom() are the last pixels inside, hence the <= in both loops; an empty rectangle has no
// pixels to visit and gives false.
bool hasRedIn(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Red has to lead both other channels by more than 50, which leaves out greys and lets
            // paler edge pixels of red text count: 200, 100, 100 passes and 150, 100, 100 does
            // not.
            if (colour.red() > colour.green() + 50 && colour.red() > colour.blue() + 50)
                return true;
        }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    WindowOnlyGuiHost host;
    // The host is a local object installed by address, so it is taken out again before main
    // returns.
    setGuiHost(&host);

    // A lower-case path: the address field lower-cases what it matches.
    const QDir root(QDir::tempPath() + QStringLiteral("/quickopen-shot-%1").arg(QCoreApplication::applicationPid()));
    // Clears what an earlier run with the same process id may have left. A temporary QDir is used
    // because root is const and removeRecursively() is not a const method.
    QDir(root.path()).removeRecursively();
    QDir(root.path()).mkpath(QStringLiteral("board/src"));
    QDir(root.path()).mkpath(QStringLiteral("board/make"));
    // The names are chosen for the probes: main.c, Makefile and memory_map.ld contain "ma" in some
    // case, the others do not. The files stay empty, since opening them for writing is enough to
    // create them.
    for (const char *name : {"main.c", "Makefile", "util.c", "uart.c", "startup.s", "memory_map.ld", "readme.txt"}) {
        QFile file(root.filePath(QStringLiteral("board/") + QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
    }
    FileTypes types;
    // Of the files above, main.c, util.c, uart.c and memory_map.ld have a registered extension.
    // With the folders src and make that adds up to the 6 entries the address probe expects.
    for (const char *extension : {"c", "ld"})
        types.registerExtension(QString::fromLatin1(extension),
                                new FileType(QStringLiteral("Source"), false, FileType::Edit, FileType::Edit, false,
                                             nullptr, nullptr, 0, QStringLiteral("Source")));
    FileTypes::setInstance(&types);

    bool ok = true;

    QuickOpenDialog quickOpen(VirtualStore::Location::forFolder(root.filePath(QStringLiteral("board"))));
    quickOpen.setFixedWidth(350);
    quickOpen.show();
    quickOpen.lineEdit()->setText(QStringLiteral("ma"));
    settle();
    const QImage quickImage = quickOpen.grab().toImage();
    // The qualified call picks QListWidget's item(int). The rectangle is relative to the list's
    // viewport, so it is mapped to the dialog before it is used on the dialog's picture.
    const QRect firstRow = quickOpen.listBox()->visualItemRect(quickOpen.listBox()->QListWidget::item(0));
    const QPoint rowOrigin = quickOpen.listBox()->viewport()->mapTo(&quickOpen, firstRow.topLeft());
    // The search covers 16 columns starting 24 pixels into the row, so red elsewhere in the row
    // cannot satisfy the probe.
    if (!hasRedIn(quickImage, QRect(rowOrigin + QPoint(24, 0), QSize(16, firstRow.height())))) {
        std::fprintf(stderr, "probe failed: no red in the first quick-open row\n");
        ok = false;
    }

    ChoiceNarrowingWidget chooser(new Fruits, nullptr, "chooser", {}, true);
    chooser.setFixedWidth(300);
    chooser.show();
    // None of the three fruits contains "zz", so matches() returns an empty list.
    chooser.lineEdit()->setText(QStringLiteral("zz"));
    // A separate window that takes the focus away from the line edits before their pictures are
    // taken. It is used again for the address field.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.setFocus();
    settle();
    const QImage chooserImage = chooser.grab().toImage();
    // The badge's rectangle is relative to the line edit and has to be moved into the chooser's
    // coordinates. A null rectangle means there is no badge, and fails before any pixel is read.
    const QRect badge = chooser.lineEdit()->badgeRect();
    const QRect badgeInChooser(chooser.lineEdit()->mapTo(&chooser, badge.topLeft()), badge.size());
    if (badge.isNull() || !hasRedIn(chooserImage, badgeInChooser)) {
        std::fprintf(stderr, "probe failed: no red \"No match\" badge\n");
        ok = false;
    }

    AddressComboBox address(nullptr, "address");
    address.setFixedWidth(420);
    address.setMatchingEnabled(true);
    address.show();
    // The closing slash makes the text name what is inside the folder and not the folder itself.
    address.lineEdit()->setText(root.filePath(QStringLiteral("board")) + QLatin1Char('/'));
    elsewhere.activateWindow();
    elsewhere.setFocus();
    settle();
    const QImage addressImage = address.grab().toImage();
    // The list of matches is grabbed separately and joined to the field's picture on the sheet
    // below.
    const QImage listImage = address.matchList()->grab().toImage();
    if (!address.matchList()->isVisible() || !address.lineEdit()->badgeText().endsWith(QStringLiteral(" of 6"))) {
        std::fprintf(stderr, "probe failed: the address list is not shown with \"1 of 6\" (%s)\n",
                     qPrintable(address.lineEdit()->badgeText()));
        ok = false;
    }

    // The widest of the three pictures decides, with 16 pixels on both sides: widths of 350, 300
    // and 420 give 16 + 420 + 16 = 452.
    const int width = 16 + qMax(quickImage.width(), qMax(chooserImage.width(), addressImage.width())) + 16;
    const int height = 16 + quickImage.height() + 24 + chooserImage.height() + 24 + addressImage.height()
                       + listImage.height() + 16;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    int y = 16;
    for (const QImage *image : {&quickImage, &chooserImage, &addressImage}) {
        painter.drawImage(16, y, *image);
        y += image->height();
        // The comparison is by address, so the list is drawn under the address field's picture
        // alone. y has already moved past the field; going back one pixel lets the two borders
        // overlap.
        if (image == &addressImage)
            painter.drawImage(16, y - 1, listImage);
        y += 24;
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    sheet.save(output + QStringLiteral("/quickopen.png"));
    FileTypes::setInstance(nullptr);
    setGuiHost(nullptr);
    QDir(root.path()).removeRecursively();
    return ok ? 0 : 1;
}
