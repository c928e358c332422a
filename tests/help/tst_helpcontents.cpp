// The help contents: the normal form of help URLs, the entries' external
// flag, topic, annotation and icon, the URL table that keeps to the entries
// it was built over, the context menu of an entry, the drag data, and
// titles that stay plain text.

#include "help/help/contentslistview.h"
#include "framework/documents/bookmarkdragobject.h"
#include "support/installation.h"
#include "tests/guitest.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

QString installedHtml(const QString &name)
{
    return QStringLiteral("file://") + QDir(installDirectory().toString()).absolutePath() + QStringLiteral("/html/")
           + name;
}

} // namespace

// Tests that need entries build their own view on the stack, so nothing carries over from one row
// to the next. Entries made with new belong to the view or to their parent entry and are deleted
// with them.
class TestHelpContents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalForm_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("normal");
        QTest::newRow("folded, fragment dropped") << "file:///opt/a/../b/x.htm#top" << "file:///opt/b/x.htm";
        // No slash follows the scheme, so the path is relative. The expected URL is worked out at
        // run time because the installation's directory differs between machines.
        QTest::newRow("relative: below the installation") << "file:x.htm" << installedHtml(QStringLiteral("x.htm"));
        QTest::newRow("no scheme: unchanged") << "/opt/b/x.htm" << "/opt/b/x.htm";
        QTest::newRow("doubled separators") << "file:///opt//b/./x.htm" << "file:///opt/b/x.htm";
        // The address holds both a ".." and a fragment, the two things a file URL loses, so
        // rewriting of either kind would show.
        QTest::newRow("http unchanged") << "http://example.com/a/../b.htm#x" << "http://example.com/a/../b.htm#x";
        QTest::newRow("empty") << "" << "";
    }

    void normalForm()
    {
        QFETCH(QString, url);
        QFETCH(QString, normal);
        QCOMPARE(normaliseHelpUrl(url), normal);
    }

    void externalByName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("external");
        QTest::newRow("external-file") << "external-file:manual.pdf" << true;
        QTest::newRow("pdf") << "guide.pdf" << true;
        QTest::newRow("PDF: the suffix test is exact") << "guide.PDF" << false;
        QTest::newRow("page") << "guide.htm" << false;
    }

    void externalByName()
    {
        QFETCH(QString, url);
        QFETCH(bool, external);
        ContentsListView view;
        // The entry is on the stack and declared after the view, so it is destroyed first. A tree
        // item's destructor takes it out of its tree, and the view has nothing left to delete a
        // second time.
        ContentsListViewItem entry(&view, QStringLiteral("t"), url, QString());
        // The flag is read without any call to setExternal, so the constructor must have derived
        // it from the URL.
        QCOMPARE(entry.isExternal(), external);
    }

    void topicsAndAnnotations()
    {
        ContentsListView view;
        auto *page = new ContentsListViewItem(&view, QStringLiteral("Page"), QStringLiteral("/h/page.htm"), QString());
        // The child has its parent's address plus "#sec", which makes the parent page its topic.
        ContentsListViewItem *section = page->createChild(QStringLiteral("Sec"), QStringLiteral("/h/page.htm#sec"), {});
        // This has the same address as the section but no parent to lead back to, so the entry is
        // its own topic.
        auto *alone = new ContentsListViewItem(&view, QStringLiteral("Alone"), QStringLiteral("/h/page.htm#sec"), {});
        QVERIFY(section->hasAnchor());
        QCOMPARE(section->topicItem(), page);
        QCOMPARE(alone->topicItem(), alone);
        QCOMPARE(page->topicItem(), page);

        auto *group = new ContentsListViewItem(&view, QStringLiteral("Libraries"), QString(), QString());
        for (int i = 0; i < 3; ++i)
            group->createChild(QStringLiteral("package"), QString(), QString());
        // Three children alone give no annotation; the group must be marked as a package group
        // first. After that the text counts them, hence "3 installed".
        QCOMPARE(group->annotation(0, 0), QString());
        group->setPackageGroup(true);
        QCOMPARE(group->annotation(0, 0), QStringLiteral("3 installed"));
        QCOMPARE(group->annotation(0, 1), QString());
        // The page has a child too, but it was never marked as a group.
        QCOMPARE(page->annotation(0, 0), QString());
    }

    void urlTableKeepsToItsEntries()
    {
        ContentsListView view;
        auto *first = new ContentsListViewItem(&view, QStringLiteral("First"), QStringLiteral("/h/a.htm"), QString());
        // The table exists once this lookup returns. It knows the first entry and not the one
        // created next.
        QCOMPARE(view.itemForUrl(QStringLiteral("/h/a.htm")), first);
        auto *added = first->createChild(QStringLiteral("Added"), QStringLiteral("/h/b.htm"), QString());
        // Adding an entry does not extend a table already built, so the lookup misses until
        // dropUrlTable makes the next one start afresh.
        QCOMPARE(view.itemForUrl(QStringLiteral("/h/b.htm")), nullptr);
        // The search from a given item finds the new entry at the same moment, so it does not
        // depend on the table being up to date.
        QCOMPARE(view.findItemByUrl(view.topLevelItem(0), QStringLiteral("/h/b.htm")), added);
        view.dropUrlTable();
        QCOMPARE(view.itemForUrl(QStringLiteral("/h/b.htm")), added);
        // An entry that goes takes the table with it.
        delete added;
        // A table kept past the delete would hand out a dangling pointer here. No dropUrlTable
        // call is needed: the destruction of the entry sees to it.
        QCOMPARE(view.itemForUrl(QStringLiteral("/h/b.htm")), nullptr);
        QCOMPARE(view.itemForUrl(QStringLiteral("/h/a.htm")), first);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<QString>("icon");
        // The URL is the one of the "help page" row below; only the child turns the page icon into
        // a book.
        QTest::newRow("children: book") << "/h/a.htm" << false << true << "Book";
        QTest::newRow("dynamic page") << "dynamic://packages" << false << false << "Dashboard";
        QTest::newRow("help page") << "/h/a.htm" << false << false << "Page";
        QTest::newRow("html") << "/h/a.html" << false << false << "Page";
        QTest::newRow("external page") << "http://example.com/a.htm" << true << false << "Browser";
        QTest::newRow("HTM: not a page") << "/h/a.HTM" << false << false << "Note";
        QTest::newRow("pdf") << "/h/a.pdf" << false << false << "FilePrint";
        QTest::newRow("other file, no types registered") << "/h/a.txt" << false << false << "Note";
        QTest::newRow("other protocol") << "mailto:x@example.com" << false << false << "Note";
    }

    void icons()
    {
        QFETCH(QString, url);
        QFETCH(bool, external);
        QFETCH(bool, withChild);
        QFETCH(QString, icon);
        ContentsListView view;
        auto *top = new ContentsListViewItem(&view, QStringLiteral("Top"), url, QString());
        // The top entry has the same URL as the entry under test, so the missing icon comes from
        // its level and not from its address.
        QCOMPARE(top->iconName(), QString()); // top level: none
        ContentsListViewItem *entry = top->createChild(QStringLiteral("Entry"), url, QString());
        // The flag is set for false as well, so the row decides and not what the constructor read
        // from the URL.
        entry->setExternal(external);
        if (withChild)
            entry->createChild(QStringLiteral("Child"), QString(), QString());
        QCOMPARE(entry->iconName(), icon);
        // The icon name must also lead to a picture that can be loaded, and only column 0 of the
        // two checked shows it.
        QVERIFY(!entry->pixmap(0).isNull());
        QVERIFY(entry->pixmap(1).isNull());
    }

    // A real right click: a page on disk or the web offers the external
    // browser; a dynamic page offers nothing, so no menu shows.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("web page") << "http://example.com/a.htm" << QStringList{"&Open With External Browser"};
        QTest::newRow("file") << "file:///h/a.htm" << QStringList{"&Open With External Browser"};
        QTest::newRow("dynamic page") << "dynamic://packages" << QStringList();
    }

    void contextMenus()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, entries);
        ContentsListView view;
        view.resize(300, 200);
        auto *top = new ContentsListViewItem(&view, QStringLiteral("Top"), QString(), QString());
        ContentsListViewItem *entry = top->createChild(QStringLiteral("Entry"), url, QString());
        view.show();
        // The click goes to the native window, which windowHandle() gives only once the view has
        // been shown.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList shown;
        bool closed = false;
        // A popup menu may run an event loop of its own and hold up the click until it closes. The
        // repeating timer fires inside such a loop too, so the test cannot hang on the menu.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                // The texts are copied before the menu closes, as its actions may go with it.
                for (QAction *action : menu->actions())
                    shown.append(action->text());
                menu->close();
                closed = true;
            }
        });
        closer.start(20);
        const QPoint point = view.visualItemRect(entry).center();
        // visualItemRect answers in viewport coordinates while the click needs those of the
        // window, hence the mapping. The view is the top level widget, so its coordinates are the
        // window's.
        QTest::mouseClick(view.windowHandle(), Qt::RightButton, {},
                          view.viewport()->mapTo(&view, point));
        // This is ten periods of the timer: time to catch a menu that opens late, and time for an
        // unwanted one to appear in the row that expects none.
        QTest::qWait(200);
        QCOMPARE(shown, entries);
        // Checked apart from the texts, because a menu without actions would also leave the list
        // empty.
        QCOMPARE(closed, !entries.isEmpty());
        // The right click makes the entry current even when no menu follows.
        QCOMPARE(view.currentItem(), entry);
    }

    void dragCarriesTheBookmark()
    {
        ContentsListView view;
        auto *top = new ContentsListViewItem(&view, QStringLiteral("Top"), QString(), QString());
        const Bookmark bookmark(QStringLiteral("file:///h/a.htm"), -1, -1, QStringLiteral("A page"), 0, 0, 0,
                                QStringLiteral("Contents"), 0);
        // No title is passed: the entry takes it from the bookmark.
        auto *entry = new ContentsListViewItem(top, bookmark, QString());
        QCOMPARE(entry->title(), QStringLiteral("A page"));
        QCOMPARE(entry->style(), int(StudioListViewItem::LinkStyle));
        view.setCurrentItem(entry);
        // Only entries allowed to be dragged are.
        entry->setFlags(entry->flags() & ~Qt::ItemIsDragEnabled);
        // dragObject works on the current item, which is why the entry was made current first.
        QCOMPARE(view.dragObject(), nullptr);
        entry->setFlags(entry->flags() | Qt::ItemIsDragEnabled);
        // No drag is started that would take over the data, so the test owns and deletes it.
        std::unique_ptr<QMimeData> data(view.dragObject());
        auto *drag = qobject_cast<BookmarkDragObject *>(data.get());
        QVERIFY(drag);
        QCOMPARE(drag->bookmark().url(), bookmark.url());
        QCOMPARE(drag->bookmark().title(), QStringLiteral("A page"));
        Bookmark decoded;
        // Decoding goes through the mime data into a fresh bookmark, so this checks the round trip
        // and not just the stored copy.
        QVERIFY(BookmarkDragObject::decode(drag, decoded));
        QCOMPARE(decoded.title(), QStringLiteral("A page"));
        // An entry without URL gives nothing to drag.
        view.setCurrentItem(top);
        QCOMPARE(view.dragObject(), nullptr);
    }

    void titlesArePlainText()
    {
        ContentsListView view;
        // Read as rich text, this title would lose its tags and ask for an image.
        auto *entry = new ContentsListViewItem(&view, QStringLiteral("<b>bold</b> & <img src=x>"), QString(), {});
        QCOMPARE(entry->text(0), QStringLiteral("<b>bold</b> & <img src=x>"));
        // The rows draw their texts as they are and set no tool tip, whose
        // text Qt would read as rich text.
        QVERIFY(entry->data(0, Qt::ToolTipRole).toString().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, or the meta object would be undefined when linking.
TESSARY_GUI_TEST_MAIN(TestHelpContents)
#include "tst_helpcontents.moc"
