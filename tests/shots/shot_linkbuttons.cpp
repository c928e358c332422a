// Link buttons for review: a column of links (with icon, with a trailing
// pixmap, shortened, plain, made from bookmarks of a C file, a feed and a
// diagnostic) in linkbuttons.png; then a real bookmark drag started from the
// first link, the screen grabbed while it runs (dragging.png) and the drag
// cancelled. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "icons/images.h"
#include "support/bookmark.h"
#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "widgets/menus/linkbutton.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// Registers one file type with a plain blue icon, shows a column of links and grabs it, then runs
// a drag under timers set beforehand. The file type must be registered before the links are made,
// since the probe looks for its blue on the link built from a C file's bookmark. The timers must
// be started before the drag, because the drag holds up main until it ends. The probe on the file
// link's icon decides the exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    FileTypes registry;
    // The instance is a local of main, so its address stays valid while the links and the drag use
    // it.
    FileTypes::setInstance(&registry);
    QPixmap cIcon(16, 16);
    // One solid colour, so the probe needn't hit an exact pixel of the icon.
    cIcon.fill(QColor(0x30, 0x70, 0xD0));
    registry.registerExtension(QStringLiteral("c"), new FileType(QStringLiteral("C source file"), false,
                                                                 FileType::Edit, FileType::Edit, true, nullptr,
                                                                 &cIcon, FileType::CLanguage, QStringLiteral("C")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Link buttons"));
    QPalette palette = window.palette();
    // Child widgets inherit the window's palette, so this white reaches the links as well.
    palette.setColor(QPalette::Base, Qt::white);
    window.setPalette(palette);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new LinkButton(&window, QStringLiteral("Open the project"), QString(), *projectPixmap()));
    QPixmap trailing(12, 12);
    trailing.fill(QColor(0xE0, 0x30, 0x30));
    auto *withTrailing = new LinkButton(&window, QStringLiteral("Release notes"), QString(), *documentPixmap());
    withTrailing->setTrailingPixmap(trailing);
    layout->addWidget(withTrailing);
    auto *shortened = new LinkButton(&window,
                                     QStringLiteral("A link text far too long to be shown whole in this narrow window"),
                                     QString(), *documentPixmap());
    shortened->setTrailingPixmap(trailing);
    layout->addWidget(shortened);
    layout->addWidget(new PlainLinkButton(&window, QStringLiteral("Plain link without icon"), QString()));
    Bookmark file(QStringLiteral("/src/app/main.c"), 12, 1, QString(), 0, 0, 0, QString(), 0);
    auto *fileLink = new LinkButton(&window, QStringLiteral("main.c, line 12"), file);
    layout->addWidget(fileLink);
    Bookmark feed(QStringLiteral("https://example.org/news.rss"), -1, -1, QStringLiteral("News"), 0, 0, 0,
                  QString(), 0);
    layout->addWidget(new LinkButton(&window, QStringLiteral("News feed"), feed));
    // Same path as the file link above, but with a message text and a non-zero value after it.
    Bookmark diagnostic(QStringLiteral("/src/app/main.c"), 40, 3, QStringLiteral("unused variable"), 3, 0, 0,
                        QString(), 0);
    layout->addWidget(new LinkButton(&window, QStringLiteral("warning: unused variable"), diagnostic));
    // The width of 260 is what forces the long link text to be shortened; a wider window could
    // show it whole.
    window.resize(260, 240);
    window.show();
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/linkbuttons.png"));
    bool ok = true;
    // Valid only after the layout has run. The link is a direct child of the window, so its
    // geometry is already in the coordinates of the grabbed image. The icon is taken to start 5
    // pixels in, and 8 is half its width, so the probe is at x = 13 within the link.
    const QPoint iconCentre = fileLink->geometry().topLeft() + QPoint(5 + 8, fileLink->height() / 2);
    ok &= probe(image, iconCentre, QColor(0x30, 0x70, 0xD0), "file link icon");

    // A real drag from the file link: grab the screen while it runs, then
    // cancel it.
    QCursor::setPos(fileLink->mapToGlobal(QPoint(40, fileLink->height() / 2)));
    // Fires inside the drag's own event loop. The pointer moves at about 400 ms, and the screen is
    // grabbed 300 ms later, so the drag picture has time to follow.
    QTimer::singleShot(400, [&] {
        QCursor::setPos(QCursor::pos() + QPoint(60, 40));
        QTimer::singleShot(300, [&] {
            // Grabs the whole screen, because the picture under the pointer is not part of the
            // window and window.grab() would miss it. Without a screen no file is written, but the
            // drag is still cancelled.
            if (QScreen *screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(output + QStringLiteral("/dragging.png"));
            QDrag::cancel();
        });
    });
    // A second way out: if the drag is still running after 5 seconds, this ends it so that the
    // program can't hang.
    QTimer::singleShot(5000, [] { QDrag::cancel(); });
    (new BookmarkDragObject(fileLink, "shot", fileLink->bookmark()))->dragCopy();
    return ok ? 0 : 1;
}
