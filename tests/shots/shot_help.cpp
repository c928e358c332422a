// The help contents window for review: the contents tree of a manual with
// chapters, pages, a web page, a PDF and a dynamic page
// (help-contents.png), and the hits of a word search, best first
// (help-search.png). Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsearch.h"
#include "help/help/helpsystem.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    QWidget parent;
    HelpSystem system(&parent);
    HelpContentsWindow *window = system.contentsWindow();
    window->setParent(nullptr);
    ContentsListView *view = window->contentsView();
    auto *manual = new ContentsListViewItem(view, QStringLiteral("User Manual"), QStringLiteral("/h/index.htm"), {});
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
    ok = probe(image, QPoint(image.width() - 4, image.height() - 4), view->palette().color(QPalette::Base),
               "contents background", 24) && ok;
    image.save(output + QStringLiteral("/help-contents.png"));

    HelpIndexList &index = window->indexList();
    for (int i = 0; i < 5; ++i)
        index.addWord(QStringLiteral("flash")).addPage(flash, *view);
    for (int i = 0; i < 2; ++i)
        index.addWord(QStringLiteral("flash")).addPage(erase, *view);
    index.addWord(QStringLiteral("sector")).addPage(erase, *view);
    index.addWord(QStringLiteral("flash")).addPage(setup, *view);
    window->doSearch(QStringLiteral("flash sector"));
    QApplication::processEvents();
    image = window->grab().toImage();
    if (window->searchList()->topLevelItemCount() != 3) {
        std::fprintf(stderr, "probe failed: %d hits\n", window->searchList()->topLevelItemCount());
        ok = false;
    }
    image.save(output + QStringLiteral("/help-search.png"));
    return ok ? 0 : 1;
}
