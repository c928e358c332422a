// The package description file: the package element and its attributes,
// loads from files, texts and archive entries with their messages, and
// saves through a temporary file checked by xmllint and python3's XML
// reader.

#include "packages/archive/packagearchive.h"
#include "packages/model/packagedescriptionfile.h"
#include "packages/model/packagerecord.h"
#include "tests/packages/kwqtest.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

class TestPackageDescription : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so tests use file names of their own to keep out of each
    // other's way. Rows of one test may write the same file again.
    QTemporaryDir m_dir;
    // Both program paths are empty until initTestCase has run; lint() and pythonAttributes()
    // depend on them.
    QString m_xmllint;
    QString m_python;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The second argument is the name that stands for the text where a load from disk would have
    // its file path.
    static void loadText(PackageDescriptionFile &file, const QString &text)
    {
        file.loadText(text, QStringLiteral("test"));
    }

    // The attributes of the first package element as python3 reads them.
    QJsonObject pythonAttributes(const QString &file)
    {
        // An independent reader checks what was saved, so an error shared by this program's reader
        // and writer cannot hide. The script takes the root if it is a package and otherwise the
        // first package below it, the same choice the class makes. json.dumps escapes non-ASCII
        // characters, which keeps the output independent of the console's encoding.
        const QByteArray out = run(m_python, {QStringLiteral("-c"), QStringLiteral(
            "import sys, json, xml.etree.ElementTree as E\n"
            "r = E.parse(sys.argv[1]).getroot()\n"
            "p = r if r.tag == 'package' else r.find('.//package')\n"
            "print(json.dumps(p.attrib))\n"), file});
        // If the script fails there is no JSON to parse, and the object comes back empty; the
        // comparisons of the caller then fail on empty strings.
        return QJsonDocument::fromJson(out).object();
    }

    void lint(const QString &file)
    {
        // Starts as a failure, so a program that could not be run does not count as success. A
        // failed QCOMPARE returns from this helper only: the test is marked as failed, but its
        // caller goes on.
        int status = -1;
        run(m_xmllint, {QStringLiteral("--noout"), file}, &status);
        QCOMPARE(status, 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase keeps the test functions from running, so they may take the
        // folder for granted.
        QVERIFY(m_dir.isValid());
        m_xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    }

    // One attribute is set per row. "read" is the text expected from its getter, which differs
    // from the stored value where the getter converts it.
    void accessors_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("read");

        QTest::newRow("name") << "name" << "Board_Pack" << "Board_Pack";
        QTest::newRow("author") << "author" << "Someone" << "Someone";
        QTest::newRow("type") << "type" << "board" << "board";
        QTest::newRow("title") << "title" << "A Title" << "A Title";
        QTest::newRow("description") << "description" << "<b>x</b>" << "<b>x</b>";
        QTest::newRow("version raw") << "version" << "1.2.3.beta.7" << "1.2.3.beta.7";
        QTest::newRow("supported versions") << "lumora_versions" << "8:5.0-" << "8:5.0-";
        QTest::newRow("base") << "base" << "Core" << "Core";
        // The getter splits at ";" and drops empty parts: "a;;b;" becomes a and b, joined here
        // with "|".
        QTest::newRow("dependencies skip empty") << "dependencies" << "a;;b;" << "a|b";
        QTest::newRow("filetype") << "filetype" << "kwr" << "kwr";
        QTest::newRow("installation directory") << "installation_directory" << "$(X)/y" << "$(X)/y";
        QTest::newRow("prompt") << "installation_directory_prompt" << "Where?" << "Where?";
        QTest::newRow("macro name") << "installation_directory_global_macro_name" << "M" << "M";
        QTest::newRow("build version") << "build_version" << "b42" << "b42";
        QTest::newRow("date") << "date" << "2024-03-01T10:20:30" << "2024-03-01T10:20:30";
        // A text that is no date gives an invalid QDateTime, which turns into an empty string
        // below.
        QTest::newRow("date unparsable") << "date" << "yesterday" << "";
        QTest::newRow("absent") << "other" << "x" << "";
    }

    void accessors()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(QString, read);
        PackageDescriptionFile file;
        QDomDocument document;
        // The element is built directly and not parsed, so values such as "<b>x</b>" need no
        // escaping in the table.
        QDomElement package = document.createElement(QStringLiteral("package"));
        document.appendChild(package);
        package.setAttribute(attribute, value);
        file.setDocument(document);
        // All fifteen getters are asked, not just the one under test. With a value set, one entry
        // may equal it and the other fourteen stay empty; for a row that expects nothing all
        // fifteen must be empty. A getter that is not in this list is not covered.
        const QStringList got = {file.name(), file.author(), file.type(), file.title(), file.description(),
                                 file.version(), file.supportedVersions(), file.base(),
                                 file.dependencies().join(QLatin1Char('|')), file.filetype(),
                                 file.installationDirectory(), file.installationDirectoryPrompt(),
                                 file.installationDirectoryGlobalMacroName(), file.buildVersion(),
                                 file.date().toString(Qt::ISODate)};
        // Exactly one getter answers, the one of the attribute.
        QCOMPARE(got.count(read), read.isEmpty() ? got.size() : 1);
        // The static form reads from an element without a file object. For a package that lacks
        // the attribute it gives an empty string.
        QCOMPARE(PackageDescriptionFile::supportedVersions(package),
                 attribute == QLatin1String("lumora_versions") ? value : QString());
    }

    void setters()
    {
        PackageDescriptionFile file;
        loadText(file, QStringLiteral("<package/>"));
        file.setName(QStringLiteral("N"));
        file.setTitle(QStringLiteral("T"));
        file.setDescription(QStringLiteral("D"));
        file.setBase(QStringLiteral("B"));
        // Joined with ";" and without one at the end, the form the getter splits again.
        file.setDependencies({QStringLiteral("a"), QStringLiteral("b")});
        file.setFiletype(QStringLiteral("kwq"));
        file.setInstallationDirectory(QStringLiteral("/opt/x"));
        const QDateTime when(QDate(2025, 1, 2), QTime(3, 4, 5));
        file.setDate(when);
        const QDomElement root = file.document().documentElement();
        QCOMPARE(root.attribute(QStringLiteral("name")), QStringLiteral("N"));
        QCOMPARE(root.attribute(QStringLiteral("title")), QStringLiteral("T"));
        QCOMPARE(root.attribute(QStringLiteral("description")), QStringLiteral("D"));
        QCOMPARE(root.attribute(QStringLiteral("base")), QStringLiteral("B"));
        QCOMPARE(root.attribute(QStringLiteral("dependencies")), QStringLiteral("a;b"));
        QCOMPARE(root.attribute(QStringLiteral("filetype")), QStringLiteral("kwq"));
        QCOMPARE(root.attribute(QStringLiteral("installation_directory")), QStringLiteral("/opt/x"));
        // The date is checked by reading it back through the getter, so setter and getter must
        // agree on the text form down to the second.
        QCOMPARE(file.date(), when);

        // Without a package element: empty answers, setters ignored.
        PackageDescriptionFile none;
        // A well-formed document without a package element loads without an error; only the lookup
        // of the root comes back null.
        loadText(none, QStringLiteral("<other/>"));
        none.setName(QStringLiteral("N"));
        QVERIFY(none.root().isNull());
        QVERIFY(none.name().isEmpty());
        QVERIFY(none.dependencies().isEmpty());
        QVERIFY(!none.date().isValid());
        // The ignored setter must not have written to the document element in place of the
        // package.
        QVERIFY(!none.document().documentElement().hasAttribute(QStringLiteral("name")));
    }

    void rootLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");

        QTest::newRow("document element") << "<package name=\"A\"/>" << "A";
        QTest::newRow("second package ignored") << "<r><package name=\"A\"/><package name=\"B\"/></r>" << "A";
        // The search goes down into x before it looks at the next sibling, so the deeper package A
        // comes before B, which is nearer to the top.
        QTest::newRow("first in document order") << "<r><x><package name=\"A\"/></x><package name=\"B\"/></r>"
                                                 << "A";
        QTest::newRow("outer before inner") << "<package name=\"A\"><package name=\"B\"/></package>" << "A";
        QTest::newRow("none") << "<r/>" << "";
        // An instruction before the root must not disturb the lookup. Its target, with hyphen, dot
        // and an accented letter, is a valid XML name, unlike the targets refused in loadMessages.
        QTest::newRow("after an instruction") << "<?pi-x.y\u00e9 data?><package name=\"A\"/>" << "A";
    }

    void rootLookup()
    {
        QFETCH(QString, text);
        PackageDescriptionFile file;
        loadText(file, text);
        // QTEST compares with the "name" column of the current row, which is why that column is
        // not fetched.
        QTEST(file.name(), "name");
    }

    void rootKeptUntilNextLoad()
    {
        PackageDescriptionFile file;
        loadText(file, QStringLiteral("<package name=\"A\"/>"));
        QCOMPARE(file.name(), QStringLiteral("A"));
        QDomDocument other;
        other.setContent(QStringLiteral("<package name=\"B\"/>"));
        // The first call of name() has already settled which element is the root, and setDocument
        // does not look again: the answer stays A although the document now holds B. Only a load
        // drops the element found. Code that swaps the document of an object already in use must
        // therefore not expect the getters to follow.
        file.setDocument(other);
        QCOMPARE(file.name(), QStringLiteral("A"));
        loadText(file, QStringLiteral("<package name=\"C\"/>"));
        QCOMPARE(file.name(), QStringLiteral("C"));

        QDomDocument given;
        given.setContent(QStringLiteral("<r><package name=\"D\"/><package name=\"E\"/></r>"));
        // An element given directly is used as it is, without a search: E is the second package,
        // which the lookup would have passed over for D.
        PackageDescriptionFile byElement(given.documentElement().lastChildElement());
        QCOMPARE(byElement.name(), QStringLiteral("E"));
        byElement.setRoot(given.documentElement().firstChildElement());
        QCOMPARE(byElement.name(), QStringLiteral("D"));
    }

    // The type is compared with its case, so "Board" counts as unknown and gives 6. An empty type
    // is decided by board_name: with one the kind is 1, without one 0.
    void kinds_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("kind");

        QTest::newRow("capital Board is other") << "type=\"Board\"" << 6;
        QTest::newRow("board") << "type=\"board\"" << 1;
        QTest::newRow("os") << "type=\"os\"" << 5;
        QTest::newRow("empty with board name") << "board_name=\"XY\"" << 1;
        QTest::newRow("empty without board name") << "" << 0;
        QTest::newRow("unknown") << "type=\"firmware\"" << 6;
    }

    void kinds()
    {
        QFETCH(QString, attributes);
        PackageDescriptionFile file;
        loadText(file, QStringLiteral("<package %1/>").arg(attributes));
        PackageSystemPackageInfo record;
        record.fillFromElement(file.root());
        QTEST(record.kind, "kind");
    }

    // The same text "a;;b;" gives two dependencies but four keywords, because the record keeps the
    // empty parts. Sharing one split routine between the two would change one of the results.
    void listsSplitDifferently()
    {
        PackageDescriptionFile file;
        loadText(file, QStringLiteral("<package dependencies=\"a;;b;\" keywords=\"a;;b;\"/>"));
        QCOMPARE(file.dependencies(), (QStringList {"a", "b"}));
        PackageSystemPackageInfo record;
        record.fillFromElement(file.root());
        QCOMPARE(record.keywords, (QStringList {"a", "", "b", ""}));
    }

    void loadMessages_data()
    {
        // "tail" is the end of the message, column before line. Rows that end in ":1" fix the line
        // only and leave the column open.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("tail");

        // The parser stops at the '<' in the 14th column of line 3: the
        // message ends with the column first.
        QTest::newRow("column first") << QByteArray("<package>\n  <a/>\n  <b x=\"1\"   <c/>\n</package>\n") << " 14:3";
        QTest::newRow("not closed") << QByteArray("<package>") << ":1";
        QTest::newRow("empty") << QByteArray() << ":1";
        // A document type inside the content, which xmllint refuses too: read,
        // it would leave a document that saves as a second root.
        QTest::newRow("document type inside") << QByteArray("<package><!DOCTYPE p [<!ENTITY e \"x\">]><a/></package>")
                                              << ":1";
        QTest::newRow("document type after") << QByteArray("<package/><!DOCTYPE p>") << ":1";
        // A processing instruction whose target is no XML name (xmllint
        // refuses it as well).
        QTest::newRow("instruction target") << QByteArray("<?xmlr`v7718\xe7?><package/>") << ":1";
        QTest::newRow("reserved instruction target") << QByteArray("<?xmlr\xa0\x89?><package/>") << ":1";
        QTest::newRow("replacement characters as target") << QByteArray("<?\xca\xf3\x9d\x95\xffz?><package/>") << ":1";
        QTest::newRow("instruction target inside") << QByteArray("<package><?a`b c?></package>") << ":1";
    }

    void loadMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, tail);
        const QString file = path(QStringLiteral("broken_package.xml"));
        QVERIFY(writeFile(file, bytes));
        PackageDescriptionFile description;
        const QString message = raised([&] { description.load(file); });
        // The message is made of a fixed opening, the file, " - ", the reader's own words and the
        // position. Only the opening and the position are checked, so the wording between them may
        // change.
        QVERIFY2(message.startsWith(QStringLiteral("cannot load package description file: ") + file + " - "),
                 qPrintable(message));
        QVERIFY2(message.endsWith(tail), qPrintable(message));
        // A failed load leaves no half-read package behind: the getters have nothing to answer
        // from.
        QVERIFY(description.root().isNull());
    }

    void nestingLimit_data()
    {
        // The shared rows supply the "depth" and "readable" columns fetched below.
        nestingDepthRows();
    }

    // Refused at the first element past 256 levels, with the file and the
    // line of that element: line 257 however deep the rest goes, so the
    // reader stops there and its work stays that of 257 levels.
    void nestingLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, readable);
        const QString file = path(QStringLiteral("deep_package.xml"));
        QVERIFY(writeFile(file, nestedXml("package", depth)));
        PackageDescriptionFile description;
        const QString message = raised([&] { description.load(file); });
        if (readable) {
            // raised() gives an empty string when nothing was thrown, so this states that the load
            // succeeded.
            QCOMPARE(message, QString());
            QVERIFY(!description.root().isNull());
            // The checks below describe a refusal and do not apply to a depth that can be read.
            return;
        }
        QVERIFY2(message.startsWith(QStringLiteral("cannot load package description file: ") + file
                                    + QStringLiteral(" - elements nested deeper than 256 levels ")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral(":257")), qPrintable(message));
        QVERIFY(description.root().isNull());
    }

    void openMessage()
    {
        // A file that cannot be opened gets a message of its own, "cannot open", apart from the
        // "cannot load" used for content that cannot be parsed.
        PackageDescriptionFile description;
        const QString missing = path(QStringLiteral("missing/none_package.xml"));
        QCOMPARE(raised([&] { description.load(missing); }),
                 QStringLiteral("cannot open package description file: ") + missing);
        // A directory in its place is refused: not a regular file.
        const QString folder = path(QStringLiteral("folder_package.xml"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(raised([&] { description.load(folder); }),
                 QStringLiteral("cannot open package description file: ") + folder
                     + QStringLiteral(" (not a regular file)"));
    }

    void entitiesAndBlanks()
    {
        const QString file = path(QStringLiteral("entities_package.xml"));
        // nbsp and copy are HTML names that XML does not define, and the file declares none, so a
        // plain XML parser would refuse it. The load has to know them itself.
        QVERIFY(writeFile(file, "<package name=\"E\" description=\"a&nbsp;b &copy;\"><history><version name=\"1.0\">"
                                "<description><b>x</b> <i>y</i>&nbsp;z</description></version></history></package>"));
        PackageDescriptionFile description;
        QCOMPARE(raised([&] { description.load(file); }), QString());
        QCOMPARE(description.description(), QStringLiteral("a\u00a0b \u00a9"));
        PackageSystemPackageInfo record;
        record.readHistory(description.root());
        // The single blank between the bold and the italic part is a text node of white space
        // alone, which a DOM reader may drop; without it the two words would run together in the
        // release notes.
        QVERIFY2(record.releaseNotes.contains(QStringLiteral("<b>x</b> <i>y</i>\u00a0z")), qPrintable(record.releaseNotes));
    }

    void utf8WhateverTheDeclaration()
    {
        const QString file = path(QStringLiteral("latin_package.xml"));
        QVERIFY(writeFile(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><package title=\"Gr\u00fc\u00dfe\"/>")
                                    .toUtf8()));
        PackageDescriptionFile description;
        description.load(file);
        QCOMPARE(description.title(), QStringLiteral("Gr\u00fc\u00dfe"));
    }

    void saveAndReadBack()
    {
        const QString file = path(QStringLiteral("deep/er/kept_package.xml"));
        // The title mixes characters of two, three and four UTF-8 bytes with "&" and "<", so one
        // round trip covers both encoding and escaping.
        const QString title = QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c \U0001F600 & <x>");
        PackageDescriptionFile description;
        loadText(description, QStringLiteral("<package name=\"K\"><installed_file file_name=\"a.c\" crc32=\"0x1f\"/></package>"));
        description.setTitle(title);
        description.setDescription(QStringLiteral("\"quoted\" 'single'"));
        // The folders deep/er do not exist yet; the save has to create them even when overwriting
        // is not allowed.
        description.save(file, false);
        lint(file);
        const QJsonObject attributes = pythonAttributes(file);
        QCOMPARE(attributes.value(QStringLiteral("name")).toString(), QStringLiteral("K"));
        QCOMPARE(attributes.value(QStringLiteral("title")).toString(), title);
        QCOMPARE(attributes.value(QStringLiteral("description")).toString(), QStringLiteral("\"quoted\" 'single'"));
        QVERIFY(readFile(file).contains("\n  <installed_file")); // indent 2

        PackageDescriptionFile again;
        again.load(file);
        QCOMPARE(again.title(), title);
        QCOMPARE(again.name(), QStringLiteral("K"));

        // Without permission to overwrite, an existing file is refused, even though this object
        // was loaded from that very file.
        QCOMPARE(raised([&] { again.save(file, false); }),
                 QStringLiteral("cannot overwrite package description file ") + file);
        again.setName(QStringLiteral("K2"));
        QCOMPARE(raised([&] { again.save(file, true); }), QString());
        QCOMPARE(pythonAttributes(file).value(QStringLiteral("name")).toString(), QStringLiteral("K2"));
        // After a successful save the temporary file is gone, moved to its final place and not
        // copied and left.
        QVERIFY(!QFileInfo::exists(PackageArchive::temporaryPathFor(file)));
    }

    void failedSaveKeepsTheOldFile()
    {
        const QString file = path(QStringLiteral("failing/kept_package.xml"));
        QVERIFY(writeFile(file, "<package name=\"Old\"/>"));
        // The temporary path is taken by a directory that has a child, so it can neither be opened
        // as a file nor be removed as an empty folder. The save must fail before it touches the
        // old file.
        QVERIFY(QDir().mkpath(PackageArchive::temporaryPathFor(file) + QStringLiteral("/blocker")));
        PackageDescriptionFile description;
        loadText(description, QStringLiteral("<package name=\"New\"/>"));
        QCOMPARE(raised([&] { description.save(file, true); }),
                 QStringLiteral("cannot write package description file ") + file);
        QCOMPARE(readFile(file), QByteArray("<package name=\"Old\"/>"));

        // A directory where the file's folder should be.
        const QString blocked = path(QStringLiteral("plainfile"));
        // A regular file stands where a folder is needed, so creating plainfile/sub fails. The
        // message is the same as for a failed write and names the full target path.
        QVERIFY(writeFile(blocked, "x"));
        QCOMPARE(raised([&] { description.save(blocked + "/sub/x_package.xml", true); }),
                 QStringLiteral("cannot write package description file ") + blocked + "/sub/x_package.xml");
    }

    void fromArchive()
    {
        // The writing archive lives in a scope of its own and is gone before the file is opened
        // again, so the test reads what reached the disk.
        const QString archiveFile = path(QStringLiteral("pack.kwq"));
        {
            PackageArchive archive;
            archive.addData("readme", QDateTime::currentDateTimeUtc(), 0100644, QStringLiteral("readme.txt"));
            archive.addData("<package name=\"InArchive\" title=\"\u00c4\"/>", QDateTime::currentDateTimeUtc(),
                            0100644, QStringLiteral("doc/board_package.xml"));
            // A broken entry under a plain name. The load without an entry must not pick it, or it
            // would throw; the load that names it must report it.
            archive.addData("<package", QDateTime::currentDateTimeUtc(), 0100644, QStringLiteral("bad.xml"));
            archive.write(archiveFile);
        }
        PackageArchive archive(archiveFile);
        PackageDescriptionFile description;
        description.load(archive);
        QCOMPARE(description.name(), QStringLiteral("InArchive"));
        QCOMPARE(description.title(), QStringLiteral("\u00c4"));
        // With an entry given, the message names the path inside the archive, not the archive
        // file.
        const QString message = raised([&] { description.load(archive, archive.findFile(QStringLiteral("bad.xml"))); });
        QVERIFY2(message.startsWith(QStringLiteral("cannot load package description file: bad.xml - ")), qPrintable(message));

        const QString plainFile = path(QStringLiteral("plain.kwq"));
        {
            PackageArchive plain;
            plain.addData("x", QDateTime::currentDateTimeUtc(), 0100644, QStringLiteral("a.txt"));
            plain.write(plainFile);
        }
        PackageArchive without(plainFile);
        PackageDescriptionFile kept;
        loadText(kept, QStringLiteral("<package name=\"Kept\"/>"));
        // An archive without a description is no error, and the earlier content stays. A caller
        // that uses one object for several archives cannot tell from the load alone whether
        // something new was read.
        QCOMPARE(raised([&] { kept.load(without); }), QString());
        QCOMPARE(kept.name(), QStringLiteral("Kept"));
    }
};

QTEST_GUILESS_MAIN(TestPackageDescription)
#include "tst_packagedescription.moc"
