// The package list's marking rules over a fixture model: the click cycle
// and the click action, install with dependencies and the packages a version
// uninstalls, removal and cancellation with their questions, updates that
// pull related packages along, version choices with sub-packages, missing
// dependencies; the question texts, the version-match rule, the filter
// prefixes and the status and legacy rules.

#include "packages/model/packagemarking.h"
#include "tests/packages/markingfixture.h"

#include <QSet>
#include <QTest>

namespace {

// Every package of the table has a row unless taken out; sub-package rows
// sit under their base package's row.
class FixtureRows : public PackageMarkingRows
{
public:
    // The set is filled once from the table, so the table has to be loaded before this object is
    // built; a package added later would have no row.
    explicit FixtureRows(const PackageTable &table) : m_table(table)
    {
        for (PackageSystemPackageInfo *package : table.byName())
            withRows.insert(package);
    }

    // Tests take packages out of this set directly to play a list that does not show them; hasRow
    // and subPackages both follow it.
    QSet<const PackageSystemPackageInfo *> withRows;
    QStringList shownVersions;
    int codesSet = 0;

    bool hasRow(const PackageSystemPackageInfo *package) const override { return withRows.contains(package); }
    void setAction(PackageSystemPackageInfo *package, int code) override
    {
        package->setAction(code);
        ++codesSet;
    }
    // Scans the whole table and returns the children in title order. A sub-package without a row
    // is left out, so the marking code never hears of it from here.
    QList<PackageSystemPackageInfo *> subPackages(const PackageSystemPackageInfo *package) const override
    {
        QList<PackageSystemPackageInfo *> children;
        for (PackageSystemPackageInfo *candidate : m_table.byTitle())
            if (candidate->base == package && hasRow(candidate))
                children.append(candidate);
        return children;
    }
    // Only notes the request, as in "boardx=2.0". The package's selected version is not touched,
    // which lets a test tell the text shown in a row from the real selection.
    void showVersionText(PackageSystemPackageInfo *package, const QString &text) override
    {
        shownVersions.append(package->name + QLatin1Char('=') + text);
    }

private:
    // Held by reference: the table must outlive the rows.
    const PackageTable &m_table;
};

// Answers from a queue (none left: No) and records every question as
// "kind|title|listed,listed".
class QueuedQuestions : public PackageMarkingQuestions
{
public:
    // Taken from the front, one for each question. A queue that runs dry answers No, so an
    // unexpected question never marks more packages by itself; it shows up in the recorded list
    // instead.
    QList<bool> answers;
    QStringList asked;
    QStringList texts;

    bool ask(int kind, const QString &title, const QStringList &titles) override
    {
        asked.append(QString::number(kind) + QLatin1Char('|') + title + QLatin1Char('|') + titles.join(','));
        // The full text is built from the very arguments the marking code passed, so a test can
        // check what a user would read, not only which question came up.
        texts.append(packageMarkingQuestionText(kind, title, titles));
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// The order of the members matters. The marking object is given the table, the rows and the
// questions, and members are destroyed from the last to the first, so it goes before what it was
// built on. A test that makes its own Fixture starts with no marks left over from another.
struct Fixture {
    PackageTable table;
    std::unique_ptr<FixtureRows> rows;
    QueuedQuestions questions;
    std::unique_ptr<PackageMarking> marking;

    Fixture()
    {
        // Must come before the rows are made, since their constructor copies the package list of
        // the table.
        markingfixture::loadFixture(table);
        rows = std::make_unique<FixtureRows>(table);
        marking = std::make_unique<PackageMarking>(table, *rows, questions);
    }

    // An unknown name ends the whole test program instead of failing one check, so a misspelt name
    // in a data row cannot pass for a package without a mark.
    PackageSystemPackageInfo *package(const QString &name)
    {
        PackageSystemPackageInfo *found = table.find(name);
        if (!found)
            qFatal("no fixture package %s", qPrintable(name));
        return found;
    }

    // Names are separated by commas without blanks, because run() has already split the step at
    // blanks: "plain,dep1" gives two packages in that order.
    PackageMarking::Rows packages(const QString &names)
    {
        PackageMarking::Rows list;
        for (const QString &name : names.split(QLatin1Char(',')))
            list.append(package(name));
        return list;
    }

    // One step: "click NAME", "clickaction N", "set NAME CODE", "install",
    // "remove", "update", "force", "reinstall", "download" or "cancel" with
    // names, "choose NAME VERSION", "missing", "norow NAME".
    void run(const QString &step)
    {
        // value() gives an empty string past the end of the list, so a step without an argument,
        // such as "missing", can be split the same way as the others. Note that "set" writes the
        // code straight into the package, past the marking rules, to prepare a state that a later
        // step starts from.
        const QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.value(0);
        const QString arg = words.value(1);
        if (verb == "click")
            marking->toggleAction(package(arg));
        else if (verb == "clickaction")
            marking->setClickAction(arg.toInt());
        else if (verb == "set")
            package(arg)->setAction(words.value(2).toInt());
        else if (verb == "install")
            marking->markInstall(packages(arg));
        else if (verb == "remove")
            marking->markRemove(packages(arg));
        else if (verb == "update")
            marking->markUpdate(packages(arg), false);
        else if (verb == "force")
            marking->markUpdate(packages(arg), true);
        else if (verb == "reinstall")
            marking->markReinstall(packages(arg));
        else if (verb == "download")
            marking->markDownloadOnly(packages(arg));
        else if (verb == "cancel")
            marking->cancelActions(packages(arg));
        else if (verb == "choose") {
            // The marking code is told of a choice only when the selection really changed. "choose
            // upd 1.0" with 1.0 already selected stops here and leaves no code.
            if (selectVersionText(*package(arg), words.value(2)))
                marking->versionChosen(package(arg), words.value(2));
        } else if (verb == "missing")
            marking->markMissingDependencies();
        else if (verb == "norow")
            rows->withRows.remove(package(arg));
        else
            qFatal("unknown step %s", qPrintable(step));
    }

    // Every package whose code is not 0 as "name=code", plus "name@version"
    // for each name asked about.
    QString marks(const QStringList &selectedOf)
    {
        QStringList parts;
        for (const PackageSystemPackageInfo *record : table.byName())
            if (record->action() != 0)
                parts.append(record->name + QLatin1Char('=') + QString::number(record->action()));
        for (const QString &name : selectedOf) {
            const PackageSystemPackageInfo *record = package(name);
            // A package with no selected version is written as "name@-" rather than followed
            // through a null pointer.
            parts.append(name + QLatin1Char('@')
                         + (record->selected ? versionToString(record->selected->version) : QStringLiteral("-")));
        }
        return parts.join(QLatin1Char(' '));
    }
};

QString namesMatching(Fixture &fixture, const QString &filter)
{
    QStringList names;
    for (const PackageSystemPackageInfo *record : fixture.table.byName())
        if (packageMatchesFilter(fixture.table, *record, filter))
            names.append(record->name);
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestPackageMarking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps are separated by ";" and answers by ",". The codes seen in the marks are 1 install, 2
    // remove, 3 update, 4 download only and 5 reinstall; 0 is no action and is not listed. Each
    // row runs on a fixture of its own, so a row for the third click repeats the first two.
    void marking_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("selectedOf");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("asked");

        // An installed package with an update cycles Update, Remove,
        // Reinstall, No Action.
        QTest::newRow("click once") << "click upd" << "" << "" << "upd=3" << "";
        QTest::newRow("click twice") << "click upd;click upd" << "" << "" << "upd=2" << "";
        QTest::newRow("click thrice") << "click upd;click upd;click upd" << "" << "" << "upd=5" << "";
        QTest::newRow("click four times") << "click upd;click upd;click upd;click upd" << "" << "" << "" << "";
        // Without an update the cycle begins at Remove, so the second click already stands at
        // Reinstall, code 5, where upd is only at Remove, code 2.
        QTest::newRow("installed without update") << "click plain;click plain" << "" << "" << "plain=5" << "";
        // An installed package that is not offered has no Reinstall in its cycle: after two clicks
        // it is back at no action, where plain stands at 5.
        QTest::newRow("installed not offered") << "click orphan;click orphan" << "" << "" << "" << "";
        // A click on a package marked for download only clears the mark; it does not move on to
        // install.
        QTest::newRow("download only clicked") << "set app 4;click app" << "" << "" << "" << "";
        QTest::newRow("not installed clicked") << "click dep1" << "" << "" << "dep1=1" << "";
        // With the click action set to install, a package that is not offered cannot take the
        // mark, and the click does nothing.
        QTest::newRow("click action install, nothing offered")
            << "clickaction 1;click orphan" << "" << "" << "" << "";
        // With a fixed click action a click switches between that action and none, so the second
        // click on dep1 takes the install mark off again.
        QTest::newRow("click action install, offered") << "clickaction 1;click dep1;click dep1" << "" << ""
                                                       << "" << "";
        QTest::newRow("click action remove, installed") << "clickaction 2;click plain" << "" << "" << "plain=2"
                                                        << "";
        QTest::newRow("click action remove, twice") << "clickaction 2;click plain;click plain" << "" << "" << ""
                                                    << "";
        // Removal applies to installed packages only; the click is ignored and dep1 does not fall
        // back to install.
        QTest::newRow("click action remove, not installed") << "clickaction 2;click dep1" << "" << "" << ""
                                                            << "";
        // The dependency is marked and the package its version uninstalls
        // is marked for removal.
        QTest::newRow("install pulls dependency") << "install app" << "" << "" << "app=1 lib=1 oldlib=2" << "";
        // Without a row lib is not marked, and oldlib stays as well: its removal comes with the
        // mark on lib, not with the one on app.
        QTest::newRow("install skips rowless") << "norow lib;install app" << "" << "" << "app=1" << "";
        // Install passes over a package that is already installed; it does not turn into a
        // reinstall or an update.
        QTest::newRow("install ignores installed") << "install plain" << "" << "" << "" << "";
        // One question lists both dependent packages by title. Yes adds them to the removal, while
        // No in the next row drops the removal as a whole, core included.
        QTest::newRow("remove needed, yes")
            << "remove core" << "yes" << "" << "core=2 usera=2 userb=2" << "0|Core Kit|User A,User B";
        QTest::newRow("remove needed, no") << "remove core" << "no" << "" << "" << "0|Core Kit|User A,User B";
        // A dependent package without a row is neither named in the question nor marked, although
        // it still needs core.
        QTest::newRow("remove needed, one rowless")
            << "norow userb;remove core" << "yes" << "" << "core=2 usera=2" << "0|Core Kit|User A";
        QTest::newRow("remove ignores not installed") << "remove dep1" << "" << "" << "" << "";
        // An update asked for without a version goes to the newest one
        // offered, the package's own and its related packages' alike; a
        // forced update (a version chosen in the row) keeps the choice.
        QTest::newRow("update pulls dependency") << "update top" << "" << "top,base" << "base=3 top=3 top@2.0 base@3.0"
                                                 << "";
        // The selection moves from 1.0 to 2.0 along with the mark. Compare the forced update of
        // the same package below, which gets the same code 3 but stays at 1.0.
        QTest::newRow("update by a click") << "click upd" << "" << "upd" << "upd=3 upd@2.0" << "";
        // An update with no newer version to go to sets no code and leaves the selection at 1.0;
        // only the forced form in the next row marks such a package.
        QTest::newRow("update without update") << "update plain" << "" << "plain" << "plain@1.0" << "";
        QTest::newRow("forced update") << "force plain" << "" << "" << "plain=3" << "";
        QTest::newRow("forced update keeps the choice") << "force upd" << "" << "upd" << "upd=3 upd@1.0" << "";
        // The install of needy has marked dep1 too. Taking dep1 back alone would leave needy
        // without its dependency, so the question names needy; No keeps both marks and Yes clears
        // both.
        QTest::newRow("cancel install needed, no")
            << "install needy;cancel dep1" << "no" << "" << "dep1=1 needy=1" << "1|Dep One|Needy Kit";
        QTest::newRow("cancel install needed, yes") << "install needy;cancel dep1" << "yes" << "" << ""
                                                    << "1|Dep One|Needy Kit";
        // Question 1 concerns installations only. Marks with code 3 are cleared silently, even
        // though top had pulled base along.
        QTest::newRow("cancel updates asks nothing") << "update top;cancel top,base" << "" << "" << "" << "";
        // The first answer belongs to the removal of core, the second to the cancellation. With No
        // all three packages stay marked for removal.
        QTest::newRow("cancel removal needing removals, no")
            << "remove core;cancel usera" << "yes,no" << "" << "core=2 usera=2 userb=2"
            << "0|Core Kit|User A,User B;2|User A|Core Kit";
        // Keeping usera means keeping core, which it needs, so both lose their marks. userb keeps
        // its own: the cancellation goes to what usera depends on, not to the other packages that
        // use core.
        QTest::newRow("cancel removal needing removals, yes")
            << "remove core;cancel usera" << "yes,yes" << "" << "userb=2"
            << "0|Core Kit|User A,User B;2|User A|Core Kit";
        // dep1 is not installed and is passed over without stopping the rest of the list. Download
        // only, in the next row, takes both packages.
        QTest::newRow("reinstall installed only") << "reinstall plain,dep1" << "" << "" << "plain=5" << "";
        QTest::newRow("download only any") << "download plain,dep1" << "" << "" << "dep1=4 plain=4" << "";
        // Another version of an installed package: its installed
        // sub-package without that version is removed.
        QTest::newRow("choose version with sub-package")
            << "choose board 2.0" << "" << "board" << "board=3 boardx=2 board@2.0" << "";
        // Going back to 1.0 changes the selection of board again, but the codes set by the first
        // choice stay in place.
        QTest::newRow("choose installed version again")
            << "choose board 2.0;choose board 1.0" << "" << "board" << "board=3 boardx=2 board@1.0" << "";
        QTest::newRow("choose the selected version") << "choose upd 1.0" << "" << "upd" << "upd@1.0" << "";
        QTest::newRow("choose on not installed") << "choose needy 1.0" << "" << "" << "" << "";
        // Only the needs of installed packages count here. app depends on lib, yet lib gets no
        // mark, since app itself is not installed.
        QTest::newRow("missing dependencies") << "missing" << "" << "" << "dep1=1" << "";
        QTest::newRow("missing dependency rowless") << "norow dep1;missing" << "" << "" << "" << "";
    }

    void marking()
    {
        QFETCH(QString, steps);
        QFETCH(QString, answers);
        QFETCH(QString, selectedOf);
        QFETCH(QString, marks);
        QFETCH(QString, asked);
        Fixture fixture;
        // Empty parts are skipped so that an empty column means no answers at all, not a single
        // No.
        for (const QString &answer : answers.split(',', Qt::SkipEmptyParts))
            fixture.questions.answers.append(answer == "yes");
        for (const QString &step : steps.split(';'))
            fixture.run(step);
        QCOMPARE(fixture.marks(selectedOf.split(',', Qt::SkipEmptyParts)), marks);
        // The questions are compared as a sequence, so a question too many, one too few or a
        // changed order fails the row even when the marks come out right.
        QCOMPARE(fixture.questions.asked.join(';'), asked);
        QVERIFY(fixture.questions.answers.isEmpty()); // every answer given was asked for
    }

    void versionChoiceFollowsSubPackages()
    {
        Fixture fixture;
        fixture.run("choose board 2.0");
        // The row of the sub-package is asked to show 2.0 because its base package moved there.
        QCOMPARE(fixture.rows->shownVersions, QStringList {"boardx=2.0"});
        // The sub-package has no 2.0: its selection stays.
        QCOMPARE(versionToString(fixture.package("boardx")->selected->version), QStringLiteral("1.0"));
    }

    // The numbers 0, 1 and 2 are the kinds recorded in the "asked" column of the marking rows.
    // Listed titles stand on lines of their own, quoted and indented by two blanks, with an empty
    // line before and after the list.
    void questionTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("removal") << 0
                                 << "You are removing the package \"<b>Core</b>\".\n"
                                    "This package is required by the following installed packages:\n\n"
                                    "  \"User A\"\n  \"User B\"\n\n"
                                    "Do you want to remove these packages as well?\n\n"
                                    "Click Yes to remove the dependent packages or click No to cancel removal "
                                    "of package.";
        QTest::newRow("cancelled installation")
            << 1
            << "You are cancelling the installation of the package \"<b>Core</b>\".\n"
               "This package is required by the following packages you have selected to install:\n\n"
               "  \"User A\"\n  \"User B\"\n\n"
               "Do you want to cancel the installation of these packages as well?\n\n"
               "Click Yes to cancel the installation of the dependent packages or click No continue "
               "installation of package.";
        QTest::newRow("cancelled removal")
            << 2
            << "You are cancelling the removal of the package \"<b>Core</b>\".\n"
               "This package is dependent on the following packages you have marked for removal:\n\n"
               "  \"User A\"\n  \"User B\"\n\n"
               "Do you want cancel the removal these packages as well?\n\n"
               "Click Yes to cancel the removal of the dependent packages or click No to remove package.";
    }

    void questionTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The title is passed with markup in it and must come out unchanged: the text function
        // neither escapes nor adds tags.
        QCOMPARE(packageMarkingQuestionText(kind, "<b>Core</b>", {"User A", "User B"}), text);
    }

    // The marking code hands over the plain title, so the bold tags in the rows above come from
    // that test's argument and not from the marking rules.
    void questionAsksRawTitle()
    {
        Fixture fixture;
        fixture.questions.answers = {false};
        fixture.run("remove core");
        // value(0) gives an empty string when no question was asked, so the check fails in the
        // ordinary way instead of reading past the list.
        QVERIFY(fixture.questions.texts.value(0).startsWith("You are removing the package \"Core Kit\".\n"));
    }

    // Each row starts with 1.4 selected among 1.4, 2.0, 2.1.3 and 2.1.5. The flag tells whether
    // the selection moved, not whether the text matched a version.
    void versionMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("changed");
        // Parts left out match freely and the newest match wins: "2" fits 2.0, 2.1.3 and 2.1.5 and
        // selects 2.1.5.
        QTest::newRow("major only") << "2" << "2.1.5" << true;
        // "1" does match 1.4, but that entry is already selected, so the result is false, the same
        // as for no match at all.
        QTest::newRow("major of the selected") << "1" << "1.4" << false;
        QTest::newRow("major and minor") << "2.0" << "2.0" << true;
        QTest::newRow("minor picks newest revision") << "2.1" << "2.1.5" << true;
        QTest::newRow("full") << "2.1.3" << "2.1.3" << true;
        // When nothing matches, the earlier selection stays; it is neither cleared nor moved to
        // the nearest version.
        QTest::newRow("no such major") << "3" << "1.4" << false;
        QTest::newRow("no such minor") << "2.2" << "1.4" << false;
        QTest::newRow("the same entry") << "1.4" << "1.4" << false;
    }

    void versionMatch()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(bool, changed);
        PackageSystemPackageInfo record;
        for (const char *version : {"1.4", "2.0", "2.1.3", "2.1.5"})
            record.addAvailableVersion(Version::fromText(version), {}, {}, {}, {}, {}, {}, QUrl(), {}, {});
        // The versions were added from oldest to newest, yet the oldest is found at the back: the
        // record keeps its list with the newest first. The selection points to an entry owned by
        // that list.
        record.selected = record.versions.back().get(); // 1.4
        QCOMPARE(selectVersionText(record, text), changed);
        QCOMPARE(versionToString(record.selected->version), selected);
    }

    // A part that one side leaves out counts as equal, so "1" and "1.7" do not differ, while
    // "1.2.3" and "1.2.4" do. A letter after the revision has no weight.
    void sameVersion_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("differ");
        QTest::newRow("equal") << "1.2.3" << "1.2.3" << false;
        QTest::newRow("missing minor") << "1" << "1.7" << false;
        QTest::newRow("missing revision") << "1.2" << "1.2.9" << false;
        QTest::newRow("other revision") << "1.2.3" << "1.2.4" << true;
        QTest::newRow("other major") << "1.2" << "2.2" << true;
        QTest::newRow("suffix ignored") << "1.2.3a" << "1.2.3b" << false;
    }

    void sameVersion()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, differ);
        QCOMPARE(versionsDiffer(Version::fromText(a), Version::fromText(b)), differ);
    }

    // The expected names stand in the table's name order. The row with the empty filter therefore
    // also serves as the full list of fixture packages.
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("names");
        const QString updates = "base board top upd";
        QTest::newRow("empty") << "" << "app base board boardx core dep1 gadget lib needy oldlib orphan plain top "
                                        "upd usera userb";
        QTest::newRow("status update") << "Status:Update" << updates;
        QTest::newRow("status lower case") << "status:update" << updates;
        QTest::newRow("status upper case") << "STATUS:UPDATE" << updates;
        // A blank after the colon is not skipped, and the filter then matches no package.
        QTest::newRow("status with blank") << "Status: Update" << "";
        QTest::newRow("status not") << "Status:Not" << "app dep1 lib needy";
        QTest::newRow("depends exact case") << "Depends:Core" << "usera userb";
        // The case of the prefix is free, as the Status rows show, but the title after "Depends:"
        // must be written exactly: "Core" finds two packages, "core" none.
        QTest::newRow("depends other case") << "Depends:core" << "";
        QTest::newRow("depends selected version") << "Depends:Lib" << "app";
        QTest::newRow("type cpu") << "Type:cpu" << "orphan";
        // Sub-packages of a type are found like any other package, so boardx appears beside board.
        // The case of the value does not matter for this prefix.
        QTest::newRow("type board") << "type:Board" << "board boardx";
        // A fresh fixture carries no marks, so there is no action text to match.
        QTest::newRow("action") << "Action:Rem" << "";
        QTest::newRow("title") << "title:dep" << "dep1";
        QTest::newRow("two words") << "Plain Kit" << "plain";
        // Blanks before, between and after the words are ignored; the result is that of "Plain
        // Kit".
        QTest::newRow("two words, extra blanks") << "  Plain   Kit " << "plain";
        QTest::newRow("one word") << "Extra" << "boardx";
    }

    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, names);
        Fixture fixture;
        QCOMPARE(namesMatching(fixture, filter), names);
    }

    // Status 0 selects packages not installed, 1 the installed ones and 2 those with an update.
    // The click action narrows the list further to packages on which a click could do something.
    void statusFilter_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("clickAction");
        QTest::addColumn<QString>("kept");
        QTest::newRow("installed keeps updates") << 1 << 0 << "base board boardx core gadget oldlib orphan plain top "
                                                            "upd usera userb";
        QTest::newRow("updates") << 2 << 0 << "base board top upd";
        QTest::newRow("not installed") << 0 << 0 << "app dep1 lib needy";
        // With install as the click action the packages that are not offered drop out: core,
        // gadget, oldlib, orphan, usera and userb, six of the twelve installed ones. Removal needs
        // no offer, so the next row has all twelve again.
        QTest::newRow("install hides not offered") << 1 << 1 << "base board boardx plain top upd";
        QTest::newRow("remove keeps not offered") << 1 << 2 << "base board boardx core gadget oldlib orphan plain top "
                                                              "upd usera userb";
    }

    void statusFilter()
    {
        QFETCH(int, status);
        QFETCH(int, clickAction);
        QFETCH(QString, kept);
        Fixture fixture;
        QStringList names;
        for (const PackageSystemPackageInfo *record : fixture.table.byName())
            if (packageKeptByStatus(*record, status, clickAction))
                names.append(record->name);
        QCOMPARE(names.join(' '), kept);
    }

    // Being deprecated is not enough to hide a package: it must also not be installed. The flag is
    // set by hand after loading, first on dep1, which is not installed, then on plain, which is.
    void legacy()
    {
        Fixture fixture;
        PackageSystemPackageInfo *dep1 = fixture.package("dep1");
        QVERIFY(!packageHiddenAsLegacy(*dep1));
        dep1->deprecated = true;
        QVERIFY(packageHiddenAsLegacy(*dep1));
        PackageSystemPackageInfo *plain = fixture.package("plain");
        plain->deprecated = true;
        QVERIFY(!packageHiddenAsLegacy(*plain)); // installed stays
    }

    // Kinds 0, 1 and 5 have texts of their own. Other values, a negative one included, fall back
    // to "Package" instead of being used as an index.
    void typeColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("cpu") << 0 << "CPU Support";
        QTest::newRow("board") << 1 << "Board Support";
        QTest::newRow("os") << 5 << "Operating System";
        QTest::newRow("other") << 6 << "Package";
        QTest::newRow("negative") << -1 << "Package";
    }

    void typeColumn()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(packageTypeColumnText(kind), text);
    }
};

QTEST_GUILESS_MAIN(TestPackageMarking)
#include "tst_marking.moc"
