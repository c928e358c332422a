// The editors' companion windows for review (companions.png): a code
// editor beside the Bookmarks window with six bookmarks of three fills over
// two files (one of them numbered), and the clipboard ring with four
// entries (one of five lines), the newest checked. Exits 1 when a pixel
// probe fails: the fill column shows the fill's colour, the checked entry
// is drawn unlike an unchecked one.

#include "tests/codeeditinspector.h"
#include "tests/shots/shotsheet.h"

#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/clipboardbuttons.h"
#include "editor/companions/clipboardringwindow.h"
#include "editor/core/codeedit.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/itemviews/bookmarklistview.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

QStringList source()
{
    return {QStringLiteral("#include \"led.h\""), QString(), QStringLiteral("int main(void)"), QStringLiteral("{"),
            QStringLiteral("    led_init();"), QStringLiteral("    for (;;)"), QStringLiteral("        led_toggle();"),
            QStringLiteral("}")};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    bool ok = true;

    QWidget window;
    window.resize(1000, 560);
    auto *layout = new QHBoxLayout(&window);
    auto *splitter = new QSplitter(&window);
    layout->addWidget(splitter);
    auto *editor = new CodeEdit(splitter);
    inspect(editor).buffer().setLines(source());
    inspect(editor).document().setPath(Path(root.filePath(QStringLiteral("main.c"))));
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *bookmarks = new BookmarksWindow(QStringLiteral("Bookmarks"), QIcon(), "BookmarksWindow", side);
    auto *ring = new ClipboardRingWindow(QStringLiteral("Clipboard Ring"), QIcon(), "ClipboardRingWindow", side);
    sideLayout->addWidget(bookmarks, 1);
    sideLayout->addWidget(ring, 1);
    splitter->setSizes({520, 480});

    const Path led(root.filePath(QStringLiteral("led.c")));
    bookmarks->setBookmark(editor->path(), 0, 0, 0, 5);
    bookmarks->setBookmark(editor->path(), 2, 4, 0, 5);
    bookmarks->setBookmark(editor->path(), 4, 4, -1, 1);
    bookmarks->setBookmark(editor->path(), 6, 8, 0, 13);
    bookmarks->setBookmark(led, 3, 0, 0, 1);
    bookmarks->setBookmark(led, 9, 0, 0, 13);

    ring->addClipboardItem(QStringLiteral("led_init();"));
    ring->addClipboardItem(QStringLiteral("for (;;)\n{\n    led_toggle();\n    delay(500);\n}"));
    ring->addClipboardItem(QStringLiteral("#include \"led.h\""));
    ring->addClipboardItem(QStringLiteral("int main(void)"));

    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/companions.png"));

    // The fill column of the first row (sorted by fill: a red one, code 1).
    BookmarkListView *list = bookmarks->listView();
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    const QPoint swatch = list->viewport()->mapTo(&window, QPoint(row.left() + 10, row.center().y()));
    const QColor fill = image.pixelColor(swatch);
    if (!(fill.red() > fill.green() + 40 && fill.red() > fill.blue() + 40)) {
        std::fprintf(stderr, "probe failed: the red fill's swatch is %s\n", qPrintable(fill.name()));
        ok = false;
    }
    // The checked (newest) entry is drawn unlike an unchecked one.
    ClipboardToolButton *newest = ring->buttons().last();
    ClipboardToolButton *oldest = ring->buttons().first();
    const QPoint inNewest = newest->mapTo(&window, QPoint(newest->width() - 6, newest->height() / 2));
    const QPoint inOldest = oldest->mapTo(&window, QPoint(oldest->width() - 6, oldest->height() / 2));
    if (!newest->isChecked() || image.pixelColor(inNewest) == image.pixelColor(inOldest)) {
        std::fprintf(stderr, "probe failed: the checked entry looks like an unchecked one\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
