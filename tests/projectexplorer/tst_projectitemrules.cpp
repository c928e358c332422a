// How a Project window row presents its first column: sort orders and keys,
// the solution-before-project rule, starred files, annotations, icon roles
// with their marks, and text colours, from plain facts.

#include "projectexplorer/core/projectitemrules.h"

#include <QTest>

namespace {

using K = ProjectItemKinds;
using Role = ProjectIconRole;

} // namespace

// Makes the two enumerations usable as column types in addColumn and QFETCH. The macro specialises
// a template of Qt and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(ProjectIconRole)
Q_DECLARE_METATYPE(ProjectTextColor)

class TestProjectItemRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortOrders_data();
    void sortOrders();
    void projectsSortByOrderThenName();
    void solutionSortsAfterProjectsAndFolders_data();
    void solutionSortsAfterProjectsAndFolders();
    void starredFileNames_data();
    void starredFileNames();
    void rowTextsAndKeys_data();
    void rowTextsAndKeys();
    void annotations_data();
    void annotations();
    void icons_data();
    void icons();
    void textColors_data();
    void textColors();
};

// The numbers rank siblings, lower first: a starred file has -1, a folder or a project without
// order 0, a plain file 1. An order attribute moves projects and solutions within this scale.
void TestProjectItemRules::sortOrders_data()
{
    // Kinds travel through the data tables as int, since no metatype is declared for them here,
    // and each test casts them back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("starred");
    QTest::addColumn<int>("expected");
    QTest::newRow("project with order 2") << int(K::Project) << "2" << false << 2;
    QTest::newRow("project without order") << int(K::Project) << QString() << false << 0;
    QTest::newRow("project with a word for order") << int(K::Project) << "first" << false << 0;
    // The text is read as a decimal number. A parser that accepts prefixes would make 16 of it and
    // move the project behind the others.
    QTest::newRow("project with a hex order is no number") << int(K::Project) << "0x10" << false << 0;
    // Negative orders are valid and put the element before those without an order.
    QTest::newRow("solution with negative order") << int(K::Solution) << "-4" << false << -4;
    // The attribute has a meaning for solutions and projects. A folder stays at 0 whatever it
    // says, and so stays ahead of plain files.
    QTest::newRow("folder ignores order") << int(K::Folder) << "7" << false << 0;
    QTest::newRow("file") << int(K::File) << QString() << false << 1;
    // With -1 a starred file goes before folders, which have 0, and not just before the other
    // files.
    QTest::newRow("starred file") << int(K::File) << QString() << true << -1;
}

void TestProjectItemRules::sortOrders()
{
    QFETCH(int, kind);
    QFETCH(QString, order);
    QFETCH(bool, starred);
    QFETCH(int, expected);
    // The order text is passed for files and folders as well, so the function itself has to decide
    // by kind whether to read it.
    QCOMPARE(elementSortOrder(K::Kind(kind), order, starred), expected);
}

// Three projects with orders "2", "1" and none: none (0), then 1, then 2;
// equal orders fall back to the locale-aware comparison of the keys.
void TestProjectItemRules::projectsSortByOrderThenName()
{
    struct P {
        QString name;
        QString order;
    };
    // The input follows neither the orders nor the names, so a sort that does nothing cannot pass.
    // Two projects without an order bring the second criterion into play.
    QList<P> projects{{"beta", "2"}, {"alpha", "1"}, {"gamma", QString()}, {"Delta", QString()}};
    // Combines the two rules as a view would: the number first, the key when the numbers are
    // equal. It gives a strict ordering, as std::sort requires, because equal elements compare as
    // not less in both directions.
    std::sort(projects.begin(), projects.end(), [](const P &a, const P &b) {
        const int oa = elementSortOrder(K::Project, a.order, false);
        const int ob = elementSortOrder(K::Project, b.order, false);
        if (oa != ob)
            return oa < ob;
        // The keys are built with the project flag set, so they come from the name, and the row
        // text can stay empty.
        return QString::localeAwareCompare(projectItemSortKey(true, a.name, QString()),
                                           projectItemSortKey(true, b.name, QString()))
               < 0;
    });
    QStringList names;
    for (const P &p : std::as_const(projects))
        names.append(p.name);
    // Delta and gamma both have 0, and D comes before g. Then alpha follows with 1 and beta with
    // 2, although alpha would be first by name.
    QCOMPARE(names, (QStringList{"Delta", "gamma", "alpha", "beta"}));
}

// A result of 1 places the first kind after the second, and -1 places it before. Each rule is
// listed in both directions, since a comparison that is not symmetric would make the sort order
// depend on who asks.
void TestProjectItemRules::solutionSortsAfterProjectsAndFolders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("expected");
    QTest::newRow("solution against project") << int(K::Solution) << int(K::Project) << 1;
    QTest::newRow("solution against folder") << int(K::Solution) << int(K::Folder) << 1;
    QTest::newRow("project against solution") << int(K::Project) << int(K::Solution) << -1;
    QTest::newRow("folder against solution") << int(K::Folder) << int(K::Solution) << -1;
    // Solution and file have no rule of their own, so their sort orders have to decide. The same
    // holds for two rows of the same kind.
    QTest::newRow("solution against file: no rule") << int(K::Solution) << int(K::File) << 0;
    QTest::newRow("project against project: no rule") << int(K::Project) << int(K::Project) << 0;
}

void TestProjectItemRules::solutionSortsAfterProjectsAndFolders()
{
    QFETCH(int, kind);
    QFETCH(int, other);
    QFETCH(int, expected);
    // kindOrder gives an empty result where it has no rule. The fallback to 0 turns that into a
    // number the table can state, so 0 in the table stands for "no rule".
    QCOMPARE(kindOrder(K::Kind(kind), K::Kind(other)).value_or(0), expected);
}

// Patterns are wildcards that may match any part of the name, and one matching pattern in the list
// is enough.
void TestProjectItemRules::starredFileNames_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("whole name") << QStringList{"main.c"} << "main.c" << true;
    // The match begins at the "read" inside the name. A pattern anchored at the start would miss
    // it.
    QTest::newRow("part of the name") << QStringList{"read*"} << "board_readme.txt" << true;
    // The first pattern does not fit, so the search must go on to the second one.
    QTest::newRow("second pattern") << QStringList{"*.ld", "*.icf"} << "flash.icf" << true;
    // Upper and lower case are told apart, so README does not star a file called readme.
    QTest::newRow("case counts") << QStringList{"README"} << "readme" << false;
    QTest::newRow("no patterns") << QStringList{} << "main.c" << false;
    QTest::newRow("no match") << QStringList{"*.ld"} << "main.c" << false;
    // A malformed pattern matches nothing, not even a name spelled exactly like it: there is no
    // fallback to comparing plain text.
    QTest::newRow("unclosed set matches nothing") << QStringList{"[ab"} << "[ab" << false;
}

void TestProjectItemRules::starredFileNames()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(matchesStarredFileName(patterns, name), expected);
}

// The text is what the row shows and the key is what it is sorted by. They differ for projects and
// are equal for the other kinds listed here.
void TestProjectItemRules::rowTextsAndKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("solution") << int(K::Solution) << "Demo" << "Solution 'Demo'" << "Solution 'Demo'";
    // The key leaves out the quotes around the name. With them the closing quote would take part
    // in the comparison, for example when one project name is the beginning of another.
    QTest::newRow("project sorts by its name") << int(K::Project) << "Blinky" << "Project 'Blinky'"
                                               << "Project Blinky";
    QTest::newRow("folder") << int(K::Folder) << "Source" << "Source" << "Source";
    QTest::newRow("file") << int(K::File) << "main.c" << "main.c" << "main.c";
}

void TestProjectItemRules::rowTextsAndKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QString rowText = elementRowText(K::Kind(kind), name);
    QCOMPARE(rowText, text);
    // The flag is true for projects alone. They get a key made from the name, while the other
    // kinds use the row text computed just above.
    QCOMPARE(projectItemSortKey(kind == K::Project, name, rowText), key);
}

// The columns after the kind are the three settings, the count, whether the solution may be
// modified, and whether the element has settings of its own.
void TestProjectItemRules::annotations_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("countProjects");
    QTest::addColumn<bool>("countFiles");
    QTest::addColumn<bool>("showModified");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("modifiable");
    QTest::addColumn<bool>("ownSettings");
    QTest::addColumn<QString>("expected");
    // One is written in the singular; from two on the plural is used, as in the next row.
    QTest::newRow("one project") << int(K::Solution) << true << false << false << 1 << true << false << "1 project";
    // A solution shows its project count and no hint about modified properties, although the
    // setting is on and it has settings of its own.
    QTest::newRow("three projects") << int(K::Solution) << true << false << true << 3 << true << true
                                    << "3 projects";
    // Zero gives an empty annotation instead of "0 projects".
    QTest::newRow("no projects") << int(K::Solution) << true << false << false << 0 << true << false << "";
    // A solution listens to the project setting alone. Counting files does not make up for it
    // being off.
    QTest::newRow("projects not counted") << int(K::Solution) << false << true << true << 3 << true << true << "";
    QTest::newRow("folder of 3+2 files") << int(K::Folder) << false << true << false << 5 << true << false
                                         << "5 files";
    QTest::newRow("one file") << int(K::Folder) << false << true << false << 1 << true << false << "1 file";
    // Both parts are present and are joined by a comma and a space, the count first.
    QTest::newRow("files and own settings") << int(K::Folder) << false << true << true << 5 << true << true
                                            << "5 files, modified properties";
    // Without a count the separator goes too, so the hint stands alone.
    QTest::newRow("empty folder with settings") << int(K::Folder) << false << true << true << 0 << true << true
                                                << "modified properties";
    QTest::newRow("folder not counted, settings") << int(K::Folder) << false << false << true << 5 << true << true
                                                  << "modified properties";
    // A file has no count, but it can carry the hint about its own settings.
    QTest::newRow("file with a child") << int(K::File) << false << false << true << 0 << true << true
                                       << "modified properties";
    // The same facts as in the row above except that the solution is read-only, which suppresses
    // the hint.
    QTest::newRow("file of a read-only solution") << int(K::File) << false << false << true << 0 << false << true
                                                  << "";
    QTest::newRow("setting off") << int(K::File) << false << false << false << 0 << true << true << "";
    // With every setting on, a count of 4 and settings of its own, a project still has no
    // annotation.
    QTest::newRow("project has none") << int(K::Project) << true << true << true << 4 << true << true << "";
}

void TestProjectItemRules::annotations()
{
    QFETCH(int, kind);
    QFETCH(bool, countProjects);
    QFETCH(bool, countFiles);
    QFETCH(bool, showModified);
    QFETCH(int, count);
    QFETCH(bool, modifiable);
    QFETCH(bool, ownSettings);
    QFETCH(QString, expected);
    AnnotationFacts facts;
    facts.kind = K::Kind(kind);
    facts.countProjects = countProjects;
    facts.countFiles = countFiles;
    facts.showModifiedProperties = showModified;
    // The one count of the data row fills both fields, so a single column serves solution rows and
    // folder rows.
    facts.projectCount = count;
    facts.fileCount = count;
    facts.modifiable = modifiable;
    facts.hasOwnSettings = ownSettings;
    QCOMPARE(annotationText(facts), expected);
}

// Facts are given as "name=value" words; the marks expected as letters
// d(ynamic) n(on-local) x (excluded) r(ead-only).
void TestProjectItemRules::icons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<ProjectIconRole>("role");
    QTest::addColumn<QString>("marks");
    QTest::newRow("solution") << int(K::Solution) << QStringList{} << Role::Solution << "";
    QTest::newRow("imported solution") << int(K::Solution) << QStringList{"imported"} << Role::LinkedSolution << "";
    // A flag takes precedence over the link picture of an imported solution.
    QTest::newRow("flagged solution") << int(K::Solution) << QStringList{"flag", "imported"} << Role::Flag << "";
    // A CMake project shows its picture bare: being read-only and belonging to a foreign platform,
    // which mark an ordinary project, add nothing here.
    QTest::newRow("cmake project has no marks")
        << int(K::Project) << QStringList{"cmake", "readonly", "foreign"} << Role::CMakeProject << "";
    // The type text selects the picture and has to match as a whole phrase, spaces included.
    QTest::newRow("library project") << int(K::Project) << QStringList{"type=Externally Built Library"}
                                     << Role::LibraryProject << "";
    QTest::newRow("combining project") << int(K::Project) << QStringList{"type=Combining"} << Role::StagingProject
                                       << "";
    // An unknown type falls back to the ordinary project picture. The foreign platform shows as
    // the excluded mark, next to the read-only mark.
    QTest::newRow("unknown type, read-only, foreign")
        << int(K::Project) << QStringList{"type=Other", "readonly", "foreign"} << Role::Project << "xr";
    // The dynamic mark needs two facts: the folder is dynamic and the overlay is switched on. The
    // next row has the first without the second and gets no mark.
    QTest::newRow("open dynamic folder") << int(K::Folder) << QStringList{"open", "dynamic", "showdynamic"}
                                         << Role::FolderOpen << "d";
    QTest::newRow("dynamic folder, overlay off") << int(K::Folder) << QStringList{"dynamic"} << Role::FolderClosed
                                                 << "";
    QTest::newRow("excluded C file") << int(K::File) << QStringList{"filetype=C", "excluded"} << Role::CFile << "x";
    // Precedence for files is starred, then flag, then file type: this C++ file has all three and
    // shows the favourites picture.
    QTest::newRow("starred beats flag") << int(K::File) << QStringList{"filetype=C++", "starred", "flag"}
                                        << Role::Favorite << "";
    QTest::newRow("flagged header") << int(K::File) << QStringList{"filetype=Header", "flag"} << Role::Flag << "";
    // The non-local mark works in the same way, from a file outside the base directory together
    // with its overlay setting.
    QTest::newRow("non-local file") << int(K::File) << QStringList{"outside", "shownonlocal"} << Role::PlainFile
                                    << "n";
    // Lying in a dynamic folder suppresses the non-local mark even though the file is outside and
    // the overlay is on.
    QTest::newRow("dynamic folder's file is never non-local")
        << int(K::File) << QStringList{"outside", "shownonlocal", "indynamic"} << Role::PlainFile << "";
    // With the dynamic overlay on as well, the file takes the dynamic mark in place of the
    // non-local one.
    QTest::newRow("dynamic folder's file") << int(K::File)
                                           << QStringList{"outside", "shownonlocal", "indynamic", "showdynamic"}
                                           << Role::PlainFile << "d";
    // Output files carry no file type, so the picture follows from the suffix of the path. Its
    // case does not matter: .CPP counts as C++.
    QTest::newRow("output C++") << int(K::OutputFile) << QStringList{"path=/o/a.CPP"} << Role::CppFile << "";
    QTest::newRow("output header") << int(K::OutputFile) << QStringList{"path=/o/a.hpp"} << Role::HeaderFile << "";
    QTest::newRow("output assembly") << int(K::OutputFile) << QStringList{"path=/o/start.S"} << Role::AssemblyFile
                                     << "";
    QTest::newRow("output page") << int(K::OutputFile) << QStringList{"path=/o/map.htm"} << Role::DocumentFile
                                 << "";
    QTest::newRow("output include") << int(K::OutputFile) << QStringList{"path=/o/regs.inc"} << Role::IncludeFile
                                    << "";
    // A suffix without a picture of its own ends in the plain file, and so does a name without a
    // suffix in the next row.
    QTest::newRow("output object") << int(K::OutputFile) << QStringList{"path=/o/main.o"} << Role::PlainFile << "";
    QTest::newRow("output without suffix") << int(K::OutputFile) << QStringList{"path=/o/Makefile"}
                                           << Role::PlainFile << "";
    QTest::newRow("favourite property") << int(K::Property) << QStringList{"favorite"} << Role::Favorite << "";
    QTest::newRow("property") << int(K::Property) << QStringList{} << Role::Property << "";
    // Grouping nodes have an open and a closed picture and take no marks. The configuration node
    // has its own pair.
    QTest::newRow("open properties node") << int(K::PropertiesNode) << QStringList{"open"} << Role::GroupOpen << "";
    QTest::newRow("closed output node") << int(K::OutputFilesNode) << QStringList{} << Role::GroupClosed << "";
    QTest::newRow("closed configuration") << int(K::ConfigurationNode) << QStringList{}
                                          << Role::ConfigurationClosed << "";
}

void TestProjectItemRules::icons()
{
    QFETCH(int, kind);
    QFETCH(QStringList, facts);
    QFETCH(ProjectIconRole, role);
    QFETCH(QString, marks);
    // Starts from the defaults of the structure, and each word changes one field. The defaults
    // must describe a modifiable element, as rows without the word "readonly" expect no read-only
    // mark.
    IconFacts f;
    f.kind = K::Kind(kind);
    for (const QString &fact : std::as_const(facts)) {
        // Takes everything after the first equals sign: "type=Externally Built Library" gives the
        // full phrase with its spaces. For a word without the sign it is empty and not used.
        const QString value = fact.section(QLatin1Char('='), 1);
        // Plain words are compared whole and the ones with a value by their beginning. A word that
        // fits no branch ends the test with a failure, so a misspelt fact in the table cannot pass
        // unnoticed as a default.
        if (fact == QLatin1String("imported"))
            f.importedSolution = true;
        else if (fact == QLatin1String("flag"))
            f.hasFlag = true;
        else if (fact == QLatin1String("cmake"))
            f.cmakeBound = true;
        else if (fact == QLatin1String("readonly"))
            f.modifiable = false;
        else if (fact == QLatin1String("foreign"))
            f.foreignPlatform = true;
        else if (fact == QLatin1String("open"))
            f.open = true;
        else if (fact == QLatin1String("dynamic"))
            f.dynamicFolder = true;
        else if (fact == QLatin1String("showdynamic"))
            f.showDynamicOverlay = true;
        else if (fact == QLatin1String("shownonlocal"))
            f.showNonLocalOverlay = true;
        else if (fact == QLatin1String("excluded"))
            f.excluded = true;
        else if (fact == QLatin1String("starred"))
            f.starred = true;
        else if (fact == QLatin1String("outside"))
            f.outsideBaseDirectory = true;
        else if (fact == QLatin1String("indynamic"))
            f.inDynamicFolder = true;
        else if (fact == QLatin1String("favorite"))
            f.favoriteProperty = true;
        else if (fact.startsWith(QLatin1String("type=")))
            f.projectType = value;
        else if (fact.startsWith(QLatin1String("filetype=")))
            f.fileType = value;
        else if (fact.startsWith(QLatin1String("path=")))
            f.path = value;
        else
            QFAIL(qPrintable(QStringLiteral("unknown fact ") + fact));
    }
    const IconChoice choice = projectItemIcon(f);
    QCOMPARE(choice.role, role);
    // The letters are added in the fixed order d, n, x, r. The table has to spell them in that
    // order too: "xr" is right, while "rx" would fail.
    QString got;
    if (choice.marks.dynamic)
        got += QLatin1Char('d');
    if (choice.marks.nonLocal)
        got += QLatin1Char('n');
    if (choice.marks.excluded)
        got += QLatin1Char('x');
    if (choice.marks.readOnly)
        got += QLatin1Char('r');
    QCOMPARE(got, marks);
}

// Exclusion is looked at first, then the colour setting, and last the kind of the row.
void TestProjectItemRules::textColors_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasElement");
    QTest::addColumn<bool>("excluded");
    QTest::addColumn<bool>("colorNodes");
    QTest::addColumn<ProjectTextColor>("expected");
    using C = ProjectTextColor;
    QTest::newRow("excluded file, colours on") << int(K::File) << true << true << true << C::Grey;
    // Grey does not depend on the colour setting, because it tells a state and not a kind.
    QTest::newRow("excluded file, colours off") << int(K::File) << true << true << false << C::Grey;
    QTest::newRow("excluded project") << int(K::Project) << true << true << false << C::Grey;
    QTest::newRow("solution") << int(K::Solution) << true << false << true << C::DarkBlue;
    QTest::newRow("folder") << int(K::Folder) << true << false << true << C::DarkBlue;
    QTest::newRow("project") << int(K::Project) << true << false << true << C::DarkRed;
    // Files keep the base colour even with colouring on, as do output files further down.
    QTest::newRow("file") << int(K::File) << true << false << true << C::Base;
    // Rows for properties and grouping nodes have no element behind them; they are green while
    // colouring is on.
    QTest::newRow("property") << int(K::Property) << false << false << true << C::Green;
    QTest::newRow("configuration node") << int(K::ConfigurationNode) << false << false << true << C::Green;
    QTest::newRow("output file") << int(K::OutputFile) << false << false << true << C::Base;
    // Switching the colours off takes every kind that is not excluded back to the base colour,
    // shown here for one row with an element and one without.
    QTest::newRow("project, colours off") << int(K::Project) << true << false << false << C::Base;
    QTest::newRow("property, colours off") << int(K::Property) << false << false << false << C::Base;
}

void TestProjectItemRules::textColors()
{
    QFETCH(int, kind);
    QFETCH(bool, hasElement);
    QFETCH(bool, excluded);
    QFETCH(bool, colorNodes);
    QFETCH(ProjectTextColor, expected);
    QCOMPARE(projectTextColor(K::Kind(kind), hasElement, excluded, colorNodes), expected);
}

// This main creates no application object, which suffices for rules that work on plain values. A
// test that needs pixmaps, widgets or an event loop cannot run here.
QTEST_APPLESS_MAIN(TestProjectItemRules)
#include "tst_projectitemrules.moc"
