// The help page view on the real engine: the addresses showUrl loads, the
// breadcrumb header (parts, hover colour, no needless repaint), the text
// sizes, the find bar's keys, and the mouse's back and forward buttons,
// which run the browser commands and never reach the page.

#include "framework/guibuilder/actions.h"
#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpfindwidget.h"
#include "help/help/helpheader.h"
#include "help/help/helpsystem.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/installation.h"
#include "tests/framework/optionstest.h"
#include "tests/webtest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Used twice in textSize: to fetch the setting and to tell the view which setting changed.
const QString textSizeKey = QStringLiteral("Environment/Browser/Text Size");

// Whether some pixel of the image inside the rectangle is near the colour.
bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    // right() and bottom() of a QRect are the last pixels inside it, hence the inclusive bounds.
    // The tolerance of 40 lets smoothed glyph edges, which mix text and background colour, count
    // as well.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (guitest::colorsNear(image.pixelColor(x, y), colour, 40))
                return true;
    return false;
}

// A member of the table's text-size group (name look-ups pass them by).
QAction *textSizeCommand(const Actions &table, const QString &name)
{
    for (QAction *command : table.textSizeGroup()->actions())
        if (command->objectName() == name)
            return command;
    // Null when no command of the group has the name; textSize checks for this before it checks
    // the first command.
    return nullptr;
}

} // namespace

// Tests that need a page each build a Fixture of their own, so neither settings, contents nor
// browser state pass from one test to the next.
class TestHelpView : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The view gets a fixed size and is shown, because the tests move and click the mouse at
        // positions in it and look at what was painted.
        Fixture()
        {
            view.resize(600, 400);
            view.show();
        }
        // Shows the address and waits until the engine loaded it.
        bool show(const QString &url, const QString &title = QString())
        {
            // The spy has to exist before the load starts. wait() returns true only for a signal
            // that arrives after it was called, which fits the engine, as it reports a finished
            // load through the event loop. The result says that loading ended, not that it
            // succeeded; after 20 seconds without a signal it is false.
            QSignalSpy loaded(view.page(), &QWebEngineView::loadFinished);
            view.showUrl(url, title);
            return loaded.wait(20000);
        }
        // Returns the full path, or a null string when the file could not be written.
        QString write(const QString &name, const QByteArray &html)
        {
            const QString path = files.filePath(name);
            return webtest::writeFile(path, html) ? path : QString();
        }
        QVariant evaluate(const QString &script) { return webtest::evaluate(*view.page(), script); }

        // Members are built from top to bottom and destroyed in reverse. The settings therefore
        // exist before any widget and outlast them all, and the view goes first, while the command
        // table and the help system still stand.
        optionstest::TemporaryEnvironmentSettings settings;
        QTemporaryDir files;
        // Parent of the table and the help system, which are members themselves: it must be
        // declared before them, so that they leave it before it deletes its children.
        QWidget parent;
        Actions table{&parent};
        HelpSystem system{&parent};
        webtest::RecordingHelpHost host;
        HelpView view;
    };

private Q_SLOTS:
    void addressesLoaded_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("loaded"); // @I: the installation's html folder
        // The blank in the file name has to arrive percent-encoded.
        QTest::newRow("absolute path") << "/tmp/help page.htm" << "file:///tmp/help%20page.htm";
        // QUrl writes a scheme in small letters, so the loaded address differs from the given one,
        // while the view's url() still returns the capitals.
        QTest::newRow("file URL in capitals, unchanged") << "FILE:///x.htm" << "file:///x.htm";
        // The part after the number sign must stay a fragment; encoded as part of the file name it
        // would name another file.
        QTest::newRow("relative path: below the html folder") << "sub/page.htm#part" << "@I/sub/page.htm#part";
        QTest::newRow("another scheme") << "dynamic://packages/docs/acme" << "dynamic://packages/docs/acme";
    }

    void addressesLoaded()
    {
        QFETCH(QString, given);
        QFETCH(QString, loaded);
        // Built with fromLocalFile, so that special characters in the installation path are
        // encoded as in the loaded address.
        const QString html = QUrl::fromLocalFile(QDir(installDirectory().toString()).absolutePath()
                                                 + QStringLiteral("/html")).toString(QUrl::FullyEncoded);
        loaded.replace(QStringLiteral("@I"), html);
        // The translation is tested on its own first, then through the engine, so a failure shows
        // which of the two is wrong.
        QCOMPARE(HelpView::pageUrl(given).toString(QUrl::FullyEncoded), loaded);
        Fixture f;
        f.view.showUrl(given, QString());
        // The view remembers the address as it was given, not the translated one.
        QCOMPARE(f.view.url(), given);
        // The engine takes over the address some time after showUrl returns, hence the wait. The
        // files in the table are not written here, so only the address is compared.
        QTRY_COMPARE_WITH_TIMEOUT(f.view.page()->url().toString(QUrl::FullyEncoded), loaded, 20000);
    }

    void absolutePathLoadsItsPage()
    {
        Fixture f;
        const QString path = f.write(QStringLiteral("own.htm"), "<html><head><title>Own</title></head><body>x</body></html>");
        QVERIFY(f.show(path));
        QCOMPARE(f.view.page()->url().toString(), QStringLiteral("file://") + path);
        // The title comes from inside the file, so it shows that the content arrived and not just
        // the address.
        QCOMPARE(f.evaluate(QStringLiteral("document.title")).toString(), QStringLiteral("Own"));
    }

    // A page at the top of the contents shows its own title as the one
    // part; three levels show two parts and the title, the hovered part in
    // the link colour after a real mouse move, the plain colour after
    // leaving.
    void breadcrumb()
    {
        Fixture f;
        ContentsListView *contents = f.system.contentsWindow()->contentsView();
        const QString top = f.write(QStringLiteral("top.htm"), "<html><body>top</body></html>");
        const QString deep = f.write(QStringLiteral("deep.htm"), "<html><body>deep</body></html>");
        // Builds Manual, Chapter Two and Deep Page below one another. The chapter's file c.htm is
        // never written, as only its link is needed.
        auto *manual = new ContentsListViewItem(contents, QStringLiteral("Manual"), top, QString());
        ContentsListViewItem *chapter = manual->createChild(QStringLiteral("Chapter Two"), f.files.filePath("c.htm"), {});
        chapter->createChild(QStringLiteral("Deep Page"), deep, {});

        QVERIFY(f.show(top, QStringLiteral("Manual")));
        HelpHeader *header = f.view.header();
        QVERIFY(header->isVisible());
        QCOMPARE(header->objectName(), QStringLiteral("help-header"));
        QCOMPARE(header->partRectangles().size(), 1);
        // path() is a flat list of titles and links in turn, so index 0 is the first title.
        // value() gives an empty string for an empty list, where at() would stop the program.
        QCOMPARE(header->path().value(0), QStringLiteral("Manual"));
        QCOMPARE(f.view.title(), QStringLiteral("Manual"));

        QVERIFY(f.show(deep, QStringLiteral("Deep Page")));
        const QList<QRect> parts = header->partRectangles();
        // Two parts for three levels: Manual and Chapter Two are links, and the page itself
        // appears as the title.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(f.view.title(), QStringLiteral("Deep Page"));
        QVERIFY(parts.at(1).left() > parts.at(0).right());
        QSignalSpy highlighted(&f.view, &HelpView::highlighted);
        QTest::mouseMove(header, parts.at(1).center());
        // The move may reach the header only through the event loop, so the test waits for its
        // effect before it reads the spy; last() on an empty spy would be invalid.
        QTRY_COMPARE(header->hoveredPart(), 1);
        QCOMPARE(highlighted.last().at(0).toString(), f.files.filePath("c.htm"));
        QCOMPARE(header->cursor().shape(), Qt::PointingHandCursor);
        QImage shot = header->grab().toImage();
        // Only the hovered part may have the link colour; the check of part 0 shows that the
        // header does not colour the whole path.
        QVERIFY(hasColour(shot, parts.at(1), QColor(19, 100, 196)));
        QVERIFY(!hasColour(shot, parts.at(0), QColor(19, 100, 196)));

        // The leave event is sent by hand. sendEvent returns after the header has handled it, so
        // the next check needs no wait.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(header, &leave);
        QCOMPARE(header->hoveredPart(), -1);
        shot = header->grab().toImage();
        QVERIFY(!hasColour(shot, parts.at(1), QColor(19, 100, 196)));
        QVERIFY(hasColour(shot, parts.at(1), header->palette().color(QPalette::Shadow)));

        // Clicking a part hands its link on.
        QSignalSpy clicked(&f.view, &HelpView::linkClicked);
        // Part 0 is Manual, whose link is the path given when its entry was made. It comes back
        // unchanged, not turned into a file URL.
        QTest::mouseClick(header, Qt::LeftButton, {}, parts.at(0).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), top);
    }

    // Compares paint counts around a second setPath with the same list: an equal path must cause
    // no paint, a different one must.
    void equalPathDoesNotRepaint()
    {
        HelpHeader header;
        header.resize(400, header.height());
        header.show();
        const QStringList path{"A", "/a.htm", "B", "/b.htm", "C", "/c.htm"};
        header.setPath(path);
        QTRY_VERIFY(header.paintCount() > 0);
        // Showing a widget can cause more than one paint. The pause lets these pass, so that they
        // are not taken for paints caused by the second setPath.
        QTest::qWait(100);
        const int painted = header.paintCount();
        header.setPath(path);
        // A repaint would come later through the event loop, so the test has to give it time
        // before it can say that there was none.
        QTest::qWait(200);
        QCOMPARE(header.paintCount(), painted);
        header.setPath({"A", "/a.htm"});
        QTRY_VERIFY(header.paintCount() > painted);
        // A single pair is stored twice, which fits the one part and the title that a page at the
        // top of the contents shows in breadcrumb.
        QCOMPARE(header.path(), (QStringList{"A", "/a.htm", "A", "/a.htm"}));
    }

    // The setting's index gives the zoom and checks its command; an index
    // outside 0 to 4 gives 1.0 and changes no command (the setting itself
    // keeps to its five choices).
    void textSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("checked");
        QTest::newRow("0") << 0 << 0.5 << "BrowserSmallestTextSize";
        QTest::newRow("2") << 2 << 1.0 << "BrowserMediumTextSize";
        QTest::newRow("4") << 4 << 2.0 << "BrowserLargestTextSize";
    }

    void textSize()
    {
        QFETCH(int, index);
        QFETCH(double, zoom);
        QFETCH(QString, checked);
        Fixture f;
        EnvironmentPropertyValue *setting = environmentSetting(textSizeKey);
        QVERIFY(setting);
        // None of the rows expects this command. Checking it first makes sure that the expected
        // command gets its check from settingChanged and did not have it before.
        QAction *before = textSizeCommand(f.table, QStringLiteral("BrowserLargerTextSize"));
        QVERIFY(before);
        before->setChecked(true);
        QVERIFY(f.show(f.write(QStringLiteral("size.htm"), "<html><body>size</body></html>")));
        setting->setValue(index);
        // The view is told directly, with the key, so the test does not depend on who else passes
        // on a changed setting.
        f.view.settingChanged(textSizeKey);
        QCOMPARE(f.view.page()->zoomFactor(), zoom);
        QVERIFY(textSizeCommand(f.table, checked)->isChecked());
        f.view.setHelpTextSize(-1);
        QCOMPARE(f.view.page()->zoomFactor(), 1.0);
        // Moves the zoom away from 1.0, so that the 1.0 after the next call is a real reset and
        // not a value left over.
        f.view.setHelpTextSize(3);
        QCOMPARE(f.view.page()->zoomFactor(), 1.5);
        // Out of range: 1.0, and the checked command stays.
        f.view.setHelpTextSize(7);
        QCOMPARE(f.view.page()->zoomFactor(), 1.0);
        QVERIFY(textSizeCommand(f.table, checked)->isChecked());
        QCOMPARE(HelpView::textSizeFactor(7), 1.0);
        QCOMPARE(HelpView::textSizeFactor(-1), 1.0);
    }

    // Return steps forward, Shift+Return back, Escape hides the bar and
    // clears the highlight; a hidden bar searches for nothing.
    void findBarKeys()
    {
        Fixture f;
        QVERIFY(f.show(f.write(QStringLiteral("find.htm"), "<html><body><p>beta one</p><p>beta two</p></body></html>")));
        HelpFindWidget *bar = f.view.findBar();
        QSignalSpy searched(&f.view, &HelpView::findFinished);
        // The bar is still hidden, so the view reports 0 matches itself, before the call returns;
        // the count is compared without waiting.
        f.view.findNextString();
        QCOMPARE(searched.size(), 1);
        QCOMPARE(searched.last().at(0).toInt(), 0);

        f.view.find();
        QVERIFY(!bar->isHidden());
        StudioLineEdit *edit = bar->searchBox()->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("beta"));
        // Typing alone starts the search, without Return. The engine answers later, so the test
        // waits until the last report gives the two matches on the page.
        QTRY_VERIFY(!searched.isEmpty() && searched.last().at(0).toInt() == 2);
        QSignalSpy next(bar, &HelpFindWidget::findNext);
        QSignalSpy previous(bar, &HelpFindWidget::findPrevious);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(next.size(), 1);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(previous.size(), 1);
        // F3 acts like Return and steps forward.
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(next.size(), 2);
        QTRY_VERIFY(searched.last().at(0).toInt() == 2);

        // Drops the reports of the earlier steps, so that the wait below cannot end on one of
        // them.
        searched.clear();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(bar->isHidden());
        // Null, not merely empty: a hidden bar has no search text at all.
        QVERIFY(bar->text().isNull());
        QTRY_VERIFY(!searched.isEmpty());
        QCOMPARE(searched.last().at(0).toInt(), 0);
    }

    // A page script counts the mouse events that reach it: the back and
    // forward buttons never do, whether their commands run or not.
    void backAndForwardButtonsNeverReachThePage_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("commands enabled") << true;
        QTest::newRow("commands disabled") << false;
    }

    void backAndForwardButtonsNeverReachThePage()
    {
        QFETCH(bool, enabled);
        Fixture f;
        // The listeners sit on the document and so see events from anywhere in the page. auxclick
        // is the click event for buttons other than the main one, and counting it covers the back
        // and forward buttons as well.
        QVERIFY(f.show(f.write(QStringLiteral("mouse.htm"),
                               "<html><body style='height:100%'><script>window.seen = 0;"
                               "['mousedown','mouseup','auxclick'].forEach(function(t) {"
                               " document.addEventListener(t, function() { window.seen++; }); });"
                               "</script><p>mouse</p></body></html>")));
        // The cast gives null both for an unknown name and for a command of another type; the
        // check below covers both.
        auto *back = qobject_cast<StudioAction *>(f.table.findCommand(QStringLiteral("Browser.Back")));
        auto *forward = qobject_cast<StudioAction *>(f.table.findCommand(QStringLiteral("Browser.Forward")));
        QVERIFY(back && forward);
        back->setEnabled(enabled);
        forward->setEnabled(enabled);
        QSignalSpy wentBack(back, &StudioAction::activated);
        QSignalSpy wentForward(forward, &StudioAction::activated);
        // The engine takes mouse input in an inner widget, the focus proxy of the view. Events
        // sent to the view itself would not reach the page, and the test would then prove nothing.
        QWidget *input = f.view.page()->focusProxy();
        QVERIFY(input);
        const QPoint at(50, 50);
        for (Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton}) {
            QTest::mousePress(input, button, {}, at);
            QTest::mouseRelease(input, button, {}, at);
        }
        // Press and release together run an enabled command once, not twice, and a disabled one
        // not at all.
        QCOMPARE(wentBack.size(), enabled ? 1 : 0);
        QCOMPARE(wentForward.size(), enabled ? 1 : 0);
        // The page runs in another process. Without this pause, events still on their way would be
        // missed and the 0 would mean little.
        QTest::qWait(300);
        QCOMPARE(f.evaluate(QStringLiteral("window.seen")).toInt(), 0);
        // The page does see the other buttons.
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
        // A left click gives one mousedown and one mouseup, so at least 2. It also shows that the
        // listeners work and that the 0 above was no accident.
        QTRY_VERIFY(f.evaluate(QStringLiteral("window.seen")).toInt() >= 2);
    }

    // A page given as text takes its heading from its title element; with
    // neither a title nor an element the header hides.
    void showHtmlHeading()
    {
        Fixture f;
        // The entity in the title element is decoded for the heading, and with an empty address
        // url() is empty too.
        f.view.showHtml(QStringLiteral("<html><head><title>A &amp; B</title></head><body>x</body></html>"), QString());
        QCOMPARE(f.view.title(), QStringLiteral("A & B"));
        QVERIFY(!f.view.header()->isHidden());
        QVERIFY(f.view.url().isEmpty());
        // Shown in the same view, so the heading of the first text must not remain.
        f.view.showHtml(QStringLiteral("<html><body>x</body></html>"), QString());
        QVERIFY(f.view.header()->isHidden());
    }
};

TESSARY_WEB_TEST_MAIN(TestHelpView)
#include "tst_helpview.moc"
