// The help contents window for review: the contents tree of a manual with
// chapters, pages, a web page, a PDF and a dynamic page
// (help-contents.png), the hits of a word search, best first
// (help-search.png), the installed packages' headings built from package
// records (help-packages.png), and the help browser showing a page three
// levels deep with its breadcrumb (help-browser.png). Exits 1 when a probe
// fails.

#include "tests/shots/shotsheet.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsearch.h"
#include "help/help/helpsystem.h"
#include "help/historymanager.h"
#include "help/web/helpbrowser.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/help/helpheader.h"
#include "help/web/webschemes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QStyleFactory>
#include <QWidget>

// Takes four pictures in one run: a contents tree made by hand, the hits of a word search over it,
// headings built from package records, and a browser with a page loaded from disk. The first three
// share one contents window, whose view is emptied and refilled between stages, so their order
// matters. Events are processed before a grab, because showing and filling a widget takes effect
// on screen only then. A failed probe clears ok and the run goes on, so the later pictures are
// still written.
int main(int argc, char *argv[])
{
    // Chromium takes these flags when the web engine starts, so they are set before anything
    // touches it. They let pages render where its sandbox cannot start or no GPU is present.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // Comes before the application object, because Qt WebEngine wants custom URL schemes
    // registered by then.
    prepareWebEngine();
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    // Declared before the help system that gets it as parent, so it is destroyed after it.
    QWidget parent;
    HelpSystem system(&parent);
    HelpContentsWindow *window = system.contentsWindow();
    // Without a parent the window is a top-level one and can be shown on its own; the parent
    // widget itself is not shown.
    window->setParent(nullptr);
    ContentsListView *view = window->contentsView();
    auto *manual = new ContentsListViewItem(view, QStringLiteral("User Manual"), QStringLiteral("/h/index.htm"), {});
    // start is kept to hang pages below it, while setup, flash and erase are needed again as the
    // pages of the search index.
    ContentsListViewItem *start = manual->createChild(QStringLiteral("1 Getting started"), QStringLiteral("/h/start.htm"), {});
    ContentsListViewItem *setup = start->createChild(QStringLiteral("1.1 Setting up"), QStringLiteral("/h/setup.htm"), {});
    start->createChild(QStringLiteral("1.2 The first project"), QStringLiteral("/h/first.htm"), {});
    ContentsListViewItem *flash = manual->createChild(QStringLiteral("2 Programming the flash"), QStringLiteral("/h/flash.htm"), {});
    ContentsListViewItem *erase = flash->createChild(QStringLiteral("2.1 Erasing sectors"), QStringLiteral("/h/flash.htm#erase"), {});
    ContentsListViewItem *web = manual->createChild(QStringLiteral("Release notes on the web"), QStringLiteral("http://example.com/notes.htm"), {});
    web->setExternal(true);
    manual->createChild(QStringLiteral("Reference card"), QStringLiteral("/h/card.pdf"), {});
    manual->createChild(QStringLiteral("Installed packages"), QStringLiteral("dynamic://packages"), {});
    auto *packages = new ContentsListViewItem(view, QStringLiteral("Libraries"), QString(), {});
    packages->setPackageGroup(true);
    packages->createChild(QStringLiteral("DSP library"), QStringLiteral("/p/dsp.htm"), {});
    packages->createChild(QStringLiteral("USB stack"), QStringLiteral("/p/usb.htm"), {});
    view->expandAll();
    setup->setId(2);
    window->resize(340, 420);
    window->show();
    QApplication::processEvents();
    QImage image = window->grab().toImage();
    // The point lies 4 pixels in from the lower right corner. The 12 expanded rows must end above
    // it, or the probe would meet a row instead of the empty background.
    ok = probe(image, QPoint(image.width() - 4, image.height() - 4), view->palette().color(QPalette::Base),
               "contents background", 24) && ok;
    image.save(output + QStringLiteral("/help-contents.png"));

    HelpIndexList &index = window->indexList();
    // Repeated calls stand for repeated occurrences: "flash" is entered five times for the flash
    // page, twice for the erase page and once for the setup page, which gives the ranking
    // something to sort by.
    for (int i = 0; i < 5; ++i)
        index.addWord(QStringLiteral("flash")).addPage(flash, *view);
    for (int i = 0; i < 2; ++i)
        index.addWord(QStringLiteral("flash")).addPage(erase, *view);
    index.addWord(QStringLiteral("sector")).addPage(erase, *view);
    index.addWord(QStringLiteral("flash")).addPage(setup, *view);
    window->doSearch(QStringLiteral("flash sector"));
    QApplication::processEvents();
    image = window->grab().toImage();
    // Three hits means that a page with one of the two words is enough: "sector" is entered for
    // the erase page alone, so a search that demanded both words would find one page.
    if (window->searchList()->topLevelItemCount() != 3) {
        std::fprintf(stderr, "probe failed: %d hits\n", window->searchList()->topLevelItemCount());
        ok = false;
    }
    image.save(output + QStringLiteral("/help-search.png"));

    // The installed packages' documentation below the manual.
    window->doSearch(QString());
    // Clearing deletes the items, so flash, erase, setup and the other pointers into the old tree
    // must not be used from here on.
    view->clear();
    new ContentsListViewItem(view, QStringLiteral("User Manual"), QStringLiteral("/h/index.htm"), {});
    HistoryManager packageFiles(QString(), 1);
    window->setPackageFiles(&packageFiles);
    // The last argument joins a short package key and its title with a semicolon. The first three
    // records carry the same one and so belong to a single package.
    packageFiles.addPackageFile(QStringLiteral("Board guide"), QStringLiteral("/p/board.htm"),
                                QStringLiteral("Package Documentation"), 0, true,
                                QStringLiteral("acme-board;Acme Board Support Package"));
    packageFiles.addPackageFile(QStringLiteral("Blinky demo"), QStringLiteral("/p/blinky.kwp"),
                                QStringLiteral("Solution Files"), 0, true,
                                QStringLiteral("acme-board;Acme Board Support Package"));
    packageFiles.addPackageFile(QStringLiteral("Licence"), QStringLiteral("/p/licence.txt"), QStringLiteral("ZZ"), 0,
                                true, QStringLiteral("acme-board;Acme Board Support Package"));
    packageFiles.addPackageFile(QStringLiteral("Core reference"), QStringLiteral("/p/core.htm"),
                                QStringLiteral("Package Documentation"), 0, true,
                                QStringLiteral("acme-core;Acme Core Support"));
    packageFiles.addPackageFile(QStringLiteral("DSP guide"), QStringLiteral("/p/dsp.htm"),
                                QStringLiteral("Package Documentation"), 0, true, QStringLiteral("dsp;DSP Library"));
    // Called once the records are in the list, as the headings are built from them.
    window->populatePackages();
    view->expandAll();
    QApplication::processEvents();
    image = window->grab().toImage();
    // Neither heading is added by hand here. The "Libraries" item of the first picture went with
    // the clearing of the view, so finding one now shows that it came from the package records.
    if (!window->packageGroup(QStringLiteral("Board Support")) || !window->packageGroup(QStringLiteral("Libraries"))) {
        std::fprintf(stderr, "probe failed: package headings missing\n");
        ok = false;
    }
    image.save(output + QStringLiteral("/help-packages.png"));

    // The browser with a page three levels down the contents.
    QTemporaryDir pages;
    // The folder is removed when pages is destroyed. It is declared before the browser and so
    // outlasts it.
    const QString deep = pages.filePath(QStringLiteral("erase.htm"));
    {
        // The enclosing block closes the file at its end, so the whole page is on disk before the
        // web engine loads it.
        QFile file(deep);
        const QByteArray html = "<html><head><title>Erasing sectors</title></head>"
                                "<body style='font-family:DejaVu Sans'><h2>Erasing sectors</h2>"
                                "<p>Erase a sector before it is programmed again.</p></body></html>";
        // ok stands last so that the page is written even after a failed probe; comparing the
        // count with the size catches a short write.
        ok = file.open(QIODevice::WriteOnly) && file.write(html) == html.size() && ok;
    }
    view->clear();
    auto *guide = new ContentsListViewItem(view, QStringLiteral("User Manual"), pages.filePath("index.htm"), {});
    // Only erase.htm exists on disk; the two entries above it just give the page its depth in the
    // contents.
    ContentsListViewItem *chapter = guide->createChild(QStringLiteral("2 Programming the flash"),
                                                       pages.filePath("flash.htm"), {});
    chapter->createChild(QStringLiteral("2.1 Erasing sectors"), deep, {});
    HelpBrowser browser;
    browser.resize(560, 300);
    browser.show();
    HelpView *helpView = browser.helpView();
    helpView->showUrl(deep, QStringLiteral("2.1 Erasing sectors"));
    QElapsedTimer clock;
    clock.start();
    bool loaded = false;
    // The signal carries the success of the load. A failed load leaves loaded false, so the loop
    // below then runs to its limit of 20 seconds and the probe reports it.
    QObject::connect(helpView->page(), &QWebEngineView::loadFinished, [&loaded](bool done) { loaded = done; });
    while (!loaded && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The engine paints a moment after the load.
    QElapsedTimer settle;
    // Events keep running during these 800 ms, because a plain sleep would hold up the very
    // painting that is waited for.
    settle.start();
    while (settle.elapsed() < 800)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    image = browser.grab().toImage();
    // The page is on the third level, below the manual and the chapter, and the header is expected
    // to show two parts, one fewer than the levels.
    if (!loaded || helpView->header()->partRectangles().size() != 2) {
        std::fprintf(stderr, "probe failed: page %s, %d breadcrumb parts\n", loaded ? "loaded" : "not loaded",
                     int(helpView->header()->partRectangles().size()));
        ok = false;
    }
    image.save(output + QStringLiteral("/help-browser.png"));
    return ok ? 0 : 1;
}
