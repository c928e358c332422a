// Installing and removing packages: hostile entry names refused with nothing
// written outside the installation directory, a carried file list ignored,
// the overwrite rules by file time and answer, the kept description, the
// requirement checks with their console texts, the legacy reference
// rewrite, removal by the recorded list, reinstalling in other time zones,
// console transcripts, and the recorded CRCs against python3's.

#include "packages/archive/packagearchive.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/kwqtest.h"
#include "tests/peakresident.h"
#include "support/digests.h"
#include "tests/packages/packagesystemtest.h"

#include <QDateTime>
#include <QDomDocument>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

using namespace kwqtest;
using namespace packagesystemtest;

namespace {

// The reference point of the file-time tests: entries carry this time unless they say otherwise,
// and files on disk are set a little before it, to it or after it to choose the overwrite case.
constexpr qint64 entryTime = 1500000000;

// The attributes go into the tag as they are, without escaping, which lets a test add attributes
// or even close the tag early, as carriedFileListIgnored does. The default makes 36 bytes, a
// number that sizeBudgets counts with.
QString description(const QString &attributes = QStringLiteral("name=\"Demo\" version=\"1.0\""))
{
    return QStringLiteral("<package %1/>").arg(attributes);
}

// An entry for the independent writer, which takes names and modes the
// IDE's writer would not; mode 0 leaves the writer's default.
QJsonObject kwqEntry(const QString &name, const QByteArray &data, int mode = 0)
{
    // JSON text cannot carry arbitrary bytes, so the data travels as hex digits: "ok" becomes
    // "6f6b".
    QJsonObject entry{{"name", name}, {"data", QString::fromLatin1(data.toHex())}};
    if (mode)
        entry.insert("mode", mode);
    return entry;
}

// The description first, then the other entries; version 0 leaves the
// writer's default layout.
QJsonObject describedArchive(const QList<QJsonObject> &others, int version = 0)
{
    QJsonArray entries{kwqEntry("demo_package.xml", description().toUtf8())};
    for (const QJsonObject &entry : others)
        entries.append(entry);
    QJsonObject archive{{"entries", entries}};
    if (version)
        archive.insert("version", version);
    return archive;
}

struct Entry {
    // The time comes last and has a default, so most entries can be written as a name and its
    // bytes, with a third value where the time matters.
    QString name;
    QByteArray bytes;
    qint64 time = entryTime;
};

// Entries are added in the order of the list, as regular files with mode 0644. Their times are
// built as UTC, so the zone of the machine has no part in them.
void writeArchive(const QString &path, const QList<Entry> &entries)
{
    PackageArchive archive;
    for (const Entry &entry : entries)
        archive.addData(entry.bytes, QDateTime::fromSecsSinceEpoch(entry.time, Qt::UTC), 0100644, entry.name);
    archive.write(path);
}

// Sets access and modification time with zero nanoseconds, so a file can have exactly the second
// of an entry, as the equal-time row needs. It works on a folder as well, which
// questionsShowTheNameAsText uses. Call it after the content is written, since writing moves the
// time.
bool setTime(const QString &path, qint64 seconds)
{
    const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A sandbox: the packages directory below it, the archives beside it.
struct Fixture {
    // Declared first because packages and archive are initialised from its path.
    QTemporaryDir root;
    MacroTable macros;
    PackageSystem system {nullptr, macros};
    ScriptedPackageUi ui;
    QString packages = root.filePath("sandbox/packages-dir");
    // Being outside the packages directory, the archive does not alter a treeFiles(packages) taken
    // for comparison.
    QString archive = root.filePath("sandbox/demo.kwq");

    Fixture()
    {
        system.setUi(&ui);
        // The directory exists before the switch, and the switch puts targets/frequencies.xml in
        // it; trees compared later contain that file even when no package is installed.
        QDir().mkpath(packages);
        system.setDestinationDirectory(packages, true);
    }

    // Writes and installs in one step. Tests that need an archive from the other writer, or
    // further options, write it themselves and call installFile or the system directly.
    bool install(const QList<Entry> &entries, const QString &name = QStringLiteral("demo"))
    {
        writeArchive(archive, entries);
        return installFile(archive, name);
    }

    // The name is the caller's suggestion: a name in the description wins, and this one serves
    // where there is none, as keptDescription shows. Console mode is not switched on, so questions
    // go to the scripted ui.
    bool installFile(const QString &file, const QString &name = QStringLiteral("demo"))
    {
        PackageInstallOptions options;
        options.fileName = file;
        options.packageName = name;
        return system.install(options);
    }

    // With size budgets of its own (entry, whole package, text read whole).
    bool installWithin(const QList<Entry> &entries, quint64 entryBudget, quint64 packageBudget, quint64 textBudget)
    {
        writeArchive(archive, entries);
        PackageInstallOptions options;
        options.fileName = archive;
        options.packageName = QStringLiteral("demo");
        // The limits are options of the single installation, so a test can reach them with about a
        // thousand bytes instead of large files.
        options.entryBudget = entryBudget;
        options.packageBudget = packageBudget;
        options.textBudget = textBudget;
        return system.install(options);
    }

    // "packages" comes twice in the path: first the packages directory itself, then its subfolder
    // of that name, where the descriptions are kept.
    QString kept(const QString &file = QStringLiteral("demo_package.xml")) const
    {
        return QString::fromUtf8(readFile(packages + "/packages/" + file));
    }

    // The kept description's list: file name to CRC text, in order.
    QList<QPair<QString, QString>> keptFiles() const
    {
        // The result is a list of pairs and not a map, so comparisons also see the order and
        // duplicates. The CRC stays text, because its form, such as "0x0", is part of what is
        // checked.
        QDomDocument document;
        document.setContent(kept());
        QList<QPair<QString, QString>> files;
        const QDomNodeList list = document.elementsByTagName("installed_file");
        for (int i = 0; i < list.size(); ++i)
            files.append({list.at(i).toElement().attribute("file_name"), list.at(i).toElement().attribute("crc32")});
        return files;
    }
};

// Runs one console installation with the input given; the output.
QByteArray consoleRun(Fixture &fixture, const QByteArray &input, bool *result = nullptr)
{
    // open_memstream fills in the buffer and the size on a flush or close; until then neither may
    // be used.
    char *outBuffer = nullptr;
    size_t outSize = 0;
    FILE *output = open_memstream(&outBuffer, &outSize);
    // fmemopen takes a writable buffer, hence the copy, which has to live until the stream is
    // closed. A size of zero may be refused, so empty input comes from /dev/null, which is at its
    // end at once.
    QByteArray in = input;
    FILE *inputFile = in.isEmpty() ? std::fopen("/dev/null", "r") : fmemopen(in.data(), size_t(in.size()), "r");
    // Kept apart from the output: what goes to the error stream is not part of the returned
    // transcript.
    FILE *error = std::fopen("/dev/null", "w");
    PackageInstallOptions options;
    options.fileName = fixture.archive;
    options.packageName = QStringLiteral("demo");
    options.console = true;
    options.input = inputFile;
    options.output = output;
    options.error = error;
    const bool installed = fixture.system.install(options);
    if (result)
        *result = installed;
    std::fclose(inputFile);
    std::fclose(error);
    std::fclose(output);
    // Read after the fclose above, which writes out the last bytes and settles outBuffer and
    // outSize. The text is copied by its size before the buffer, which belongs to the caller of
    // open_memstream, is released with free.
    const QByteArray text(outBuffer, qsizetype(outSize));
    std::free(outBuffer);
    return text;
}

} // namespace

// A slot with the suffix _data fills the table for the slot of the same name, which runs once for
// each row and reads it with QFETCH. The Fixture is built inside the test function, so a row
// starts with a new packages directory whatever the row before did.
class TestPackageInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileArchivesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("absolute") << "/abs/x";
        // One level down and two up: from sandbox/packages-dir this would end at sandbox/x. A look
        // at the beginning of the name alone would miss it.
        QTest::newRow("climbing") << "a/../../x";
        // The same path with the other separator; backslashes in entry names are read as slashes,
        // as the last row of sizeBudgets shows.
        QTest::newRow("backslashes") << "a\\..\\..\\x";
    }

    // Written by the independent writer, since the IDE's writer would not
    // take such names; nothing changes anywhere below the temporary root.
    void hostileArchivesRefused()
    {
        QFETCH(QString, name);
        Kwq kwq;
        if (!kwq.require())
            return;
        Fixture fixture;
        // fine.txt comes before the refused name. If entries were written as they are reached, it
        // would be on disk by then; the unchanged tree shows that the names are checked first.
        QVERIFY(kwq.write(fixture.archive, describedArchive({kwqEntry("fine.txt", "ok"), kwqEntry(name, "evil")})));
        // Taken after the archive is written, because the archive lies below the root as well.
        const QStringList before = treeFiles(fixture.root.path());
        QVERIFY(!fixture.installFile(fixture.archive));
        QCOMPARE(treeFiles(fixture.root.path()), before);
        // Outside the temporary root, so the tree comparison cannot see it.
        QVERIFY(!QFileInfo::exists("/abs/x"));
        QCOMPARE(fixture.ui.shown.size(), 1);
        QVERIFY2(fixture.ui.shown.first().startsWith("Installation failed: Package installation error: unsafe file name "),
                 qPrintable(fixture.ui.shown.first()));
        QVERIFY(!fixture.system.packageByName("Demo"));
    }

    // A description that arrives with a file list of its own: removal
    // deletes only what the installation wrote.
    void carriedFileListIgnored()
    {
        Fixture fixture;
        // sandbox/packages-dir is two levels below the root, so "../../victim.txt" seen from there
        // is this file.
        const QString victim = fixture.root.filePath("victim.txt");
        QVERIFY(writeFile(victim, "keep me"));
        // description() appends a slash and a bracket to its argument, which would leave a surplus
        // slash in the closing tag. The replacement takes that slash out, and the result is a
        // package element with the file list inside it.
        const QString carried = description("name=\"Demo\" version=\"1.0\"><installed_file file_name=\"../../victim.txt\" "
                                            "crc32=\"0x1\"/></package")
                                    .replace("/></package/>", "/></package>");
        QVERIFY(fixture.install({{"demo_package.xml", carried.toUtf8()}, {"a.txt", "a"}}));
        QVERIFY(!fixture.kept().contains("victim"));
        // Removal goes by the recorded list: a.txt is in it and goes, the victim is not and stays.
        fixture.system.removePackage(QStringLiteral("Demo"));
        QVERIFY(QFileInfo::exists(victim));
        QVERIFY(!QFileInfo::exists(fixture.packages + "/a.txt"));
    }

    void sizeBudgets_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("error");
        // Budgets: 1,000 bytes an entry, 2,000 the package, 300 a text read
        // whole. The description (a text) is the first entry, 36 bytes.
        const QString refused = QStringLiteral("Installation failed: Package installation error: ");
        // 36 + 1000 + 900 = 1936 bytes stays below 2000, and a.bin has exactly the 1000 bytes
        // allowed, so the entry limit is inclusive.
        QTest::newRow("within") << QStringList{"a.bin", "b.bin"} << QList<int>{1000, 900} << QString();
        QTest::newRow("entry too large")
            << QStringList{"a.bin", "big.bin"} << QList<int>{10, 1001}
            << refused + "package entry big.bin is too large: 1001 bytes, at most 1000";
        // No file is over the entry limit, and the three together make exactly 2000. It is the
        // description's 36 bytes, counted too, that take the sum to 2036 at c.bin.
        QTest::newRow("package too large")
            << QStringList{"a.bin", "b.bin", "c.bin"} << QList<int>{1000, 900, 100}
            << refused + "package too large: entry c.bin takes it past 2000 bytes";
        // 301 bytes is far below the entry limit; here the kind of file brings in the smaller text
        // budget. The next row has the same size under a .txt name and passes.
        QTest::newRow("legacy text read whole") << QStringList{"page.htm"} << QList<int>{301}
                                                << refused + "package entry page.htm is too large: 301 bytes, at most 300";
        QTest::newRow("other file of that size streams") << QStringList{"page.txt"} << QList<int>{301} << QString();
        QTest::newRow("backslash name reported as a path")
            << QStringList{"sub\\big.bin"} << QList<int>{1001}
            << refused + "package entry sub/big.bin is too large: 1001 bytes, at most 1000";
    }

    // Checked against the table before anything is written: a refused
    // archive leaves the packages directory as it was and keeps no record.
    void sizeBudgets()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, sizes);
        QFETCH(QString, error);
        Fixture fixture;
        QList<Entry> entries{{"demo_package.xml", description().toUtf8()}};
        // The sums in the rows rest on this size, so a change to the default description shows
        // here first.
        QCOMPARE(entries.first().bytes.size(), 36);
        // The files of a row are filled with different letters, so contents swapped between them
        // would be noticed.
        for (qsizetype i = 0; i < names.size(); ++i)
            entries.append({names.at(i), QByteArray(sizes.at(i), char('a' + i))});
        const QStringList before = treeFiles(fixture.packages);
        const bool installed = fixture.installWithin(entries, 1000, 2000, 300);
        // An empty error text in the row means that the installation is expected to succeed.
        QCOMPARE(installed, error.isEmpty());
        if (!installed) {
            QCOMPARE(fixture.ui.shown, QStringList{error});
            QCOMPARE(treeFiles(fixture.packages), before);
            QVERIFY(!fixture.system.packageByName("Demo"));
            return;
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QByteArray bytes = readFile(fixture.packages + QLatin1Char('/') + names.at(i));
            // The description is entry 0, so file i of the row is entry i + 1.
            QCOMPARE(bytes, entries.at(i + 1).bytes);
            // Hex digits without leading zeros, the form in which the kept list holds the value.
            const QString crc = QStringLiteral("0x") + QString::number(crc32(bytes.constData(), size_t(bytes.size())), 16);
            QVERIFY(fixture.keptFiles().contains(qMakePair(names.at(i), crc)));
        }
    }

    // A link's target is read to check it before any budget applies: one
    // longer than the system reads back is refused unread.
    void longLinkTargetRefused()
    {
        Kwq kwq;
        if (!kwq.require())
            return;
        // In the entry below, mode 0120777 marks a symbolic link and the 4096 bytes of data are
        // its target. Linux limits a path to 4096 bytes including the final NUL, so 4095 is the
        // longest target it can give back and this one is just too long.
        Fixture fixture;
        // Layout 2 keeps the entry's type.
        QVERIFY(kwq.write(fixture.archive, describedArchive({kwqEntry("long.lnk", QByteArray(4096, 'a'), 0120777)}, 2)));
        const QStringList before = treeFiles(fixture.packages);
        QVERIFY(!fixture.installFile(fixture.archive));
        QCOMPARE(fixture.ui.shown,
                 QStringList{"Installation failed: Package installation error: unsafe symbolic link long.lnk"});
        QCOMPARE(treeFiles(fixture.packages), before);
    }

    // A large entry goes to its file in chunks: the peak of the process
    // grows by far less than the entry's 96 MiB.
    void largeEntryStreams()
    {
        Fixture fixture;
        const QString large = fixture.root.filePath("large.bin");
        {
            QFile file(large);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Growing the file sets its size without 96 MiB of data passing through this process.
            // The end of the block closes it before the archive reads it.
            QVERIFY(file.resize(qint64(96) << 20));
        }
        PackageArchive archive;
        archive.addData(description().toUtf8(), QDateTime::fromSecsSinceEpoch(entryTime, Qt::UTC), 0100644,
                        "demo_package.xml");
        archive.addFile(large, "large.bin");
        archive.write(fixture.archive);
        // The peak is a high-water mark, so it is reset after the archive has been written;
        // otherwise memory used by the writer could hide growth during the installation.
        QVERIFY(peakresident::reset());
        const qint64 before = peakresident::kilobytes();
        QVERIFY(fixture.installFile(fixture.archive));
        const qint64 growth = peakresident::kilobytes() - before;
        QCOMPARE(QFileInfo(fixture.packages + "/large.bin").size(), qint64(96) << 20);
        // The bound is 24 MiB in kilobytes, a quarter of the entry. Holding the entry whole in
        // memory would add about 96 MiB and fail.
        QVERIFY2(growth < 24 * 1024, qPrintable(QString::number(growth)));
    }

    void overwriteRules_data()
    {
        QTest::addColumn<qint64>("fileTime"); // 0: no file
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("questions");
        const qint64 newer = entryTime + 100;
        QTest::newRow("missing") << qint64(0) << QList<int>() << true << QByteArray("new") << 0;
        // Equal counts as up to date: the file keeps "old", nothing is asked and the installation
        // succeeds. The entry has to be strictly newer to replace the file, as in the next row,
        // where the file is 100 seconds older and is overwritten without a question too.
        QTest::newRow("equal time kept") << entryTime << QList<int>() << true << QByteArray("old") << 0;
        QTest::newRow("older overwritten") << entryTime - 100 << QList<int>() << true << QByteArray("new") << 0;
        QTest::newRow("newer yes") << newer << QList<int> {PackageUi::Yes} << true << QByteArray("new") << 1;
        QTest::newRow("newer no") << newer << QList<int> {PackageUi::No} << true << QByteArray("old") << 1;
        // Two texts are shown, the question and then the cancellation notice. Closing the box,
        // which is answer 0 in the next row, has the same effect as Cancel.
        QTest::newRow("newer cancel") << newer << QList<int> {PackageUi::Cancel} << false << QByteArray("old") << 2;
        QTest::newRow("newer closed") << newer << QList<int> {0} << false << QByteArray("old") << 2;
    }

    // The recorded CRC is the one of the file as it stands afterwards.
    void overwriteRules()
    {
        QFETCH(qint64, fileTime);
        QFETCH(QList<int>, answers);
        QFETCH(bool, installed);
        QFETCH(QByteArray, content);
        QFETCH(int, questions);
        Fixture fixture;
        const QString target = fixture.packages + "/f.txt";
        if (fileTime) {
            // Content first and time second, because writing sets the time to the present.
            QVERIFY(writeFile(target, "old"));
            QVERIFY(setTime(target, fileTime));
        }
        fixture.ui.messageAnswers = answers;
        QCOMPARE(fixture.install({{"demo_package.xml", description().toUtf8()}, {"f.txt", "new"}}), installed);
        QCOMPARE(readFile(target), content);
        QCOMPARE(fixture.ui.shown.size(), questions);
        if (questions)
            QVERIFY(fixture.ui.shown.first().contains("exists and is dated later than package file"));
        if (questions == 2)
            QCOMPARE(fixture.ui.shown.last(), "Package installation cancelled: The package installation was cancelled.");
        if (installed) {
            // Computed from the expected content on disk, not from the entry: in the row "newer
            // no" the archive holds "new", but the recorded CRC is that of the "old" left in
            // place.
            const QString crc = QString::number(crc32(content.constData(), size_t(content.size())), 16);
            QVERIFY(fixture.keptFiles().contains({"f.txt", "0x" + crc}));
        }
    }

    // The question is rich text: a name from the archive shows as written,
    // never as markup (no link or image of the archive's making).
    // A name from the archive reaches the user's questions as text, never
    // as markup: the overwrite question, and the box of a file that cannot
    // be written (a folder stands at its path).
    void questionsShowTheNameAsText_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("overwrite") << false;
        QTest::newRow("cannot create") << true;
    }

    void questionsShowTheNameAsText()
    {
        QFETCH(bool, blocked);
        Fixture fixture;
        // The slash in the closing tag also separates path parts, so this entry is a file inside a
        // folder, and both parts have characters that need escaping.
        const QString name = QStringLiteral("<a href=\"x\">a&b</a>.txt");
        const QString target = fixture.packages + QLatin1Char('/') + name;
        if (blocked) {
            // Older than the entry: written without a question, and failing.
            QVERIFY(QDir().mkpath(target + "/inside"));
            // Set after mkpath, since making "inside" changes the folder's time. Being 100 seconds
            // older than the entry, the folder raises no overwrite question; the attempt to write
            // follows and fails.
            QVERIFY(setTime(target, entryTime - 100));
        } else {
            QVERIFY(writeFile(target, "old"));
            QVERIFY(setTime(target, entryTime + 100));
        }
        // Either way install returns true: No keeps the file, and a file that cannot be written is
        // reported and, after Ok, passed over.
        fixture.ui.messageAnswers = {blocked ? PackageUi::Ok : PackageUi::No};
        QVERIFY(fixture.install({{"demo_package.xml", description().toUtf8()}, {name, "new"}}));
        QCOMPARE(fixture.ui.shown.size(), 1);
        const QString escaped = fixture.packages.toHtmlEscaped() + "/&lt;a href=&quot;x&quot;&gt;a&amp;b&lt;/a&gt;.txt";
        const QString shown = blocked ? QString("Cannot create " + escaped + " for writing.")
                                      : QString("<i>" + escaped + "</i>");
        QVERIFY2(fixture.ui.shown.first().contains(shown),
                 qPrintable(fixture.ui.shown.first()));
        // The ui records a box as its title, a colon and its text, so the text starts after the
        // first colon and space.
        const QString text = fixture.ui.shown.first().mid(fixture.ui.shown.first().indexOf(": ") + 2);
        // Written as rich text, so that the box shows the escapes as the
        // characters they stand for.
        QVERIFY2(text.startsWith("<p>"), qPrintable(text));
    }

    void answersForAll_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("yes to all") << int(PackageUi::YesToAll) << QByteArray("new");
        QTest::newRow("no to all") << int(PackageUi::NoToAll) << QByteArray("old");
    }

    void answersForAll()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        Fixture fixture;
        // The three files are newer than their entries; without a remembered answer there would be
        // three questions, while a single answer is supplied below.
        for (const char *name : {"/a.txt", "/b.txt", "/c.txt"}) {
            QVERIFY(writeFile(fixture.packages + name, "old"));
            QVERIFY(setTime(fixture.packages + name, entryTime + 50));
        }
        fixture.ui.messageAnswers = {answer};
        QVERIFY(fixture.install({{"demo_package.xml", description().toUtf8()}, {"a.txt", "new"}, {"b.txt", "new"},
                                 {"c.txt", "new"}}));
        QCOMPARE(fixture.ui.shown.size(), 1);
        for (const char *name : {"/a.txt", "/b.txt", "/c.txt"})
            QCOMPARE(readFile(fixture.packages + name), content);
    }

    void keptDescription_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << "name=\"Demo\" version=\"1.0\"" << "Demo";
        // Without a name attribute the record is called "demo", which Fixture::install passes by
        // default. The small first letter tells this source from the "Demo" of the other row.
        QTest::newRow("nameless takes the caller's") << "version=\"1.0\"" << "demo";
    }

    // Never extracted, kept in the packages folder, listing itself as 0x0.
    void keptDescription()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, name);
        Fixture fixture;
        QSignalSpy installed(&fixture.system, &PackageSystem::packageInstalled);
        // The description lies in a subfolder of the archive. It is recognised there, but the
        // subfolder is dropped from the path under which it is kept.
        QVERIFY(fixture.install({{"sub/demo_package.xml", description(attributes).toUtf8()}, {"x.h", "x"}}));
        QVERIFY(!QFileInfo::exists(fixture.packages + "/sub/demo_package.xml"));
        const QString kept = fixture.kept();
        // The description cannot hold a real checksum of itself, because the list is part of the
        // file and writing the value would change what it covers; hence the fixed "0x0". The CRC
        // of x.h is the real one.
        QCOMPARE(fixture.keptFiles(), (QList<QPair<QString, QString>> {{"packages/demo_package.xml", "0x0"},
                                                                        {"x.h", "0x" + QString::number(crc32("x", 1), 16)}}));
        QVERIFY(kept.contains("name=\"" + name + "\""));
        QCOMPARE(installed.size(), 1);
        PackageSystemPackageInfo *record = fixture.system.packageByName(name);
        QVERIFY(record && record->installed);
        QCOMPARE(record->installedFiles.keys(), (QStringList {"packages/demo_package.xml", "x.h"}));
    }

    void installationDirectory_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("answer"); // the directory chosen, relative to the root
        QTest::addColumn<QString>("installed"); // where x.h lands, relative; empty: refused
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("macros"); // the global macros stored
        QTest::newRow("inside without prompt") << "installation_directory=\"$(PackagesDir)/sub\"" << "" << "sandbox/packages-dir/sub"
                                               << "" << "";
        // A directory outside the packages directory needs a prompt; without one the installation
        // is refused, and the message gives the directory.
        QTest::newRow("outside without prompt")
            << "installation_directory=\"/tmp/elsewhere\"" << "" << ""
            << "Installation failed: Package installation error: installation directory outside the packages directory: "
               "/tmp/elsewhere" << "";
        // The user's choice takes the place of the directory in the description and may lie
        // outside the packages directory: "chosen" is beside the sandbox. The choice is also
        // stored as a global macro. The test replaces the "@" with the root, whose path is not
        // known while the rows are built.
        QTest::newRow("prompt answered") << "installation_directory=\"/tmp/elsewhere\" installation_directory_prompt=\"Where?\" "
                                            "installation_directory_global_macro_name=\"KitDir\""
                                         << "chosen" << "chosen" << "directory: Where?" << "KitDir=@/chosen";
        // With no answer set the prompt counts as cancelled. Both texts, the prompt and the
        // notice, are joined with a bar to fit one column.
        QTest::newRow("prompt cancelled") << "installation_directory=\"/tmp/elsewhere\" installation_directory_prompt=\"Where?\""
                                          << "" << "" << "directory: Where?|Installation cancelled: Package installation cancelled."
                                          << "";
        // The name of a system macro is not stored as a global macro, so a package cannot redirect
        // PackagesDir; the test checks its expansion after the installation in each row.
        QTest::newRow("system macro kept") << "installation_directory=\"$(PackagesDir)/sub\" "
                                              "installation_directory_global_macro_name=\"PackagesDir\""
                                           << "" << "sandbox/packages-dir/sub" << "" << "";
    }

    void installationDirectory()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, answer);
        QFETCH(QString, installed);
        QFETCH(QString, shown);
        QFETCH(QString, macros);
        Fixture fixture;
        if (!answer.isEmpty())
            fixture.ui.directoryAnswer = fixture.root.filePath(answer);
        const bool result = fixture.install(
            {{"demo_package.xml", description("name=\"Demo\" version=\"1\" " + attributes).toUtf8()}, {"x.h", "x"}});
        // An empty "installed" column means that a refusal or a cancel is expected.
        QCOMPARE(result, !installed.isEmpty());
        if (result)
            QVERIFY(QFileInfo::exists(fixture.root.filePath(installed + "/x.h")));
        QCOMPARE(fixture.ui.shown.join('|'), shown);
        QCOMPARE(fixture.ui.settings.value("Environment/Macros/Global Macros").toStringList().join(','),
                 QString(macros).replace("@", fixture.root.path()));
        QCOMPARE(fixture.macros.expandMacros("$(PackagesDir)"), fixture.packages);
        QVERIFY(!QFileInfo::exists("/tmp/elsewhere"));
        // The description is kept below the packages directory even when the files went to a
        // directory chosen elsewhere.
        if (result)
            QVERIFY(QFileInfo::exists(fixture.packages + "/packages/demo_package.xml"));
    }

    // Without a packages directory nothing is written (the targets would
    // start at the root).
    void noPackagesDirectoryRefused()
    {
        // No Fixture here, because its constructor sets a packages directory.
        QTemporaryDir root;
        MacroTable macros;
        PackageSystem system(nullptr, macros);
        ScriptedPackageUi ui;
        system.setUi(&ui);
        const QString archive = root.filePath("demo.kwq");
        // With an empty packages directory in front, x.h would be aimed at /nowhere-kit/x.h; the
        // last check looks for that folder.
        writeArchive(archive, {{"demo_package.xml", description().toUtf8()}, {"nowhere-kit/x.h", "x"}});
        PackageInstallOptions options;
        options.fileName = archive;
        QVERIFY(!system.install(options));
        QCOMPARE(ui.shown, QStringList {"Installation failed: Package installation error: no packages directory is set"});
        QVERIFY(!QFileInfo::exists("/nowhere-kit"));
    }

    // A progress receiver that starts another installation is refused.
    void nestedInstallationRefused()
    {
        Fixture fixture;
        // Cleared before the inner call, so later progress signals do not start another attempt.
        bool nested = true;
        connect(&fixture.system, &PackageSystem::progress, this, [&] {
            if (nested) {
                nested = false;
                QVERIFY(!fixture.installFile(fixture.archive));
            }
        });
        // The refusal of the inner call must not disturb the installation already running, which
        // completes.
        QVERIFY(fixture.install({{"demo_package.xml", description().toUtf8()}, {"x.h", "x"}}));
        // Shows that a progress signal came at all; without one the nested call would not have
        // been tried and the test would prove nothing.
        QVERIFY(!nested);
        QCOMPARE(fixture.ui.shown,
                 QStringList {"Installation failed: Package installation error: another package installation is running"});
    }

    void archiveWithoutDescriptionRefused()
    {
        Fixture fixture;
        // The archive itself is readable, but it has no description. The refusal comes before x.h
        // is written.
        QVERIFY(!fixture.install({{"x.h", "x"}}));
        QCOMPARE(fixture.ui.shown,
                 QStringList {"Installation failed: Package installation error: the archive holds no package description"});
        QVERIFY(!QFileInfo::exists(fixture.packages + "/x.h"));
    }

    void requirements_data()
    {
        QTest::addColumn<QString>("versions");
        QTest::addColumn<QByteArray>("console");
        // The closing lines shared by the incompatible rows. An empty text in the other rows means
        // that nothing is printed.
        const QByteArray advice = "We recommend that you terminate the installation as it is unlikely that the\n"
                                  "package will function correctly.\nContinue [Y/n]?\n";
        // The rows close in on the running release: a range starting at 5.4 and one ending at 5.2
        // are both refused, while 5.3 alone is accepted. A range with nothing before it, as in the
        // last row, is accepted as well.
        QTest::newRow("5.4 or later") << "8:5.4-"
                                      << "The package you are installing is incompatible with this release of Tessary -\n"
                                         "version 5.4 or later is required.\n" + advice;
        QTest::newRow("5.2 or earlier") << "8:-5.2"
                                        << "The package you are installing is incompatible with this release of Tessary -\n"
                                           "version 5.2 or earlier is required.\n" + advice;
        QTest::newRow("5.3 only") << "8:5.3" << QByteArray();
        QTest::newRow("other product") << "9"
                                       << "The package you are installing is incompatible with this release of Tessary.\n"
                                          + advice;
        QTest::newRow("bare range") << "5.0-" << QByteArray();
    }

    // In console mode with the answer "n": refused when incompatible.
    void requirements()
    {
        QFETCH(QString, versions);
        QFETCH(QByteArray, console);
        Fixture fixture;
        writeArchive(fixture.archive,
                     {{"demo_package.xml", description("name=\"Demo\" version=\"1.0\" lumora_versions=\"" + versions + "\"").toUtf8()},
                      {"x.h", "x"}});
        bool result = false;
        // The "n" answers the Continue question. A compatible package asks nothing, so the same
        // input has no effect there.
        QCOMPARE(consoleRun(fixture, "n", &result), console);
        // The empty transcript doubles as the expectation that the package is installed and x.h
        // written.
        QCOMPARE(result, console.isEmpty());
        QCOMPARE(QFileInfo::exists(fixture.packages + "/x.h"), console.isEmpty());
    }

    void legacyRewrite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QByteArray>("result");
        // The rule behind the rows: a reference moves to PackagesDir unless the file it names
        // exists below StudioDir, in which case the text stays as it is.
        QTest::newRow("missing file") << QByteArray("<f name=\"$(StudioDir)/include/foo.h\"/>") << false
                                      << QByteArray("<f name=\"$(PackagesDir)/include/foo.h\"/>");
        QTest::newRow("existing file") << QByteArray("<f name=\"$(StudioDir)/include/foo.h\"/>") << true
                                       << QByteArray("<f name=\"$(StudioDir)/include/foo.h\"/>");
        // The stop after foo.h belongs to the sentence. Were it taken into the file name, no such
        // file would exist and the reference would be rewritten.
        QTest::newRow("full stop") << QByteArray("see $(StudioDir)/include/foo.h. now") << true
                                   << QByteArray("see $(StudioDir)/include/foo.h. now");
        QTest::newRow("full stop missing") << QByteArray("see $(StudioDir)/include/foo.h. now") << false
                                           << QByteArray("see $(PackagesDir)/include/foo.h. now");
        // The lengths are given because a QByteArray made from the literal alone would end at the
        // NUL. They differ by two, as PackagesDir is two letters longer than StudioDir.
        QTest::newRow("NUL kept") << QByteArray("\"$(StudioDir)/a.h\"\0tail", 22) << false
                                  << QByteArray("\"$(PackagesDir)/a.h\"\0tail", 24);
    }

    void legacyRewrite()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, existing);
        QFETCH(QByteArray, result);
        QTemporaryDir root;
        MacroTable macros;
        // Makes the check for existing files look into the temporary folder. PackagesDir is not
        // defined here and need not be: the rewrite puts in the macro's name, not its value.
        macros.setSystemMacro("StudioDir", root.path());
        if (existing)
            QVERIFY(writeFile(root.filePath("include/foo.h"), "x"));
        // The function changes its argument in place, so the row's text is kept aside for
        // comparison. The return value has to tell whether anything was changed.
        QByteArray bytes = text;
        QCOMPARE(rewriteLegacyReferences(bytes, macros), text != result);
        QCOMPARE(bytes, result);
    }

    // Only the package's files go, with the folders they leave empty; a
    // record only the description knew leaves the table.
    void removal()
    {
        Fixture fixture;
        // Present before the installation and not in the package's list, so removal must leave it
        // and with it the folder lib, while lib/deep and top go.
        QVERIFY(writeFile(fixture.packages + "/lib/other.txt", "other"));
        QVERIFY(fixture.install({{"demo_package.xml", description().toUtf8()}, {"lib/deep/a/x.h", "x"},
                                 {"lib/y.h", "y"}, {"top/z.h", "z"}}));
        QSignalSpy removed(&fixture.system, &PackageSystem::packageRemoved);
        fixture.system.removePackage(QStringLiteral("Demo"));
        QCOMPARE(removed.size(), 1);
        // The packages subfolder is gone too, as the kept description was the one file in it. The
        // targets come from the switch in the fixture, not from the package.
        QCOMPARE(treeFiles(fixture.packages), (QStringList {"lib", "lib/other.txt", "targets", "targets/frequencies.xml"}));
        QVERIFY(!fixture.system.packageByName("Demo"));
    }

    // Replacing an installed package: a refused or failed attempt leaves
    // it as it was; a complete one deletes what only the old one had.
    void replacingAnInstallation_data()
    {
        QTest::addColumn<QString>("versions");
        QTest::addColumn<bool>("replaced");
        // "9" is the requirement that the test of the requirements shows to be incompatible, and
        // Cancel answers its question. The empty text of the next row sets no requirement.
        QTest::newRow("refused") << "9" << false;
        QTest::newRow("completed") << "" << true;
    }

    void replacingAnInstallation()
    {
        QFETCH(QString, versions);
        QFETCH(bool, replaced);
        Fixture fixture;
        QVERIFY(fixture.install({{"demo_package.xml", description("name=\"Demo\" version=\"1.0\"").toUtf8()},
                                 {"a.h", "a1"}, {"old/b.h", "b1"}}));
        // The new a.h is ten seconds newer than the installed one, which has entryTime; with an
        // equal time the rule for existing files would keep "a1". old/b.h is left out, so it
        // belongs to version 1.0 alone.
        writeArchive(fixture.archive, {{"demo_package.xml",
                                        description("name=\"Demo\" version=\"2.0\" lumora_versions=\"" + versions + "\"").toUtf8()},
                                       {"a.h", "a2", entryTime + 10}});
        PackageInstallOptions options;
        options.fileName = fixture.archive;
        options.removeInstalled = true;
        fixture.ui.messageAnswers = {PackageUi::Cancel};
        QCOMPARE(fixture.system.install(options), replaced);
        QCOMPARE(readFile(fixture.packages + "/a.h"), replaced ? QByteArray("a2") : QByteArray("a1"));
        // The old file may go once the new installation is complete. Deleting it before the
        // requirement check would lose it in the refused case.
        QCOMPARE(QFileInfo::exists(fixture.packages + "/old/b.h"), !replaced);
        QCOMPARE(QFileInfo::exists(fixture.packages + "/old"), !replaced);
        PackageSystemPackageInfo *record = fixture.system.packageByName("Demo");
        QVERIFY(record && record->installed);
        // The major version tells which of the two descriptions the record comes from.
        QCOMPARE(record->installed->version.major(), replaced ? 2 : 1);
        const QStringList files = replaced ? QStringList {"a.h", "packages/demo_package.xml"}
                                           : QStringList {"a.h", "old/b.h", "packages/demo_package.xml"};
        QCOMPARE(record->installedFiles.keys(), files);
        QCOMPARE(fixture.kept().contains("version=\"2.0\""), replaced);
    }

    // The entry times are UTC seconds: another zone finds them equal.
    void reinstallInOtherTimeZones()
    {
        Fixture fixture;
        const QList<Entry> entries {{"demo_package.xml", description().toUtf8()}, {"a/x.h", "x"}};
        QVERIFY(fixture.install(entries));
        // The inode number identifies the file on disk, so a file put in its place under the same
        // name would be noticed.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(fixture.packages + "/a/x.h").constData(), &before), 0);
        // A null value means that the variable was not set; it is then unset again at the end
        // instead of being set to nothing.
        const QByteArray zone = qgetenv("TZ");
        for (const char *name : {"UTC", "America/New_York", "Asia/Tokyo"}) {
            qputenv("TZ", name);
            // Makes the C library read TZ again, so that its conversions use the new zone.
            tzset();
            QVERIFY(fixture.install(entries));
            struct stat after {};
            QCOMPARE(::stat(QFile::encodeName(fixture.packages + "/a/x.h").constData(), &after), 0);
            // The same inode and an unchanged time show that the file stayed in place. If entry
            // times were taken as local, they would be hours off in New York and Tokyo, and the
            // file would look older or newer than its entry.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(qint64(after.st_mtime), entryTime);
        }
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
        QVERIFY(fixture.ui.shown.isEmpty());
    }

    void consoleTranscripts_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("questions");
        // The "n" keeps a.txt. The question about b.txt then meets the end of the input, which
        // cancels, so the result is false after two questions.
        QTest::newRow("n") << QByteArray("n") << false << QByteArray("old") << QByteArray("old") << 2;
        QTest::newRow("A") << QByteArray("A") << true << QByteArray("new") << QByteArray("new") << 1;
        QTest::newRow("N") << QByteArray("N") << true << QByteArray("old") << QByteArray("old") << 1;
        QTest::newRow("C") << QByteArray("C") << false << QByteArray("old") << QByteArray("old") << 1;
        // Y replaces a.txt. The line end is then read as an answer to the question about b.txt,
        // matches none of the letters and makes the question appear again; n keeps the file. That
        // is 1 + 2 = 3 questions.
        QTest::newRow("Y then line end then n") << QByteArray("Y\nn") << true << QByteArray("new") << QByteArray("old") << 3;
        // Case matters: a small y is not an answer, so the question about a.txt is repeated, and
        // the end of the input then cancels.
        QTest::newRow("y asks again") << QByteArray("y") << false << QByteArray("old") << QByteArray("old") << 2;
        QTest::newRow("end of input") << QByteArray() << false << QByteArray("old") << QByteArray("old") << 1;
    }

    // Two newer files: each question printed as it is asked, the end of
    // the input cancelling.
    void consoleTranscripts()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, result);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, questions);
        Fixture fixture;
        for (const char *name : {"/a.txt", "/b.txt"}) {
            QVERIFY(writeFile(fixture.packages + name, "old"));
            QVERIFY(setTime(fixture.packages + name, entryTime + 50));
        }
        writeArchive(fixture.archive, {{"demo_package.xml", description().toUtf8()}, {"a.txt", "new"}, {"b.txt", "new"}});
        bool installed = false;
        const QByteArray output = consoleRun(fixture, input, &installed);
        const QByteArray question = "Do you want to overwrite this file? [Y]es [n]o [A]ll [N]one [C]ancel\n";
        const QByteArray dated = " exists and is dated later than package file.\n";
        QByteArray expected = "The file '" + (fixture.packages + "/a.txt").toUtf8() + "'" + dated + question;
        if (input == "n" || input == "y")
            expected += "The file '" + (fixture.packages + "/b.txt").toUtf8() + "'" + dated + question;
        // A repeated question prints the prompt line alone, without the line that names the file.
        if (input == "Y\nn")
            expected += "The file '" + (fixture.packages + "/b.txt").toUtf8() + "'" + dated + question + question;
        // Assigned and not appended: this replaces the text with b.txt built above, since the row
        // does not get beyond a.txt.
        if (input == "y")
            expected = "The file '" + (fixture.packages + "/a.txt").toUtf8() + "'" + dated + question + question;
        QCOMPARE(output.count(question), questions);
        QCOMPARE(output, expected);
        QCOMPARE(installed, result);
        QCOMPARE(readFile(fixture.packages + "/a.txt"), a);
        QCOMPARE(readFile(fixture.packages + "/b.txt"), b);
    }

    // The kept CRCs against a reference CRC-32/BZIP2 in python3.
    void recordedCrcsMatchPython()
    {
        Kwq kwq;
        if (!kwq.require())
            return;
        Fixture fixture;
        QByteArray big;
        // 70000 bytes, more than 64 KiB. The i / 13 term shifts the pattern as it goes, so it does
        // not simply repeat after 256 bytes, and a block lost or out of place would change the
        // CRC.
        for (int i = 0; i < 70000; ++i)
            big.append(char(i * 7 + i / 13));
        QVERIFY(fixture.install({{"demo_package.xml", description().toUtf8()}, {"one.bin", "123456789"},
                                 {"two/big.bin", big}, {"empty", QByteArray()}}));
        // Works bit by bit without a table, independently of the crc32 used elsewhere in these
        // tests. For an empty file the two inversions cancel out and "0" is printed, so its line
        // is not dropped as empty when the output is split.
        const char *reference = "import sys\n"
                                "def crc(data):\n"
                                "    c = 0xFFFFFFFF\n"
                                "    for b in data:\n"
                                "        c ^= b << 24\n"
                                "        for _ in range(8):\n"
                                "            c = ((c << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if c & 0x80000000 else (c << 1) & 0xFFFFFFFF\n"
                                "    return c ^ 0xFFFFFFFF\n"
                                "for p in sys.argv[1:]:\n"
                                "    print('%x' % crc(open(p, 'rb').read()))\n";
        const QStringList names {"empty", "one.bin", "two/big.bin"};
        QStringList arguments {"-c", reference};
        // The order of the arguments is the order of the printed lines, so crcs.at(i) belongs to
        // names.at(i).
        for (const QString &name : names)
            arguments.append(fixture.packages + "/" + name);
        const QStringList crcs = QString::fromLatin1(run(kwq.python(), arguments)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(crcs.size(), names.size());
        // The published check value of CRC-32/BZIP2 for "123456789". It tests the reference itself
        // before the reference is used to judge the recorded values.
        QCOMPARE(crcs.at(1), QStringLiteral("fc891918"));
        // The kept list goes by file name and not by archive order: the archive has the
        // description first and "empty" last, while here "empty" leads and the description is
        // third.
        QList<QPair<QString, QString>> expected {{names.at(0), "0x" + crcs.at(0)}, {names.at(1), "0x" + crcs.at(1)},
                                                 {"packages/demo_package.xml", "0x0"}, {names.at(2), "0x" + crcs.at(2)}};
        QCOMPARE(fixture.keptFiles(), expected);
    }
};

// The tests need no GUI application, as the scripted ui gives the answers.
QTEST_GUILESS_MAIN(TestPackageInstall)
#include "tst_packageinstall.moc"
