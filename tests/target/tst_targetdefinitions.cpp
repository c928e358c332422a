// The stored target list: reading and writing definition documents through
// the registered target kinds, the default targets offered once, export and
// import of definition files, and the two settings the list lives in.

#include "definitiontargets.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "support/hexception.h"
#include "target/targetdefinitionlist.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Goes in front of each document that has to pass as a definition file. The text kept in the
// settings carries no such line. It ends in a line feed, so the startsWith check on an export also
// covers the line break.
const QByteArray doctype = "<!DOCTYPE Lumora_Target_Definition_File>\n";

// "type:name:favourite:speed:script" for each target, in order.
QStringList describe(const std::vector<TargetDefinition> &targets)
{
    // The casts below are unchecked: every target passed in must be a DefinitionTarget and must
    // not be null, which holds for targets made by the factories of DefinitionKinds.
    QStringList lines;
    for (const TargetDefinition &definition : targets) {
        auto *target = static_cast<DefinitionTarget *>(definition.target.get());
        // The placeholders are filled lowest number first over three calls. A name holding a
        // percent sign and a digit would be taken for a placeholder by a later call, so keep such
        // names out of the rows.
        lines << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(QString::fromLatin1(definition.typeName), target->name())
                     .arg(definition.favourite ? 1 : 0)
                     .arg(target->speed.propertyValue(), target->script.propertyValue());
    }
    return lines;
}

// Returns the full path of the new file, or a null string if opening fails or fewer bytes are
// taken than given. The file is closed when the function returns, so the code under test finds it
// complete.
QString writeFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A file that cannot be opened reads like an empty one. Callers therefore check for content they
// expect, as exportAndImport does with the document type line.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the text of the HException the operation throws, or a null string if it returns
// normally. Other exception types are not caught here and reach the test runner.
QString thrownBy(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const HException &error) {
        return error.text();
    }
    return QString();
}

} // namespace

// Each test builds its own DefinitionKinds, so switches such as refuse and the record of made
// targets never carry over between rows. The list gets only a pointer to kinds.factories, so kinds
// is declared first and outlives it. Reading, loading and importing go through a list object
// because they need the kinds to create targets; parsing, writing and the settings calls are
// static.
class TestTargetDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected lines have the form that describe writes. A speed of 4000 there is the value a
    // target keeps when its entry gives no Speed, as against 100 in the first row.
    void readsEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("name, favourite and properties")
            << "<objects><Probe name=\"Board\" favorite=\"Yes\" Speed=\"100\" Script=\"a.js\"/></objects>"
            << QStringList{"Probe:Board:1:100:a.js"};
        // The match is exact: only the spelling with a capital Y, which is also what the writer
        // produces, marks a favourite.
        QTest::newRow("\"yes\" is no favourite")
            << "<objects><Probe name=\"Board\" favorite=\"yes\"/></objects>" << QStringList{"Probe:Board:0:4000:"};
        QTest::newRow("no name keeps the kind's")
            << "<objects><Simulator/><Probe name=\"\"/></objects>"
            << QStringList{"Simulator:Simulator:0:4000:", "Probe:Probe:0:4000:"};
        // The unknown entry leaves no gap and raises no error; reading goes on with the next one.
        QTest::newRow("unknown kinds are skipped")
            << "<objects><Jtag name=\"J\"/><Simulator name=\"S\"/></objects>" << QStringList{"Simulator:S:0:4000:"};
        // The result carries the registered name Simulator and not the alias found in the text.
        QTest::newRow("an alias names its kind")
            << "<objects><sim name=\"S\"/></objects>" << QStringList{"Simulator:S:0:4000:"};
        // Only direct children of the objects element become targets, so the inner Simulator does
        // not appear. The unknown Colour attribute does not stop Speed, which follows it, from
        // being applied.
        QTest::newRow("nested elements and unknown attributes ignored")
            << "<objects><Probe name=\"P\" Colour=\"red\" Speed=\"9\"><Simulator name=\"inner\"/>text</Probe>"
               "</objects>"
            << QStringList{"Probe:P:0:9:"};
        // The XML parser already resolves one level, turning a&amp;lt;b&amp;amp;c into
        // a&lt;b&amp;c. The reader then unescapes once more and gets a<b&c. This mirrors the
        // double escaping checked in exportAndImport.
        QTest::newRow("values are unescaped once")
            << "<objects><Probe name=\"P\" Script=\"a&amp;lt;b&amp;amp;c\"/></objects>"
            << QStringList{"Probe:P:0:4000:a<b&c"};
        QTest::newRow("the first objects element")
            << "<!-- list --><objects><Probe name=\"one\"/></objects>" << QStringList{"Probe:one:0:4000:"};
        // A root element of another name gives an empty list and not an exception, unlike text
        // that is not well formed.
        QTest::newRow("no objects element") << "<targets><Probe name=\"P\"/></targets>" << QStringList();
        QTest::newRow("empty text") << "" << QStringList();
    }
    void readsEntries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, targets);
        DefinitionKinds kinds;
        TargetDefinitionList list(&kinds.factories);
        QCOMPARE(describe(list.readEntries(TargetDefinitionList::parseStoredText(text))), targets);
    }

    void refusedPropertiesMakeNoTarget()
    {
        // With refuse set, a Probe turns its properties down. Its entry must then vanish from the
        // result without stopping the Simulator after it.
        DefinitionKinds kinds;
        kinds.probe.refuse = true;
        TargetDefinitionList list(&kinds.factories);
        const auto targets = list.readEntries(
            TargetDefinitionList::parseStoredText("<objects><Probe name=\"P\"/><Simulator name=\"S\"/></objects>"));
        QCOMPARE(describe(targets), QStringList{"Simulator:S:0:4000:"});
        // One Probe was created although none was returned, so the refusal comes after creation
        // and the reader drops the finished object.
        QCOMPARE(kinds.probe.made.size(), 1);
    }

    // Broken stored text throws both from the parser and through load. This differs from a broken
    // default file, whose error load hands back in defaultsError.
    void storedTextThatDoesNotParse()
    {
        const QString error = thrownBy([] { TargetDefinitionList::parseStoredText("<objects><Probe></objects>"); });
        QVERIFY2(error.contains(QLatin1String(" line: 1 column: ")), qPrintable(error));
        DefinitionKinds kinds;
        const QString loadError = thrownBy([&] {
            TargetDefinitionList(&kinds.factories).load(QStringLiteral("<objects"), QString(), {});
        });
        QVERIFY2(loadError.contains(QLatin1String(" line: ")), qPrintable(loadError));
    }

    // The default targets: each key (name, else tag) is recorded before its
    // entry is read and never offered again until the record is emptied.
    void defaultsOfferedOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("initialised");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("keysAfter");
        QTest::addColumn<bool>("added");
        // The keys in the order of the default file written below. Simulator is a tag, since that
        // entry has no name, and Jay is recorded although its kind is unknown.
        const QStringList all{"Alpha", "Beta", "Simulator", "Jay"};
        QTest::newRow("first load adds three and records four")
            << "" << QStringList() << QStringList{"Probe:Alpha:0:10:", "Probe:Beta:1:4000:", "Simulator:Simulator:0:4000:"}
            << all << true;
        // Alpha keeps the speed 4000 of the stored entry. The default's Speed of 10 is not merged
        // into a target the user already has.
        QTest::newRow("second load adds nothing")
            << "<objects><Probe name=\"Alpha\"/></objects>" << all << QStringList{"Probe:Alpha:0:4000:"} << all
            << false;
        QTest::newRow("a deleted default stays away")
            << "<objects><Probe name=\"Beta\"/></objects>" << all << QStringList{"Probe:Beta:0:4000:"} << all << false;
        // Alpha and Jay are on record and get skipped. Beta and Simulator are new, so they go
        // behind the user's Mine, and their keys are appended behind the two old ones.
        QTest::newRow("user entries before new defaults")
            << "<objects><Simulator name=\"Mine\"/></objects>" << QStringList{"Alpha", "Jay"}
            << QStringList{"Simulator:Mine:0:4000:", "Probe:Beta:1:4000:", "Simulator:Simulator:0:4000:"}
            << QStringList{"Alpha", "Jay", "Beta", "Simulator"} << true;
        // None of the lower-case keys matches, so all four defaults count as new. The old keys
        // stay in the record, which grows from four to eight.
        QTest::newRow("keys compare by case")
            << "" << QStringList{"alpha", "beta", "simulator", "jay"}
            << QStringList{"Probe:Alpha:0:10:", "Probe:Beta:1:4000:", "Simulator:Simulator:0:4000:"}
            << QStringList{"alpha", "beta", "simulator", "jay", "Alpha", "Beta", "Simulator", "Jay"} << true;
    }
    void defaultsOfferedOnce()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, initialised);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, keysAfter);
        QFETCH(bool, added);
        // Removes its files when it goes out of scope, so it has to live until load has read the
        // defaults.
        QTemporaryDir directory;
        // "Jay" is of a kind nobody offers: recorded, never made.
        const QString defaults = writeFile(directory, QStringLiteral("targets.xml"),
                                           doctype + "<objects>\n <Probe name=\"Alpha\" Speed=\"10\"/>\n"
                                                     " <Probe name=\"Beta\" favorite=\"Yes\"/>\n <Simulator/>\n"
                                                     " <Jtag name=\"Jay\"/>\n</objects>\n");
        DefinitionKinds kinds;
        const TargetListLoad load = TargetDefinitionList(&kinds.factories).load(stored, defaults, initialised);
        QCOMPARE(describe(load.targets), targets);
        // Compared as a list, so the order of the keys counts as well as their presence.
        QCOMPARE(load.initialised, keysAfter);
        QCOMPARE(load.defaultsAdded, added);
        QCOMPARE(load.defaultsError, QString());
    }

    // An empty error text stands for a load that reports nothing; otherwise the text is a fragment
    // to be found in defaultsError.
    void defaultFileProblems_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QString>("error");
        // A default file that does not exist is a normal state and leaves defaultsError empty.
        QTest::newRow("no file") << QByteArray() << QString();
        QTest::newRow("no document type") << QByteArray("<objects><Simulator/></objects>") << "is not of type";
        QTest::newRow("does not parse") << doctype + "<objects><Simulator></objects>" << " line: ";
    }
    void defaultFileProblems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir directory;
        // The directory is new, so none.xml cannot exist in it.
        const QString path = bytes.isEmpty() ? directory.filePath(QStringLiteral("none.xml"))
                                             : writeFile(directory, QStringLiteral("targets.xml"), bytes);
        DefinitionKinds kinds;
        const TargetListLoad load = TargetDefinitionList(&kinds.factories)
                                        .load(QStringLiteral("<objects><Probe name=\"Kept\"/></objects>"), path, {});
        // The user's list survives a default file that cannot be read.
        QCOMPARE(describe(load.targets), QStringList{"Probe:Kept:0:4000:"});
        QVERIFY(!load.defaultsAdded);
        // No key may be recorded on failure. A recorded key is never offered again, so the user
        // would miss that default even after the file became readable.
        QCOMPARE(load.initialised, QStringList());
        if (error.isEmpty())
            QCOMPARE(load.defaultsError, QString());
        else
            QVERIFY2(load.defaultsError.contains(error), qPrintable(load.defaultsError));
    }

    // What is written: default values, read-only values and a target without
    // an interface are not; "name" and "favorite" always are.
    void writesEntries()
    {
        // The two targets cover opposite cases: probe has several properties changed, while plain
        // is left as its kind creates it and so writes nothing but favorite and name.
        DefinitionKinds kinds;
        auto changed = kinds.probe.create();
        auto *probe = static_cast<DefinitionTarget *>(changed.get());
        probe->setName(QStringLiteral("Board"));
        probe->speed.setPropertyValue(QStringLiteral("250"));
        // Set to a value and still absent from the text expected below.
        probe->serial.setPropertyValue(QStringLiteral("S-1"));
        probe->setConnection(QStringLiteral("TCP"));
        auto plain = kinds.simulator.create();
        // The views hold plain pointers, so changed and plain keep ownership and must stay alive
        // during the call. The null entry in the middle must leave neither an element nor a blank
        // line.
        const QString text = TargetDefinitionList::storedText(
            {{changed.get(), "Probe", true}, {nullptr, "Probe", false}, {plain.get(), "Simulator", false}});
        // The whole text is compared, which fixes the indent of one space and the attribute order:
        // capitals sort before small letters, so Connection and Speed precede favorite and name.
        QCOMPARE(text, QStringLiteral("<objects>\n"
                                      " <Probe Connection=\"TCP\" Speed=\"250\" favorite=\"Yes\" name=\"Board\"/>\n"
                                      " <Simulator favorite=\"No\" name=\"Simulator\"/>\n"
                                      "</objects>\n"));
    }

    // Export and import: the document type line only in the file, escaped
    // values twice escaped on disk, and back unchanged.
    void exportAndImport()
    {
        // The name and the script are chosen for their characters: markup signs that need
        // escaping, a letter outside ASCII, and one outside Latin-1 that a single byte could not
        // hold.
        QTemporaryDir directory;
        DefinitionKinds kinds;
        auto made = kinds.probe.create();
        auto *probe = static_cast<DefinitionTarget *>(made.get());
        probe->setName(QStringLiteral("Zoë <one> & \u4e00"));
        probe->script.setPropertyValue(QStringLiteral("if (a < b && c) go();"));
        const std::vector<TargetDefinitionView> list{{made.get(), "Probe", true}};
        const QString path = directory.filePath(QStringLiteral("exported.xml"));
        TargetDefinitionList::exportFile(path, list);
        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.startsWith(doctype));
        // A less-than sign is first escaped to &lt; and the ampersand of that is escaped again,
        // giving &amp;lt; on disk. An ampersand in the value becomes &amp;amp; in the same way.
        QVERIFY(bytes.contains("&amp;lt;"));
        QVERIFY(bytes.contains("&amp;amp;"));
        QVERIFY(!TargetDefinitionList::storedText(list).contains(QLatin1String("DOCTYPE")));
        // Pure ASCII: the Latin-1 bytes read the same as UTF-8.
        for (char byte : bytes)
            QVERIFY(uchar(byte) < 0x80);

        // Reading back through a fresh list shows that the file alone carries the name, the script
        // and the favourite mark.
        const std::vector<TargetDefinition> imported = TargetDefinitionList(&kinds.factories).importFile(path);
        QCOMPARE(imported.size(), size_t(1));
        auto *copy = static_cast<DefinitionTarget *>(imported[0].target.get());
        QCOMPARE(copy->name(), probe->name());
        QCOMPARE(copy->script.propertyValue(), probe->script.propertyValue());
        QVERIFY(imported[0].favourite);

        // A second parser, independent of the one under test, checks that the file is well formed.
        // If no path comes back the test ends here, with the checks above already done.
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        if (xmllint.isEmpty())
            return;
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        // Waits at most 30 seconds, so a hanging process fails the test and does not block it.
        QVERIFY(lint.waitForFinished(30000));
        // Standard error must be empty too, since a warning can be printed while the exit code
        // stays 0.
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }

    // The names run B, A, so a reader that sorted by name would swap the two entries and fail
    // here.
    void importKeepsFileOrder()
    {
        QTemporaryDir directory;
        const QString path = writeFile(directory, QStringLiteral("in.xml"),
                                       doctype + "<objects><Probe name=\"B\"/><Simulator name=\"A\"/></objects>");
        DefinitionKinds kinds;
        QCOMPARE(describe(TargetDefinitionList(&kinds.factories).importFile(path)),
                 (QStringList{"Probe:B:0:4000:", "Simulator:A:0:4000:"}));
    }

    // A file that cannot be imported throws before any target is made.
    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QString>("error");
        QTest::newRow("no document type") << QByteArray("<objects><Probe name=\"B\"/></objects>")
                                          << ".<p>The document is not of type Lumora_Target_Definition_File.";
        // Having some document type is not enough; its name has to match.
        QTest::newRow("other document type") << QByteArray("<!DOCTYPE Lumora_Project_File><objects><Probe/></objects>")
                                             << "is not of type";
        // The Probe entry is complete before the cut. Together with the count of made targets this
        // shows that the readable part is not imported either.
        QTest::newRow("truncated") << doctype + "<objects><Probe name=\"B\"/><Simul" << " line: ";
        QTest::newRow("missing") << QByteArray() << "for reading";
    }
    void importFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir directory;
        const QString path = bytes.isEmpty() ? directory.filePath(QStringLiteral("missing.xml"))
                                             : writeFile(directory, QStringLiteral("in.xml"), bytes);
        DefinitionKinds kinds;
        const QString thrown = thrownBy([&] { TargetDefinitionList(&kinds.factories).importFile(path); });
        QVERIFY2(thrown.contains(error), qPrintable(thrown));
        // The sum is 0 only if neither kind created anything, so one comparison covers both.
        QCOMPARE(kinds.probe.made.size() + kinds.simulator.made.size(), 0);
    }

    void exportToUnwritablePath()
    {
        // A directory cannot be opened as a file for writing whatever rights the user has, so the
        // test does not depend on file permissions.
        QTemporaryDir directory;
        // A directory stands where the file would go.
        const QString path = directory.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(path));
        DefinitionKinds kinds;
        auto made = kinds.simulator.create();
        const QString thrown = thrownBy([&] { TargetDefinitionList::exportFile(path, {{made.get(), "Simulator", false}}); });
        QCOMPARE(thrown, QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing"));
    }

    // The stored list and the record of defaults live in the IDE's settings;
    // without them (a settings object that does not define them) nothing is
    // read or stored.
    void settingsOfTheList()
    {
        // The static calls take no settings object, so they act on the settings that exist at the
        // time. The inner block ends the first object before the plain one is created, which keeps
        // the two halves apart.
        QTemporaryDir directory;
        {
            LumoraEnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                               directory.filePath(QStringLiteral("version")),
                                               {QStringLiteral("UTF-8")});
            QCOMPARE(TargetDefinitionList::storedList(), QString());
            TargetDefinitionList::setStoredList(QStringLiteral("<objects/>\n"));
            // The semicolon inside the first key shows that the stored list is not split at such a
            // character: two keys go in and the same two come back.
            const QStringList keys{QStringLiteral("a;b"), QStringLiteral("c")};
            TargetDefinitionList::setInitialisedTargets(keys);
            QCOMPARE(TargetDefinitionList::storedList(), QStringLiteral("<objects/>\n"));
            QCOMPARE(TargetDefinitionList::initialisedTargets(), keys);
            // The same text is visible through the settings object itself, so the static setter
            // wrote to this object and not to a copy.
            QCOMPARE(settings.targets()->propertyValue(), QStringLiteral("<objects/>\n"));
        }
        EnvironmentSettings plain(false, directory.filePath(QStringLiteral("s2")), directory.filePath(QStringLiteral("v2")),
                                  {QStringLiteral("UTF-8")});
        // Storing into settings that lack the entry is silently ignored and does not throw; the
        // reads below then answer empty values.
        TargetDefinitionList::setStoredList(QStringLiteral("<objects/>"));
        QCOMPARE(TargetDefinitionList::storedList(), QString());
        QCOMPARE(TargetDefinitionList::initialisedTargets(), QStringList());
    }
};

// Runs the slots under a QCoreApplication, without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTargetDefinitions)
#include "tst_targetdefinitions.moc"
