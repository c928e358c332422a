// The package record: descriptive fields from a package element, versions
// in order, update test and version choice, titles, installed files, release
// notes and documentation pages with their links.

#include "packages/model/packagedocumentation.h"
#include "packages/model/packagerecord.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// The caller passes in the document so that the parsed tree outlives this call, since the returned
// element is only a handle into it. The first package element in document order is returned,
// nested or not; a text without one gives a null element. Calling this again with the same
// document replaces the earlier tree.
QDomElement packageElement(QDomDocument &document, const QString &text)
{
    const bool parsed = document.setContent(text);
    Q_ASSERT(parsed);
    return document.elementsByTagName(QStringLiteral("package")).at(0).toElement();
}

// Writes the held versions in list order as version/md5, for instance "1.5.0/d". The md5 part
// serves as a label, so two entries of the same version can still be told apart.
QStringList versionTexts(const PackageSystemPackageInfo &record)
{
    QStringList texts;
    for (const auto &entry : record.versions)
        texts.append(versionToString(entry->version) + QLatin1Char('/') + entry->md5);
    return texts;
}

// The tag travels in the md5 argument, where the record stores it unread by these tests' ordering
// rules. That gives a test a cheap way to mark an entry and recognise it later.
void offer(PackageSystemPackageInfo &record, const QString &version, const QString &tag = QString())
{
    record.addAvailableVersion(Version::fromText(version), ProductRequirement(), {}, {}, {}, {}, {}, QUrl(), tag,
                               QDateTime());
}

// The four empty lists are, in order, dependencies, dependents, dependent types and uninstalls.
void install(PackageSystemPackageInfo &record, const QString &version)
{
    record.setInstalledVersion(Version::fromText(version), ProductRequirement(), {}, {}, {}, {});
}

// The notes table is left open here: the rows from heading() and note() follow, and the comparison
// in releaseNotes() appends the closing tag.
const QString notesHeader = QStringLiteral(
    "<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td colspan=\"2\"><h3>Release Notes</h3></td></tr>");

// A version row puts its text in the first column and leaves the second empty; note() does the
// reverse, so notes appear indented beside their version.
QString heading(const QString &version)
{
    return QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + version + QStringLiteral("</h4></td><td></td></tr>");
}

QString note(const QString &text)
{
    return QStringLiteral("<tr><td></td><td>") + text + QStringLiteral("</td></tr>");
}

} // namespace

// Qt Test calls each private slot as a test, and a slot with a matching _data slot runs once per
// row of that table. The tests build their own records and documents on the stack, so none depends
// on a record filled by another. Expected HTML is compared as exact text, which means that a
// change of spacing, attribute order or colour in the generated markup has to be repeated here.
class TestPackageRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialValues()
    {
        const PackageSystemPackageInfo record;
        QVERIFY(record.name.isEmpty() && record.versions.empty() && !record.installed && !record.selected);
        QCOMPARE(record.kind, 0);
        // A title counts as unique until someone clears the flag, so a fresh record shows its
        // title without version or legacy note.
        QVERIFY(record.titleUnique);
        QVERIFY(!record.deprecated && !record.packagedSolution && !record.base);
        QCOMPARE(record.chosenAction, 0);
        QVERIFY(!record.isUpdateAvailable());
        // With nothing installed, selected or offered there is no entry to fall back on, so
        // callers of versionEntry() must be ready for null.
        QCOMPARE(record.versionEntry(0), nullptr);
    }

    // The attributes column is pasted into a package element. The rows fix these kind numbers: 0
    // for a CPU package, 1 for a board, 2 for a library and 6 for an unrecognised type.
    void fill_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");

        // The word Board is not doubled: "XY Board" and "XY" both give the title "M XY Board
        // Support Package". The description keeps the name as given, so there the two rows differ.
        QTest::newRow("board name ends with board")
            << "board_manufacturer=\"M\" board_name=\"XY Board\"" << 1 << "M XY Board Support Package"
            << "This package contains project templates, system files and example programs for the <b>M XY Board</b>.";
        QTest::newRow("board name without board")
            << "board_manufacturer=\"M\" board_name=\"XY\"" << 1 << "M XY Board Support Package"
            << "This package contains project templates, system files and example programs for the <b>M XY</b>.";
        // The check for a trailing "board" ignores case, so "devboard" gets no second Board in its
        // title.
        QTest::newRow("board in lower case") << "type=\"board\" board_manufacturer=\"M\" board_name=\"devboard\"" << 1
                                             << "M devboard Support Package"
                                             << "This package contains project templates, system files and example "
                                                "programs for the <b>M devboard</b>.";
        // No type is given here; the board name alone makes the package a board. The missing board
        // manufacturer is filled from the CPU manufacturer.
        QTest::newRow("board maker from the CPU maker")
            << "cpu_manufacturer=\"C\" board_name=\"Kit\"" << 1 << "C Kit Board Support Package"
            << "This package contains project templates, system files and example programs for the <b>C Kit</b>.";
        // Empty manufacturer and name are still joined with their separating spaces. The title
        // therefore starts with two blanks, and the bold part of the description holds a single
        // one.
        QTest::newRow("nothing given: a CPU package") << "" << 0 << "  CPU Support Package"
                                                      << "This package contains project templates and system files "
                                                         "for the <b> </b>.";
        // The family stands in for the CPU name when that is absent.
        QTest::newRow("CPU name from the family")
            << "cpu_manufacturer=\"V\" cpu_family=\"F1\"" << 0 << "V F1 CPU Support Package"
            << "This package contains project templates and system files for the <b>V F1</b>.";
        // Generated texts fill gaps and do not overwrite: with both title and description present,
        // the CPU name has no influence on either.
        QTest::newRow("given texts stay") << "title=\"T\" description=\"D\" cpu_name=\"X\"" << 0 << "T" << "D";
        QTest::newRow("library gets no texts") << "type=\"library\"" << 2 << "" << "";
        // The type is matched with its case, so "Board" is not "board". The explicit type also
        // outweighs the board name, which would otherwise have made this kind 1.
        QTest::newRow("Board is other") << "type=\"Board\" board_name=\"B\"" << 6 << "" << "";
    }

    // The record starts with a keyword that no row supplies, to show that filling replaces the
    // list and does not append to it.
    void fill()
    {
        QFETCH(QString, attributes);
        QDomDocument document;
        PackageSystemPackageInfo record;
        record.keywords = QStringList {"old"};
        record.fillFromElement(packageElement(document, QStringLiteral("<package %1/>").arg(attributes)));
        QTEST(record.kind, "kind");
        QTEST(record.title, "title");
        QTEST(record.description, "description");
        QVERIFY(record.keywords.isEmpty()); // replaced by the empty attribute
    }

    void fillOtherFields()
    {
        QDomDocument document;
        PackageSystemPackageInfo record;
        record.fillFromElement(packageElement(
            document, QStringLiteral("<package company_name=\"Co\" badge=\"New\" author=\"Au\" cpu_name=\"N\" "
                                     "cpu_family=\"F\" keywords=\";x;\" deprecated=\"true\"/>")));
        QCOMPARE(record.companyName, QStringLiteral("Co"));
        QCOMPARE(record.badge, QStringLiteral("New"));
        QCOMPARE(record.author, QStringLiteral("Au"));
        QCOMPARE(record.cpuName, QStringLiteral("N"));
        QCOMPARE(record.cpuFamily, QStringLiteral("F"));
        // Keywords are split at semicolons and empty pieces are kept, so ";x;" yields three items,
        // the outer two empty.
        QCOMPARE(record.keywords, (QStringList {"", "x", ""}));
        QVERIFY(record.deprecated);
        // Deprecation is recognised from the exact text "true"; other spellings count as not
        // deprecated. The value is passed to QVERIFY2 so that a failure names the spelling at
        // fault.
        for (const char *value : {"True", "yes", "1", ""}) {
            PackageSystemPackageInfo other;
            other.fillFromElement(
                packageElement(document, QStringLiteral("<package deprecated=\"%1\"/>").arg(QLatin1String(value))));
            QVERIFY2(!other.deprecated, value);
        }
    }

    // Items have the form version/tag, as versionTexts() writes them. They are added from left to
    // right, which matters for versions that compare equal.
    void versionOrder_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("held");

        QTest::newRow("newest first") << QStringList {"1.0.0/a", "2.0.0/b", "1.5.0/c"}
                                      << QStringList {"2.0.0/b", "1.5.0/c", "1.0.0/a"};
        // An equal version is added, not merged: 1.5.0/d goes directly before 1.5.0/c, so a search
        // from the front meets the latest addition first.
        QTest::newRow("a later equal version in front")
            << QStringList {"1.0.0/a", "2.0.0/b", "1.5.0/c", "1.5.0/d"}
            << QStringList {"2.0.0/b", "1.5.0/d", "1.5.0/c", "1.0.0/a"};
        // Parts are compared as numbers. Compared as text, 1.10.0 would sort below 1.9.0 and
        // 1.2.0.
        QTest::newRow("numeric order") << QStringList {"1.10.0/a", "1.9.0/b", "1.2.0/c"}
                                       << QStringList {"1.10.0/a", "1.9.0/b", "1.2.0/c"};
        // A part missing on one side is not compared, so 1.2 equals 1.2.5 and, being added later,
        // goes in front. Such equality does not carry over: 1.2 would match both 1.2.5 and 1.2.7
        // although those two differ. Keep this in mind before handing the comparison to a standard
        // sort.
        QTest::newRow("unset part counts as equal") << QStringList {"1.2.5/a", "1.2/b"}
                                                    << QStringList {"1.2/b", "1.2.5/a"};
    }

    void versionOrder()
    {
        QFETCH(QStringList, added);
        PackageSystemPackageInfo record;
        for (const QString &item : std::as_const(added)) {
            const QStringList parts = item.split(QLatin1Char('/'));
            offer(record, parts[0], parts[1]);
        }
        QTEST(versionTexts(record), "held");
    }

    void updateAvailable_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("update");

        // The second part decides: 10 is greater than 2, so 1.10.0 is an update for 1.2.3.
        QTest::newRow("numeric comparison") << "1.2.3" << QStringList {"1.10.0"} << true;
        // The same rule as in the ordering: 1.2 and 1.2.5 count as equal, and an equal version is
        // no update.
        QTest::newRow("revision unset") << "1.2" << QStringList {"1.2.5"} << false;
        // The text after the three numbers takes no part in the comparison, so going from
        // 2.0.0.beta to 2.0.0 is not reported as an update.
        QTest::newRow("text part ignored") << "2.0.0.beta" << QStringList {"2.0.0"} << false;
        QTest::newRow("not installed") << "" << QStringList {"9.0.0"} << false;
        QTest::newRow("nothing offered") << "1.0.0" << QStringList {} << false;
        // The offer of 1.0.0 is older than the installed 1.5.0 but does not matter, because 1.6.0
        // stands at the front of the list.
        QTest::newRow("newest decides") << "1.5.0" << QStringList {"1.0.0", "1.6.0"} << true;
        QTest::newRow("installed newer") << "3.0.0" << QStringList {"2.0.0"} << false;
    }

    void updateAvailable()
    {
        QFETCH(QString, installed);
        QFETCH(QStringList, offered);
        PackageSystemPackageInfo record;
        for (const QString &version : std::as_const(offered))
            offer(record, version);
        // An empty text means not installed. Skipping the call leaves the installed entry null,
        // which is a different state from an installed entry without version numbers.
        if (!installed.isEmpty())
            install(record, installed);
        QTEST(record.isUpdateAvailable(), "update");
    }

    // Follows one record through selection, installation and deselection, so the steps depend on
    // their order. The held list is 2.1.7, 2.1.3, 2.0.0, 1.0.0, with each entry's md5 equal to its
    // version text.
    void selectAndChoose()
    {
        PackageSystemPackageInfo record;
        for (const char *version : {"2.0.0", "2.1.3", "2.1.7", "1.0.0"})
            offer(record, QLatin1String(version), QLatin1String(version));
        // With the last part unset, 2.1 matches both 2.1.3 and 2.1.7. The list runs from newest to
        // oldest, so 2.1.7 is found first.
        QVERIFY(record.selectVersion(Version::fromText("2.1")));
        QCOMPARE(record.selected->md5, QStringLiteral("2.1.7"));
        // A failed selection returns false and leaves the earlier choice in place.
        QVERIFY(!record.selectVersion(Version::fromText("3.0.0")));
        QCOMPARE(record.selected->md5, QStringLiteral("2.1.7"));

        // Modes: 0 installed first, 1 selected first, 2 newest.
        QCOMPARE(record.versionEntry(0), record.selected);
        QCOMPARE(record.versionEntry(1), record.selected);
        // The selected 2.1.7 is also the newest version, so the three valid modes agree at this
        // point.
        QCOMPARE(record.versionEntry(2), record.versions.front().get());
        QCOMPARE(record.versionEntry(3), nullptr);
        // The installed entry is held apart from the offered ones, even though a 1.0.0 is also on
        // offer. From here on mode 0 returns it, while mode 1 keeps to the selection.
        install(record, "1.0.0");
        QCOMPARE(record.versionEntry(0), record.installed.get());
        QCOMPARE(record.versionEntry(1), record.selected);
        record.selected = nullptr;
        // Without a selection, mode 1 takes the newest offered version, 2.1.7, before it considers
        // the installed 1.0.0.
        QCOMPARE(record.versionEntry(1), record.versions.front().get());
        QCOMPARE(record.versionEntry(-1), nullptr);

        // With nothing offered, the three modes end at the installed entry, including mode 2,
        // which otherwise looks for the newest offer.
        PackageSystemPackageInfo onlyInstalled;
        install(onlyInstalled, "4.0");
        for (int mode : {0, 1, 2})
            QCOMPARE(onlyInstalled.versionEntry(mode), onlyInstalled.installed.get());
        // Installing over an installed version replaces the entry and returns a pointer to the new
        // one. The record keeps ownership, so the pointer must not be used after
        // clearInstalledVersion() below.
        const PackageVersionEntry *replaced = onlyInstalled.setInstalledVersion(
            Version::fromText("4.1"), ProductRequirement(QStringLiteral("8:5.0-")), {"d"}, {"*"}, {"board"}, {"u"});
        QCOMPARE(onlyInstalled.installed.get(), replaced);
        QCOMPARE(replaced->requirement.productCode(), 8u);
        QCOMPARE(replaced->dependencies, QStringList {"d"});
        QCOMPARE(replaced->dependents, QStringList {"*"});
        QCOMPARE(replaced->dependentTypes, QStringList {"board"});
        QCOMPARE(replaced->uninstalls, QStringList {"u"});
        onlyInstalled.clearInstalledVersion();
        QVERIFY(!onlyInstalled.installed);
    }

    // The argument values differ from one another, so a mix-up of neighbouring parameters of the
    // same type would show in the fields checked here.
    void availableFields()
    {
        PackageSystemPackageInfo record;
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
        const PackageVersionEntry *entry = record.addAvailableVersion(
            Version(1, 2, 3), ProductRequirement(QStringLiteral("8")), {"a"}, {"b"}, {"c"}, {"d"}, {"n1", "n2"},
            QUrl(QStringLiteral("https://x.org/p.kwq")), QStringLiteral("abc"), when);
        QCOMPARE(entry, record.versions.front().get());
        QCOMPARE(entry->notes, (QStringList {"n1", "n2"}));
        QCOMPARE(entry->url.toString(), QStringLiteral("https://x.org/p.kwq"));
        QCOMPARE(entry->md5, QStringLiteral("abc"));
        QCOMPARE(entry->date, when);
        QCOMPARE(entry->uninstalls, QStringList {"d"});
    }

    // Covers two independent additions to a title: the major version and the legacy note.
    void titles()
    {
        PackageSystemPackageInfo shared;
        shared.title = QStringLiteral("Kit");
        offer(shared, "3.1.0");
        shared.titleUnique = false;
        // The argument tells whether a unique title may stay bare. This title is shared, so both
        // values add the major part of 3.1.0, giving "v3".
        QCOMPARE(shared.titleWithVersion(true), QStringLiteral("Kit v3"));
        QCOMPARE(shared.titleWithVersion(false), QStringLiteral("Kit v3"));
        install(shared, "2.0");
        QCOMPARE(shared.titleWithVersion(true), QStringLiteral("Kit v2")); // the installed one first
        QCOMPARE(shared.titleWithLegacyNote(), QStringLiteral("Kit"));
        shared.deprecated = true;
        QCOMPARE(shared.titleWithLegacyNote(), QStringLiteral("Kit (Legacy Package)"));

        PackageSystemPackageInfo unique;
        unique.title = QStringLiteral("Solo");
        offer(unique, "1.0");
        QCOMPARE(unique.titleWithVersion(true), QStringLiteral("Solo"));
        // Passing false adds the version even to a unique title, whereas true above left "Solo"
        // alone.
        QCOMPARE(unique.titleWithVersion(false), QStringLiteral("Solo v1"));
        unique.deprecated = true;
        QCOMPARE(unique.titleWithLegacyNote(), QStringLiteral("Solo")); // unique: no note
        unique.titleUnique = false;
        unique.deprecated = false;
        // A replacement has the same effect as the deprecated flag, which was just cleared. Either
        // one brings the note, provided the title is not unique. The list holds a plain pointer,
        // so the replacing record has to stay alive.
        unique.replacedBy.append(&shared);
        QCOMPARE(unique.titleWithLegacyNote(), QStringLiteral("Solo (Legacy Package)"));
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("crc");
        QTest::addColumn<quint32>("value");

        QTest::newRow("lower prefix") << "0x1a2b" << quint32(0x1a2b);
        QTest::newRow("upper prefix, mixed digits") << "0X1A2b" << quint32(0x1a2b);
        QTest::newRow("no prefix") << "ff" << quint32(0xff);
        QTest::newRow("32 bits") << "0xffffffff" << quint32(0xffffffff);
        // Text that is not hexadecimal is stored as 0; the file itself still gets an entry.
        QTest::newRow("unparsable") << "0xzz" << quint32(0);
        QTest::newRow("empty") << "" << quint32(0);
        // A number too wide for 32 bits is not treated as unparsable: it gives 0xffffffff and not
        // 0.
        QTest::newRow("wider kept in 32 bits") << "0x1ffffffff" << quint32(0xffffffff);
    }

    void installedFiles()
    {
        QFETCH(QString, crc);
        QFETCH(quint32, value);
        QDomDocument document;
        PackageSystemPackageInfo record;
        // An entry present before reading shows that readInstalledFiles() adds to the map and does
        // not clear it first.
        record.installedFiles.insert(QStringLiteral("kept.txt"), 7);
        // The same file is listed twice, the second time inside another element, so the test also
        // shows that nested entries are found.
        record.readInstalledFiles(packageElement(
            document, QStringLiteral("<package><installed_file file_name=\"a.c\" crc32=\"0x1\"/><g><installed_file "
                                     "file_name=\"a.c\" crc32=\"%1\"/></g></package>")
                          .arg(crc)));
        // The default 12345 separates a missing entry from a stored 0, which some rows expect.
        QCOMPARE(record.installedFiles.value(QStringLiteral("a.c"), 12345u), value); // the later one wins
        QCOMPARE(record.installedFiles.value(QStringLiteral("kept.txt")), 7u);
        record.clearInstalledFiles();
        QVERIFY(record.installedFiles.isEmpty());
    }

    // The history column becomes the content of a history element; the notes column holds the
    // expected rows without the table around them.
    void releaseNotes_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("notes");

        QTest::newRow("newest first") << "<version name=\"1.0\"/><version name=\"1.2\"/><version name=\"1.1\"/>"
                                      << heading("1.2") + heading("1.1") + heading("1.0");
        // The heading shows just the numeric parts, 5.3.0. Of the children, the descriptions
        // become notes in their document order and the other element is passed over.
        QTest::newRow("two notes in order")
            << "<version name=\"5.3.0.beta.2\"><description>one</description><x>no</x><description>two</description></version>"
            << heading("5.3.0") + note("one") + note("two");
        QTest::newRow("markup kept") << "<version name=\"2\"><description><ul><li>a</li><li>b &amp; c</li></ul></description></version>"
                                     << heading("2") + note("<ul><li>a</li><li>b &amp; c</li></ul>");
        // A version without a name sorts below 0.1 and gets an empty heading, but its note is
        // still shown.
        QTest::newRow("without name last and empty")
            << "<version><description>n</description></version><version name=\"0.1\"/>"
            << heading("0.1") + heading("") + note("n");
        // A name that does not start with a number becomes version 0, so "beta" sorts after 1 and
        // is displayed as "0".
        QTest::newRow("beta reads as 0") << "<version name=\"beta\"/><version name=\"1\"/>" << heading("1") + heading("0");
        QTest::newRow("other nodes skipped") << "text<!-- c --><other name=\"9\"/><version name=\"3\"/>" << heading("3");
        // Removal works at three levels: a script goes with its content, an unknown tag such as
        // blink goes but leaves its text, and an event attribute or javascript target goes while
        // its element remains.
        QTest::newRow("scripts removed")
            << "<version name=\"1\"><description>a<script>alert(1)</script><b onclick=\"x()\">b</b><blink>c</blink>"
               "<a href=\"javascript:x()\">d</a><a href=\"https://x.org\">e</a></description></version>"
            << heading("1") + note("a<b>b</b>c<a>d</a><a href=\"https://x.org\">e</a>");
    }

    void releaseNotes()
    {
        QFETCH(QString, history);
        QFETCH(QString, notes);
        QDomDocument document;
        PackageSystemPackageInfo record;
        // Two history elements are present. The nested one comes first in document order and is
        // the one read, so no row expects a heading for version 7.
        record.readHistory(packageElement(document, QStringLiteral("<package><group><history>%1</history></group>"
                                                                   "<history><version name=\"7\"/></history></package>")
                                                        .arg(history)));
        QCOMPARE(record.releaseNotes, notesHeader + notes + QStringLiteral("</table>"));
    }

    void noHistory()
    {
        QDomDocument document;
        PackageSystemPackageInfo record;
        record.readHistory(packageElement(document, QStringLiteral("<package/>")));
        QVERIFY(record.releaseNotes.isEmpty());
        // The preset text proves that a package without a history element leaves the notes
        // untouched, and that a version element outside a history is not picked up.
        record.releaseNotes = QStringLiteral("kept");
        record.readHistory(packageElement(document, QStringLiteral("<package><version name=\"1\"/></package>")));
        QCOMPARE(record.releaseNotes, QStringLiteral("kept"));
    }

    // When two pages share a title, lookup returns the one added first. Titles are matched with
    // their case, and an unknown title gives an empty text.
    void pages()
    {
        PackageSystemPackageInfo record;
        record.addPage(QStringLiteral("A"), QStringLiteral("first"));
        record.addPage(QStringLiteral("A"), QStringLiteral("second"));
        QCOMPARE(record.page(QStringLiteral("A")), QStringLiteral("first"));
        QVERIFY(record.page(QStringLiteral("a")).isEmpty());
    }

    void documentationRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rows");

        // Both markers must be filled by one two-argument arg() call. With chained calls, the
        // "%2F" inserted for %1 would itself contain a %2 marker and be overwritten by the title.
        const QString row = QStringLiteral("<tr><td><p><a href=\"%1\">%2</a></p></td></tr>");
        QTest::newRow("two pages in order")
            << "Board_Pack"
            << row.arg("dynamic://packages/docs/Board_Pack/Supported%20Targets", "Supported Targets")
                   + row.arg("dynamic://packages/docs/Board_Pack/Memory%20Map", "Memory Map");
        // The package name has to remain a single segment of the address, so its slash becomes
        // %2F; the quote and angle brackets are encoded too, which keeps them from ending the href
        // attribute.
        QTest::newRow("name and title encoded and escaped")
            << "a/b\"<c>"
            << row.arg("dynamic://packages/docs/a%2Fb%22%3Cc%3E/Supported%20Targets", "Supported Targets")
                   + row.arg("dynamic://packages/docs/a%2Fb%22%3Cc%3E/Memory%20Map", "Memory Map");
    }

    void documentationRows()
    {
        QFETCH(QString, name);
        QDomDocument document;
        PackageSystemPackageInfo record;
        record.name = name;
        // This entry and the page below are leftovers from an earlier read; the checks further
        // down expect both to be gone.
        record.documentation.insert(QStringLiteral("Old"), QStringLiteral("gone"));
        record.addPage(QStringLiteral("Old page"), QString());
        // The targets page through the real walk, the other from a section.
        record.readDocumentation(packageElement(
            document, QStringLiteral("<package><targets><category name=\"M\"/><cpu name=\"A1\"/></targets>"
                                     "<documentation><section name=\"Memory Map\"><p>0x0 <b>flash</b></p>"
                                     "<script>x</script></section><section>no name</section></documentation>"
                                     "<trademark>TM</trademark></package>")));
        QCOMPARE(record.documentation.keys(), QStringList {"Package Documentation"});
        QTEST(record.documentation.value(QStringLiteral("Package Documentation")), "rows");
        QCOMPARE(record.pages.size(), 2);
        QCOMPARE(record.pages.at(0).first, QStringLiteral("Supported Targets"));
        QCOMPARE(record.page(QStringLiteral("Memory Map")),
                 QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td><h3>Memory Map"
                                "</h3></td></tr><tr><td><p>0x0 <b>flash</b></p></td></tr></table>"));
        // The CPU name from the targets is also added to the keywords, in lower case.
        QCOMPARE(record.keywords, QStringList {"a1"});
        QCOMPARE(record.trademarks, QStringList {"TM"});
    }

    // A section's links have their macros expanded; local files and images
    // stay only inside the package's directories, documentation pages and
    // web links stay, anything else loses its target.
    void sectionLinksAndImages_data()
    {
        // An @ in a row stands for the packages directory, whose path is known only when the test
        // runs and is put in there on both sides of the comparison.
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file link through a macro")
            << "<a href=\"$(PackagesDir)/kit/manual.pdf\">m</a>" << "<a href=\"@/kit/manual.pdf\">m</a>";
        QTest::newRow("file URL inside") << "<a href=\"file://@/kit/manual.pdf\">m</a>"
                                         << "<a href=\"file://@/kit/manual.pdf\">m</a>";
        QTest::newRow("file outside") << "<a href=\"/etc/passwd\">p</a>" << "<a>p</a>";
        // The expanded path begins with the allowed directory yet leaves it through "..", so
        // comparing prefixes without resolving the path would let it pass.
        QTest::newRow("climbing out") << "<a href=\"$(PackagesDir)/../secret\">s</a>" << "<a>s</a>";
        QTest::newRow("image inside") << "<img src=\"@/kit/board.png\"/>"
                                      << "<img src=\"@/kit/board.png\"/>";
        // Only links have their macros expanded.
        QTest::newRow("image through a macro") << "<img src=\"$(PackagesDir)/kit/board.png\"/>x" << "x";
        // A rejected image disappears entirely, unlike a rejected link, which keeps its element
        // and text. The trailing x shows that the surrounding content survives.
        QTest::newRow("image outside") << "<img src=\"/etc/board.png\"/>x" << "x";
        // Web addresses are accepted for links but not for images.
        QTest::newRow("image of the web") << "<img src=\"https://example.org/t.png\"/>x" << "x";
        QTest::newRow("documentation page") << "<a href=\"dynamic://packages/docs/Kit/Pins\">p</a>"
                                            << "<a href=\"dynamic://packages/docs/Kit/Pins\">p</a>";
        // The dynamic scheme is not enough by itself: the address must lie under packages/docs, so
        // a link cannot lead to the install page.
        QTest::newRow("other dynamic page") << "<a href=\"dynamic://packages/install/Kit\">i</a>" << "<a>i</a>";
        QTest::newRow("web link") << "<a href=\"https://example.org/\">w</a>"
                                  << "<a href=\"https://example.org/\">w</a>";
        QTest::newRow("macro of no value") << "<a href=\"$(NoSuchMacro)/x\">n</a>" << "<a>n</a>";
    }
    void sectionLinksAndImages()
    {
        QFETCH(QString, markup);
        QFETCH(QString, shown);
        QTemporaryDir packages;
        QVERIFY(QDir().mkpath(packages.filePath(QStringLiteral("kit"))));
        // The temporary path may run through a symbolic link. Its canonical form is used for the
        // macro, the allowed directory and the expected text, so that the three agree.
        const QString root = QFileInfo(packages.path()).canonicalFilePath();
        MacroTable macros;
        macros.setSystemMacro(QStringLiteral("PackagesDir"), root);
        PackageDocumentationSource source;
        // The source refers to the macro table by pointer, so the table must live until the
        // sections have been read.
        source.macros = &macros;
        source.allowedDirectories = {root};
        QDomDocument document;
        markup.replace(QLatin1Char('@'), root);
        QVERIFY(document.setContent(QStringLiteral("<documentation><section name=\"S\">") + markup
                                    + QStringLiteral("</section></documentation>")));
        PackageDocumentationPages pages;
        // The function is given the first section element, not the documentation element around
        // it.
        readDocumentationSections(document.documentElement().firstChildElement(), pages, source);
        QCOMPARE(pages.size(), 1);
        const QString body = pages.at(0).second;
        const QString start = QStringLiteral("<tr><td>");
        // The title row opens with a tr that has attributes, so the last plain "<tr><td>" marks
        // the start of the content. Cutting from there to the closing tags isolates the cleaned
        // markup; a row whose own markup contained that sequence would break this.
        const int from = body.lastIndexOf(start) + start.size();
        QCOMPARE(body.mid(from, body.size() - from - int(strlen("</td></tr></table>"))),
                 QString(shown).replace(QLatin1Char('@'), root));
    }

    void announcedOnlyWithAPackageSystem()
    {
        QDomDocument document;
        const QDomElement package = packageElement(
            document, QStringLiteral("<package><history/><documentation><section name=\"S\">s</section>"
                                     "</documentation></package>"));
        PackageSystemPackageInfo record;
        record.name = QStringLiteral("P");
        // Relies on no earlier test leaving a package system behind. The one created below is
        // local and registers itself as the instance on construction.
        QVERIFY(!PackageSystem::instance());
        record.readDocumentation(package); // nothing to announce to: no crash

        MacroTable macros;
        PackageSystem system(nullptr, macros);
        QCOMPARE(PackageSystem::instance(), &system);
        QCOMPARE(system.objectName(), QStringLiteral("package-system"));
        // The spy has to exist before the second read, as it records just the signals sent from
        // then on.
        QSignalSpy spy(&system, &PackageSystem::documentedFileInstalled);
        record.readDocumentation(package);
        // One signal comes from the history element, although it is empty, and one from the
        // section, in that order. The history page has the fixed address part "history" but is
        // shown as "Release Notes".
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).value<PackageSystemPackageInfo *>(), &record);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("dynamic://packages/docs/P/history"));
        QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("Release Notes"));
        QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("dynamic://packages/docs/P/S"));
        QCOMPARE(spy.at(1).at(3).toString(), QStringLiteral("Package Documentation"));
    }

    void orders_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("nameLessAB");
        QTest::addColumn<bool>("titleLessAB");
        QTest::addColumn<bool>("titleLessBA");

        // Names are compared with their case and titles without it. Since "a" has a higher code
        // than "A", "abc" is not less by name, while by title neither side is less.
        QTest::newRow("case: names differ, titles equal") << "abc" << "ABC" << false << false << false;
        // By name, the capital B comes before the small a; by title, apple comes before banana.
        QTest::newRow("plain") << "apple" << "Banana" << false << true << false;
        QTest::newRow("prefix") << "Kit" << "kit 2" << true << true << false;
        // Non-ASCII letters are not folded: the bytes decide.
        QTest::newRow("umlauts not folded") << "\u00e4" << "\u00c4" << false << false << true;
        // After the equal first letters, "_" (0x5f) is compared with "1" (0x31), so "A1" comes
        // first by title.
        QTest::newRow("ASCII after letters") << "a_" << "A1" << false << false << true;
    }

    void orders()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        PackageSystemPackageInfo first;
        PackageSystemPackageInfo second;
        first.name = first.title = a;
        second.name = second.title = b;
        QTEST(nameLess(&first, &second), "nameLessAB");
        // The overload taking a text must agree with the one taking two records, or a search by
        // text in a sorted list would look in the wrong place.
        QCOMPARE(nameLess(&first, b), nameLess(&first, &second));
        QTEST(titleLess(&first, &second), "titleLessAB");
        QTEST(titleLess(&second, &first), "titleLessBA");
        QCOMPARE(titleLess(&first, b), titleLess(&first, &second));
    }

    void sortedInsertion()
    {
        PackageSystemPackageInfo records[4];
        const char *names[] = {"b", "a", "c", "b"};
        for (int i = 0; i < 4; ++i)
            records[i].name = QLatin1String(names[i]);
        QList<PackageSystemPackageInfo *> list;
        // The loop variable must be a reference, because the list stores addresses of the array's
        // own records. The names arrive as b, a, c, b, so the list grows to a, b, c and the second
        // b is turned away as a duplicate.
        for (auto &record : records)
            insertSorted(list, &record);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0), &records[1]);
        QCOMPARE(list.at(1), &records[0]); // the first "b" stays
        QCOMPARE(list.at(2), &records[2]);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPackageRecord)
#include "tst_packagerecord.moc"
