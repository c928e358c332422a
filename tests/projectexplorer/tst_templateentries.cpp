// The new-project dialog's template entries read from template files, and
// the template list built from them: groups, order, search, texts, the
// first-row flag and the empty-list message. The C number reading of
// "order" and "template_target" is checked against the C library itself.

#include "projectexplorer/core/cinteger.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/core/templateentryreader.h"
#include "projectexplorer/core/templatelistmodel.h"
#include "project/projecttemplate.h"
#include "settings/macros/macrotable.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Loaded templates of one test: the file written with the text, and the
// entries read from it.
struct Templates
{
    // Members are destroyed in reverse order: the entries go first, then the ProjectTemplates they
    // were read from, then the macro table it was given, and the directory with the file last.
    // Keep this order when adding a member.
    QTemporaryDir directory;
    MacroTable macros;
    std::unique_ptr<ProjectTemplates> templates;
    TemplateEntryList entries;

    // The constructor tells a null byte array from an empty one. Null writes no file and leaves
    // the path list empty, so just the built-in templates are loaded; an empty but non-null array
    // would still write a file, with no project in it. The attributes go into the opening tag of
    // the root element, as packageOfTheTemplateFile needs.
    explicit Templates(const QByteArray &projects, const TemplateEntryHooks &hooks = TemplateEntryHooks(),
                       const QByteArray &attributes = QByteArray())
    {
        QString files;
        if (!projects.isNull()) {
            const QString path = directory.filePath(QStringLiteral("templates.xml"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("<!DOCTYPE Project_Templates_File>\n<projects " + attributes + ">\n" + projects
                           + "\n</projects>\n");
            // Closing writes out what QFile still buffers. Without it the loader below could read
            // an incomplete file.
            file.close();
            files = path;
        }
        templates = std::make_unique<ProjectTemplates>(macros, files);
        // The hooks run during this call, so whatever they capture must exist before the Templates
        // object is constructed.
        loadTemplateEntries(*templates, hooks, entries);
    }
    // The entries of this file alone (the built-in ones left out).
    QList<ProjectTemplateEntry *> own() const
    {
        // The pointers are borrowed from entries and are valid as long as this object keeps them.
        // The built-in templates are recognised by type, so a test project of type "Combining" or
        // "Staging" would be left out as well.
        QList<ProjectTemplateEntry *> list;
        for (const auto &entry : entries) {
            if (entry->type() != QLatin1String("Combining") && entry->type() != QLatin1String("Staging"))
                list.append(entry.get());
        }
        return list;
    }
    // Column 0 groups by maker and can list one template under both its board maker and its CPU
    // maker; column 1 groups by CPU maker and column 2 by board name. makersAndGrouping shows all
    // three for the same template.
    TemplateListModel list(int column, const QString &search = QString()) const
    {
        TemplateListOptions options;
        options.groupingColumn = column;
        options.searchText = search;
        // The group of this name is placed right after "Generic", ahead of the alphabetical ones;
        // emptiedGroupDisappears relies on it.
        options.frameworkMaker = QStringLiteral("Framework Makers");
        return buildTemplateList(entries, options);
    }
};

// "group: description, description | group: ..." of the visible rows.
QString shown(const TemplateListModel &model)
{
    // Hidden groups and rows stay out of the text, so a test compares what a user would see, while
    // model.groups may hold more. Two groups with one row each give "Boards: kit | Chips: kit".
    QStringList groups;
    for (const TemplateListGroup &group : model.groups) {
        if (!group.visible)
            continue;
        QStringList rows;
        for (const TemplateListRow &row : group.rows) {
            if (row.visible)
                rows.append(row.texts[0]);
        }
        groups.append(group.name + QStringLiteral(": ") + rows.join(QStringLiteral(", ")));
    }
    return groups.join(QStringLiteral(" | "));
}

// Hidden groups are found too, since visibility is not looked at. The result points into the
// model, so the model must be a named variable that outlives it, not a temporary; null means that
// no group has the name.
const TemplateListGroup *groupNamed(const TemplateListModel &model, const QString &name)
{
    for (const TemplateListGroup &group : model.groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

} // namespace

// No test state is shared between the slots: each builds its own Templates, with its own directory
// and file, so they can run singly and in any order. Qt Test runs a slot once for each row made by
// the slot of the same name with "_data" added.
class TestTemplateEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionParts_data();
    void captionParts();
    void cpuAndBoardTemplates();
    void makersAndGrouping_data();
    void makersAndGrouping();
    void evaluationKitBoards();
    void searchTextIsTrimmedAndLowerCased();
    void emptiedGroupDisappears();
    void noTemplateFiles();
    void addToSolutionKeepsCompatibleTargets();
    void orderWithinGroup();
    void hiddenAndExcludedTemplates();
    void packageOfTheTemplateFile();
    void cIntegersAgreeWithTheCLibrary();
};

// The caption is cut at the semicolons and empty parts are dropped: "A;;B" gives A, an empty part
// and B, hence two entries, and ";" gives two empty parts, hence none.
void TestTemplateEntries::captionParts_data()
{
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<int>("rows");
    QTest::newRow("two parts, an empty one between") << QByteArray("A;;B") << 2;
    QTest::newRow("only a separator") << QByteArray(";") << 0;
    QTest::newRow("one part") << QByteArray("A") << 1;
}

// Each caption part yields an entry of its own with otherwise equal fields: the name is taken from
// the type, and the makers and the board get the fixed generic texts. The row with ";" shows that
// a caption without usable parts does not fall back to cpu_name, which would give one entry.
void TestTemplateEntries::captionParts()
{
    QFETCH(QByteArray, caption);
    QFETCH(int, rows);
    // The CPU attributes must not give an entry when the caption is there.
    const Templates templates("<project caption=\"" + caption
                              + "\" type=\"Library\" description=\"lib\" cpu_name=\"M0\" template_name=\"T\"/>");
    const QList<ProjectTemplateEntry *> entries = templates.own();
    QCOMPARE(entries.size(), rows);
    for (const ProjectTemplateEntry *entry : entries) {
        QCOMPARE(entry->name(), QStringLiteral("Library"));
        QCOMPARE(entry->cpuManufacturer(), QStringLiteral("Generic"));
        QCOMPARE(entry->boardName(), QStringLiteral("(Standard Projects)"));
        QCOMPARE(entry->boardManufacturer(), QStringLiteral("Generic"));
        QCOMPARE(entry->description(), QStringLiteral("lib"));
    }
}

// Three projects give two entries, because the last has neither cpu_name nor cpu_generic_name.
// Where both are present cpu_name wins, so the second is "Exact" and not "Loose". With no board
// given, the board name is "Generic " plus the CPU name, and the board maker is the CPU maker.
void TestTemplateEntries::cpuAndBoardTemplates()
{
    const Templates templates(
        "<project cpu_generic_name=\"CoreX\" cpu_manufacturer=\"Acme\" type=\"Executable\" description=\"generic\"/>"
        "<project cpu_name=\"Exact\" cpu_generic_name=\"Loose\" cpu_manufacturer=\"Acme\" type=\"Executable\""
        " description=\"exact\"/>"
        "<project cpu_manufacturer=\"Acme\" type=\"Executable\" description=\"no cpu\"/>");
    QList<ProjectTemplateEntry *> entries = templates.own();
    QCOMPARE(entries.size(), 2);
    // Sorting by falling description puts "generic" before "exact", so the indexes below do not
    // depend on the order in which the entries were loaded.
    std::sort(entries.begin(), entries.end(), [](const ProjectTemplateEntry *left, const ProjectTemplateEntry *right) {
        return left->description() > right->description();
    });
    QCOMPARE(entries[0]->description(), QStringLiteral("generic"));
    QCOMPARE(entries[0]->name(), QStringLiteral("CoreX"));
    QCOMPARE(entries[0]->boardName(), QStringLiteral("Generic CoreX"));
    QCOMPARE(entries[0]->boardManufacturer(), QStringLiteral("Acme"));
    QCOMPARE(entries[1]->name(), QStringLiteral("Exact"));
    QCOMPARE(entries[1]->boardName(), QStringLiteral("Generic Exact"));
    // The project has no template_target attribute, and 8 is the value taken then.
    QCOMPARE(entries[0]->templateTarget(), quint32(8));
}

// An empty board maker falls back to the CPU maker, so column 0 has the one group "Chips". A
// different board maker adds a second group there, but changes neither of the other columns.
void TestTemplateEntries::makersAndGrouping_data()
{
    QTest::addColumn<QByteArray>("boardMaker");
    QTest::addColumn<QString>("column0");
    QTest::addColumn<QString>("column1");
    QTest::addColumn<QString>("column2");
    QTest::newRow("empty board maker") << QByteArray("") << QStringLiteral("Chips: kit")
                                       << QStringLiteral("Chips: kit") << QStringLiteral("Board1: kit");
    QTest::newRow("board maker differs")
        << QByteArray("Boards") << QStringLiteral("Boards: kit | Chips: kit") << QStringLiteral("Chips: kit")
        << QStringLiteral("Board1: kit");
}

void TestTemplateEntries::makersAndGrouping()
{
    QFETCH(QByteArray, boardMaker);
    QFETCH(QString, column0);
    QFETCH(QString, column1);
    QFETCH(QString, column2);
    const Templates templates("<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" board_name=\"Board1\""
                              " board_manufacturer=\"" + boardMaker + "\" type=\"Executable\" description=\"kit\"/>");
    // The groups that hold this template (the built-in ones left out).
    auto withoutGeneric = [](const QString &text) {
        // A group is kept when "kit" is its sole visible row, since the text must end with a
        // colon, a space and "kit". The group with the built-in rows ends differently and drops
        // out, so the expected texts need not repeat their descriptions.
        QStringList groups = text.split(QStringLiteral(" | "));
        groups.removeIf([](const QString &group) { return !group.endsWith(QLatin1String(": kit")); });
        return groups.join(QStringLiteral(" | "));
    };
    QCOMPARE(withoutGeneric(shown(templates.list(0))), column0);
    QCOMPARE(withoutGeneric(shown(templates.list(1))), column1);
    QCOMPARE(withoutGeneric(shown(templates.list(2))), column2);
}

// The underscore of the board name in the file is shown as a hyphen, in the group name as well as
// in the row's third text. The search works on the shown form, so "-ek" finds the template and
// "_ek" does not.
void TestTemplateEntries::evaluationKitBoards()
{
    const Templates templates("<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" board_name=\"Star_EK\""
                              " type=\"Executable\" description=\"kit\"/>");
    const TemplateListModel board = templates.list(2);
    const TemplateListGroup *group = groupNamed(board, QStringLiteral("Star-EK"));
    QVERIFY(group);
    QCOMPARE(group->rows.size(), 1);
    QCOMPARE(group->rows[0].texts[2], QStringLiteral("Star-EK"));
    QVERIFY(!groupNamed(board, QStringLiteral("Star_EK")));
    QVERIFY(shown(templates.list(2, QStringLiteral("-ek"))).contains(QStringLiteral("Star-EK: kit")));
    QVERIFY(!shown(templates.list(2, QStringLiteral("_ek"))).contains(QStringLiteral("kit")));
}

// The typed text becomes "blinking led" before it is compared. Unless both steps are done, neither
// the outer blanks nor the capitals would match the description.
void TestTemplateEntries::searchTextIsTrimmedAndLowerCased()
{
    const Templates templates("<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\""
                              " description=\"a blinking led\"/>");
    QCOMPARE(shown(templates.list(0, QStringLiteral("  BLINKING Led "))), QStringLiteral("Chips: a blinking led"));
}

void TestTemplateEntries::emptiedGroupDisappears()
{
    const Templates templates(
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Alpha\" type=\"Executable\" description=\"first one\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Beta\" type=\"Executable\" description=\"second one\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Framework Makers\" type=\"Executable\""
        " description=\"third one\"/>");
    const TemplateListModel all = templates.list(0);
    // "Generic" first, then the framework maker, then the others by name.
    QStringList order;
    for (const TemplateListGroup &group : all.groups)
        order.append(group.name);
    // By name alone "Framework Makers" would come after "Beta", so this order shows that the
    // framework maker is really moved forward.
    QCOMPARE(order, (QStringList{QStringLiteral("Generic"), QStringLiteral("Framework Makers"),
                                 QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QVERIFY(all.groups[0].first);
    for (int index = 1; index < all.groups.size(); ++index)
        QVERIFY(!all.groups[index].first);

    // The search leaves one visible row, and the first-row flag has to move with it, from
    // "Generic" to "Beta". The loop allows emptied groups to stay in the model as hidden ones, but
    // none of them may keep the flag.
    const TemplateListModel second = templates.list(0, QStringLiteral("second"));
    QCOMPARE(shown(second), QStringLiteral("Beta: second one"));
    for (const TemplateListGroup &group : second.groups)
        QCOMPARE(group.first, group.name == QLatin1String("Beta"));

    const TemplateListModel none = templates.list(0, QStringLiteral("nothing like it"));
    QCOMPARE(shown(none), QString());
    // This message belongs to a search without a hit. A list built from no entries at all has
    // another one, checked in noTemplateFiles.
    QCOMPARE(none.emptyMessage, QStringLiteral("No matches"));
}

void TestTemplateEntries::noTemplateFiles()
{
    // The braces matter: with parentheses the line would declare a function instead of a variable.
    // The object is not const because an entry is added to it below.
    Templates templates{QByteArray()};
    QCOMPARE(templates.own().size(), 0);
    // These two are the built-in templates that own() filters out by their types.
    QCOMPARE(int(templates.entries.size()), 2);
    TemplateListModel model = templates.list(0);
    QCOMPARE(model.groups.size(), 1);
    QCOMPARE(model.groups[0].name, QStringLiteral("Generic"));
    QCOMPARE(model.groups[0].sortKey, -2);
    QCOMPARE(model.groups[0].rows.size(), 2);
    // A new solution adds the empty solution to the same group.
    templates.entries.push_back(emptySolutionEntry(templates.templates.get()));
    // The list is built anew, because a model made earlier does not follow later changes to the
    // entries.
    model = templates.list(0);
    QCOMPARE(model.groups.size(), 1);
    QCOMPARE(model.groups[0].rows.size(), 3);
    const ProjectTemplateEntry &empty = *templates.entries.back();
    QCOMPARE(empty.name(), QStringLiteral("Empty solution"));
    QCOMPARE(empty.type(), QStringLiteral("Solution"));
    QCOMPARE(empty.description(), QStringLiteral("An empty solution."));
    QCOMPARE(empty.sortOrder(), 0);
    QCOMPARE(empty.templateTarget(), quint32(8));
    // No project element stands behind this entry, so code that uses templateElement() must be
    // ready for null.
    QVERIFY(!empty.templateElement());

    TemplateEntryList nothing;
    QCOMPARE(buildTemplateList(nothing, TemplateListOptions()).emptyMessage, QStringLiteral("No packages installed"));
}

// The three targets are 0, the default 8 for the project without the attribute, and 0x10, which is
// 16. The predicate accepts 0 for both codes, so code 8 lists "any" and "arm", and code 16 lists
// "any" and "host".
void TestTemplateEntries::addToSolutionKeepsCompatibleTargets()
{
    const Templates templates(
        "<project cpu_name=\"Any\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"any\""
        " template_target=\"0\"/>"
        "<project cpu_name=\"Arm\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"arm\"/>"
        "<project cpu_name=\"Host\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"host\""
        " template_target=\"0x10\"/>");
    for (const int code : {8, 16}) {
        TemplateListOptions options;
        options.addToSolution = true;
        options.isTargetCompatible = [code](quint32 target) { return target == 0 || target == quint32(code); };
        const QString text = shown(buildTemplateList(templates.entries, options));
        QVERIFY2(text.contains(QStringLiteral("any")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("arm")), code == 8);
        QCOMPARE(text.contains(QStringLiteral("host")), code == 16);
    }
    // Without a project system nothing is listed.
    TemplateListOptions unchecked;
    unchecked.addToSolution = true;
    // The groups themselves must be missing here, not just hidden, which is why the model is
    // checked and not the text from shown().
    QVERIFY(buildTemplateList(templates.entries, unchecked).groups.isEmpty());
}

// The descriptions are chosen so that sorting by them alone would fail: "a library" would then
// come before "b executable". The type decides among the projects without an order, and the
// explicit order 0x10, read as 16, sends "a sixteenth" to the end. Read as a decimal number it
// would stop at the x and give 0.
void TestTemplateEntries::orderWithinGroup()
{
    const Templates templates(
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Library\" description=\"a library\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"b executable\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"a sixteenth\""
        " order=\"0x10\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Odd\" description=\"c odd kind\"/>");
    const TemplateListModel model = templates.list(0);
    const TemplateListGroup *chips = groupNamed(model, QStringLiteral("Chips"));
    QVERIFY(chips);
    QStringList order;
    for (const TemplateListRow &row : chips->rows)
        order.append(row.texts[0]);
    QCOMPARE(order, (QStringList{QStringLiteral("b executable"), QStringLiteral("a library"),
                                 QStringLiteral("c odd kind"), QStringLiteral("a sixteenth")}));
    // The ranks are compared as numbers, so renumbering the types breaks these lines even if their
    // relative order stays the same.
    QCOMPARE(ProjectTemplateEntry::typeSortOrder(QStringLiteral("Externally Built Executable")), 1);
    QCOMPARE(ProjectTemplateEntry::typeSortOrder(QStringLiteral("Combining")), 6);
    QCOMPARE(ProjectTemplateEntry::typeSortOrder(QStringLiteral("library")), 7);
}

void TestTemplateEntries::hiddenAndExcludedTemplates()
{
    TemplateEntryHooks hooks;
    QStringList asked;
    // The list is captured by reference and filled while the Templates constructor runs, so it
    // must be declared before the hook and is complete once templates exists.
    hooks.isExcluded = [&asked](const QString &name, const QString &type, const QString &templateName) {
        asked.append(name + QLatin1Char('/') + type + QLatin1Char('/') + templateName);
        return templateName == QLatin1String("DROP");
    };
    const Templates templates(
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"kept\""
        " name=\"n\" template_name=\"KEEP\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"excluded\""
        " template_name=\"DROP\"/>"
        "<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\" description=\"hidden\""
        " hidden=\"No\" template_name=\"HIDE\"/>",
        hooks);
    const QList<ProjectTemplateEntry *> entries = templates.own();
    // Of the three projects one is dropped by the hook and one by its hidden attribute. That
    // attribute says "No" and hides the template all the same, so its value is not read as yes or
    // no.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->description(), QStringLiteral("kept"));
    // The hook gets the name attribute "n", not the CPU name "M4". Looking for this one question
    // leaves room for others, such as those about the other projects.
    QVERIFY(asked.contains(QStringLiteral("n/Executable/KEEP")));
}

// The package name stands on the root element and reaches the entry when the hook reports it as
// installed. The hook compares exactly, so "chips_support" is refused and the package stays empty,
// just as when no name is given.
void TestTemplateEntries::packageOfTheTemplateFile()
{
    TemplateEntryHooks hooks;
    hooks.isPackageInstalled = [](const QString &name) { return name == QLatin1String("Chips_Support"); };
    const QByteArray project("<project cpu_name=\"M4\" cpu_manufacturer=\"Chips\" type=\"Executable\""
                             " description=\"d\"/>");
    // The temporary Templates lives until the end of the whole comparison, so the entry pointer is
    // still valid when package() is called. Storing that pointer for a later line would leave it
    // dangling.
    QCOMPARE(Templates(project, hooks, "package_name=\"Chips_Support\"").own().value(0)->package(),
             QStringLiteral("Chips_Support"));
    QCOMPARE(Templates(project, hooks, "package_name=\"chips_support\"").own().value(0)->package(), QString());
    QCOMPARE(Templates(project, hooks).own().value(0)->package(), QString());
}

void TestTemplateEntries::cIntegersAgreeWithTheCLibrary()
{
    // The texts cover trailing letters, octal and hexadecimal prefixes, signs, leading white
    // space, an empty text and overflow. Where long has 64 bits, 4294967296 loses its upper half
    // and gives 0, -0x80000001 wraps to 2147483647, and the twenty nines are first clamped by the
    // library, giving -1 signed and 4294967295 unsigned.
    const QStringList texts{QStringLiteral("12abc"), QStringLiteral("010"),       QStringLiteral("08"),
                            QStringLiteral("0x1G"),  QStringLiteral("-1"),        QStringLiteral("  7"),
                            QStringLiteral("+0x10"), QString(),                   QStringLiteral("0x"),
                            QStringLiteral("4294967296"), QStringLiteral("-0x80000001"),
                            QStringLiteral("99999999999999999999"), QStringLiteral("\t-077z")};
    const QString gcc = testrequire::requireProgram("gcc");
    // A called function cannot leave its caller, so the slot has to return by itself when there is
    // no compiler to run.
    if (gcc.isEmpty())
        return;
    QTemporaryDir directory;
    const QString source = directory.filePath(QStringLiteral("c.c"));
    const QString program = directory.filePath(QStringLiteral("c"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The program prints one line for each argument, so line i answers text i. Base 0 lets the
    // prefix choose between decimal, octal and hexadecimal, and the casts keep the low 32 bits,
    // which is the result the two readers must reproduce.
    file.write("#include <stdio.h>\n#include <stdlib.h>\n#include <stdint.h>\n"
               "int main(int argc, char **argv) {\n"
               "  for (int i = 1; i < argc; ++i)\n"
               "    printf(\"%d %u\\n\", (int32_t)(uint32_t)strtol(argv[i], 0, 0),"
               " (uint32_t)strtoul(argv[i], 0, 0));\n"
               "  return 0;\n}\n");
    // The source must be completely on disk before the compiler opens it.
    file.close();
    QProcess compile;
    compile.start(gcc, {QStringLiteral("-o"), program, source});
    QVERIFY(compile.waitForFinished(60000));
    QCOMPARE(compile.exitCode(), 0);
    QProcess run;
    // The arguments are passed as a list without a shell, so the empty text, the blanks and the
    // tab reach the program unchanged.
    run.start(program, texts);
    QVERIFY(run.waitForFinished(10000));
    const QStringList lines = QString::fromLatin1(run.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                    Qt::SkipEmptyParts);
    // This check must come before the loop, which uses one index for both lists. An empty argument
    // still prints "0 0", so skipping empty parts removes just the piece after the last line
    // break.
    QCOMPARE(lines.size(), texts.size());
    for (qsizetype index = 0; index < texts.size(); ++index) {
        const QString ours = QStringLiteral("%1 %2")
                                 .arg(readCSignedInteger(texts[index]))
                                 .arg(readCUnsignedInteger(texts[index]));
        QVERIFY2(ours == lines[index], qPrintable(texts[index] + QStringLiteral(": ") + ours
                                                   + QStringLiteral(" vs C ") + lines[index]));
    }
    // Values typed from the C rules, in case the C library were ever odd.
    QCOMPARE(readCSignedInteger(QStringLiteral("12abc")), 12);
    // A leading 0 selects octal. In "08" the 8 is no octal digit, so reading stops after the 0,
    // while "010" is one eight and no ones.
    QCOMPARE(readCSignedInteger(QStringLiteral("08")), 0);
    QCOMPARE(readCSignedInteger(QStringLiteral("010")), 8);
    // The minus sign is accepted for the unsigned reading too and wraps around: 4294967296 - 1 =
    // 4294967295.
    QCOMPARE(readCUnsignedInteger(QStringLiteral("-1")), 0xFFFFFFFFu);
}

// This main creates no application object, so tests added here must not need one. The process
// waits above block by themselves and need no running event loop.
QTEST_APPLESS_MAIN(TestTemplateEntries)
#include "tst_templateentries.moc"
