// The package search page: the empty-list warnings with their download
// locations, one package's information rows, the totals of the list and of
// a selection, the display options' check marks, and escaped titles.

#include "packages/manager/packagemanagerpackageswidget.h"
#include "packages/manager/packagemanagerpackageswidgethtml.h"
#include "support/productidentity.h"
#include "tests/packagesui/packagesuitest.h"
#include "tests/webtest.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QTest>

using namespace packagesuitest;

namespace {

// The page's markup is compared as a whole string, so the attributes, the quotes and the lack of a
// line break after the head are part of what is tested.
const QString warningHead = QStringLiteral("<table width=\"100%\"><thead><tr><td><h3>Warning</h3></td></tr></thead>");
const QString infoHead = QStringLiteral(
    "<table width=\"100%\"><thead><tr><td colspan=\"2\"><h3>Package Information</h3></td></tr></thead>");

// Neither part is escaped here, so a caller passes the value as it must stand in the page: "Ann
// &amp; Co", not "Ann & Co". The trailing newline belongs to these label rows only; the release
// note rows are written without one.
QString row(const QString &label, const QString &value)
{
    return "<tr><td><p><b>" + label + "</b></p></td><td>" + value + "</td></tr>\n";
}

// Keeps the order of the texts, which matters because the expected locations come in the order of
// the sources.
QList<QUrl> urls(const QStringList &texts)
{
    QList<QUrl> list;
    for (const QString &text : texts)
        list.append(QUrl(text));
    return list;
}

// The values are escaped once for the list's own XML. Reading it turns the author into "Ann & Co",
// which the page has to escape again, and the description into real markup, "Does <i>a</i>". Alpha
// lists its newest version first, and its older one has a date that cannot be parsed. Beta's title
// is markup that must not reach the page as such, and its version has neither date nor note.
const char *const twoPackages =
    "<pkg name=\"Alpha\" title=\"Alpha Pack\" author=\"Ann &amp; Co\" description=\"Does &lt;i&gt;a&lt;/i&gt;\">"
    "<vers><ver name=\"1.2.0\" date=\"2024-01-02T03:04:05\" path=\"a-1.2.kwq\"><note>fixed &lt;x&gt;</note></ver>"
    "<ver name=\"1.1.0\" date=\"not a date\" path=\"a-1.1.kwq\"><note>first</note></ver></vers></pkg>"
    "<pkg name=\"Beta\" title=\"&lt;b&gt;x&lt;/b&gt;\" author=\"B\" description=\"D\">"
    "<vers><ver name=\"2.0.0\" path=\"b.kwq\"/></vers></pkg>";

} // namespace

// Tests that need packages add the list to a fresh Fixture first, then make the page over it with
// a FakePackageList, and finally read the pane's HTML. The raw list pointer stays in use while the
// page is alive, to select packages and to look at the filters.
class TestPackagesPage : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase() and held as long as the test object, so it is in place before the
    // first test function runs and stays there through the last.
    std::unique_ptr<TemporarySettings> m_settings;

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<TemporarySettings>(); }
    void emptyListWarning_data()
    {
        QTest::addColumn<bool>("check");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("locations");
        // Each source gets "/index.htm" added. A comma follows the first location and "or" stands
        // before the last.
        QTest::newRow("three remote") << true
                                      << QStringList{"https://a.example/p", "https://b.example/p", "https://c.example/p"}
                                      << "<b>https://a.example/p/index.htm</b>, <b>https://b.example/p/index.htm</b> or "
                                         "<b>https://c.example/p/index.htm</b>";
        // The file URL gives no location, as it is no place to download from. The two remote ones
        // are expected with a comma between them.
        QTest::newRow("one local two remote")
            << true << QStringList{"file:///srv/p", "https://a.example/p", "https://b.example/p"}
            << "<b>https://a.example/p/index.htm</b>, <b>https://b.example/p/index.htm</b>";
        // No remote source means an empty text, and the warning then leaves out the whole
        // paragraph about installing by hand.
        QTest::newRow("local only") << true << QStringList{"file:///srv/p"} << QString();
        QTest::newRow("checking off") << false << QStringList{"https://a.example/p"} << QString();
    }

    void emptyListWarning()
    {
        QFETCH(bool, check);
        QFETCH(QStringList, sources);
        QFETCH(QString, locations);
        // The row with checking off pairs a remote source with an empty text. There it means that
        // the warning names no location, not that locations() returns nothing, so this comparison
        // is kept to the rows with checking on.
        if (check)
            QCOMPARE(PackageManagerPackagesHtml::locations(urls(sources)), locations);
        const QString html = PackageManagerPackagesHtml::emptyListWarning(check, urls(sources));
        QString expected = warningHead + "<tr><td>";
        if (check) {
            expected += "<p>" + QLatin1String(ideFamilyName())
                + " has been unable to download a list of available packages.</p><p>If you use a proxy server for "
                  "HTTP communication, please make sure that the <b>Environment > Internet Options > HTTP Proxy "
                  "Host</b> and <b>Environment > Internet Options > HTTP Proxy Port</b> environment settings are "
                  "correctly configured.";
            // Without this condition the local-only row would expect a sentence with a gap after
            // "downloading them from".
            if (!locations.isEmpty())
                expected += "<p>If this computer has no Internet access then you can still install the packages by "
                            "downloading them from "
                    + locations
                    + " on a machine that does have Internet access, copying them over to this machine and manually "
                      "installing them using <b>Tools > Packages > Manually Install Packages...</b>.</p>";
        } else {
            // This branch names no location even though the row passes a remote source: with
            // checking off the advice is about the setting alone.
            expected += "<p>No packages are visible because the <b>Internet Options > Automatically Check For "
                        "Packages</b> environment option is set to <b>No</b></p><p>Click the refresh button to "
                        "download the latest list of packages or set the <b>Internet Option > Automatically Check "
                        "For Packages</b> environment option to <b>Yes</b> in order to automatically update the "
                        "package list.</p>";
        }
        expected += "</td></tr>";
        QCOMPARE(html, expected);
    }

    // The page made over an empty package system shows the warning the
    // setting chooses.
    void pageShowsWarning_data()
    {
        // A string here, where emptyListWarning() takes a bool, because the setting itself is
        // stored as "Yes" or "No".
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("words");
        QTest::newRow("off") << "No" << "No packages are visible";
        QTest::newRow("on") << "Yes" << "has been unable to download";
    }

    void pageShowsWarning()
    {
        QFETCH(QString, check);
        QFETCH(QString, words);
        Fixture fixture;
        // Must come before the page is made: the pane is read right after construction, with no
        // refresh in between that could pick up a later change.
        setSetting("Environment/Internet/Check Packages", check);
        PackageManagerPackagesWidget page(fixture.system, new FakePackageList(fixture.system));
        QVERIFY2(page.paneHtml().contains(words), qPrintable(page.paneHtml()));
        // The cast holds because the page was given a FakePackageList two lines up.
        QCOMPARE(static_cast<FakePackageList *>(page.packageList())->emptyMessage, QStringLiteral("No matches"));
        QCOMPARE(page.searchBox()->objectName(), QStringLiteral("package-manager-filter"));
        QCOMPARE(page.searchBox()->width(), 220);
    }

    void onePackage()
    {
        Fixture fixture;
        fixture.addList(QUrl("https://p.example/list"), QLatin1String(twoPackages));
        auto *list = new FakePackageList(fixture.system);
        PackageManagerPackagesWidget page(fixture.system, list);
        QCOMPARE(list->packageNames(), (QStringList{"Alpha", "Beta"}));
        list->selectPackage("Alpha");
        // The description keeps its markup while the author and the notes are escaped. The date
        // loses its time of day, 2024-01-02T03:04:05 becoming (2024-01-02), and "not a date"
        // leaves an empty cell instead of a wrong date. No "Selected Version" row is expected yet.
        const QString expected = infoHead + row("Description", "Does <i>a</i>") + row("Latest Version", "1.2.0")
            + row("Author", "Ann &amp; Co") + "</table>"
            + "<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td colspan=\"2\"><h3>Release "
              "Notes</h3></td></tr>"
            + "<tr bgcolor=\"#dedede\"><td><h4>1.2.0</h4></td><td align=\"right\"><i>(2024-01-02)</i></td></tr>"
            + "<tr><td></td><td>fixed &lt;x&gt;</td></tr>"
            + "<tr bgcolor=\"#dedede\"><td><h4>1.1.0</h4></td><td align=\"right\"></td></tr>"
            + "<tr><td></td><td>first</td></tr></table>";
        QCOMPARE(page.paneHtml(), expected);

        // An older version chosen: its row appears.
        PackageSystemPackageInfo *alpha = fixture.system.packageByName("Alpha");
        // The last entry of versions is 1.1.0, the second one in the list. The package keeps
        // ownership of it, and selected only points to it.
        alpha->selected = alpha->versions.back().get();
        // Assigning the field tells the page nothing, unlike selectPackage() above, so the pane
        // has to be rebuilt by hand.
        page.selectionChanged();
        QVERIFY(page.paneHtml().contains(row("Selected Version", "1.1.0")));

        list->selectPackage("Beta");
        // Shows that the pane has moved on to Beta. Otherwise the next check could pass on Alpha's
        // page, which never held Beta's title.
        QVERIFY2(page.paneHtml().contains(row("Description", "D")), qPrintable(page.paneHtml()));
        QVERIFY(!page.paneHtml().contains("<b>x</b>"));
    }

    // A description from the list keeps only the markup the package pages
    // allow: no script, no image that loads or runs anything.
    void descriptionKeepsOnlyItsMarkup()
    {
        Fixture fixture;
        fixture.addList(QUrl("https://p.example/list"),
                        QLatin1String("<pkg name=\"Gamma\" title=\"Gamma\" author=\"G\" description=\"Kit "
                                      "&lt;b&gt;bold&lt;/b&gt;&lt;script&gt;go()&lt;/script&gt;&lt;img src='x' "
                                      "onerror='go()'/&gt;\"><vers><ver name=\"1.0\" path=\"g.kwq\"/></vers></pkg>"));
        auto *list = new FakePackageList(fixture.system);
        PackageManagerPackagesWidget page(fixture.system, list);
        list->selectPackage("Gamma");
        // The row's cell closes right after the bold text, so this also fails if the script's text
        // "go()" stays behind once its tags are gone.
        QVERIFY2(page.paneHtml().contains(row("Description", "Kit <b>bold</b>")), qPrintable(page.paneHtml()));
        // These two look through the whole pane, not just the description row.
        QVERIFY(!page.paneHtml().contains(QLatin1String("<script")));
        QVERIFY(!page.paneHtml().contains(QLatin1String("<img")));
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("selectionTotals");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("two") << QStringList{"Alpha", "Beta"} << true;
    }

    void totals()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, selectionTotals);
        Fixture fixture;
        fixture.addList(QUrl("https://p.example/list"), QLatin1String(twoPackages));
        auto *list = new FakePackageList(fixture.system);
        PackageManagerPackagesWidget page(fixture.system, list);
        // Gives both rows the same start, whatever is selected once the page has been made. The
        // "none" row relies on it.
        list->view()->clearSelection();
        // first() needs a match, so a name in the data must be one of the packages in the list.
        for (const QString &name : selected)
            list->view()->findItems(name, Qt::MatchExactly).first()->setSelected(true);
        page.selectionChanged();
        // Nothing is installed in the fresh system, so the installed and update counts are 0 while
        // both listed packages count in the total.
        QString expected = infoHead + row("Total Packages", "2") + row("Total Packages Installed", "0")
            + row("Total Packages With Updates Available", "0");
        // The selection's rows follow the list's rows in the same table. With two packages
        // selected there is no single one to describe, so the pane keeps to totals.
        if (selectionTotals)
            expected += row("Total Selected Packages", "2") + row("Total Selected Packages Installed", "0")
                + row("Total Selected Packages With Updates Available", "0");
        expected += "</table>";
        QCOMPARE(page.paneHtml(), expected);
    }

    // "Display Updates" then "Display All": one check mark, on "Display All".
    void optionMarks()
    {
        Fixture fixture;
        fixture.addList(QUrl("https://p.example/list"), QLatin1String(twoPackages));
        auto *list = new FakePackageList(fixture.system);
        PackageManagerPackagesWidget page(fixture.system, list);
        QStringList texts;
        // A separator has no useful text, so it is written as "-" to let the comparison pin its
        // position too.
        for (QAction *action : page.optionsMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, (QStringList{"Display All", "Display Not Installed", "Display Installed", "Display Updates",
                                     "-", "Include Legacy Packages"}));
        // The argument is an id and not a position in the menu: 10 below marks "Display All",
        // which is the first entry.
        page.optionAction(2)->trigger();
        QVERIFY(list->statusFilterOn());
        QCOMPARE(list->statusFilter(), 2);
        page.optionAction(10)->trigger();
        QVERIFY(!list->statusFilterOn());
        // Gathers the marks of the whole menu, so a mark left behind by the earlier choice would
        // show up as a second entry.
        QStringList checked;
        for (QAction *action : page.optionsMenu()->actions())
            if (action->isChecked())
                checked.append(action->text());
        QCOMPARE(checked, QStringList{"Display All"});
        // "Include Legacy Packages" had no mark in the list just compared, so one trigger is
        // enough to turn it on.
        page.optionAction(11)->trigger();
        QVERIFY(list->legacyShown());
        QVERIFY(page.optionAction(11)->isChecked());
    }

    void filterText()
    {
        Fixture fixture;
        fixture.addList(QUrl("https://p.example/list"), QLatin1String(twoPackages));
        auto *list = new FakePackageList(fixture.system);
        PackageManagerPackagesWidget page(fixture.system, list);
        // Lower case on purpose: "bet" has to find "Beta". Beta's title is "<b>x</b>", so the
        // match can only come from the package's name.
        page.setFilterText("bet");
        QVERIFY(list->isPackageHidden("Alpha"));
        QVERIFY(!list->isPackageHidden("Beta"));
    }
};

TESSARY_WEB_TEST_MAIN(TestPackagesPage)
#include "tst_packagespage.moc"
