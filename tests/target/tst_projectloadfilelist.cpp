// The load files of a project: the main file from the project's properties or
// its build output, the additional files with their types and addresses, the
// error texts, and files opened by name.

#include "support/hexception.h"
#include "support/path.h"
#include "target/loadfilefactory.h"
#include "target/projectloadfilelist.h"
#include "tests/standard/standardtree.h"
#include "tests/target/loadfiletestutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers addresses as a test sets them and counts the questions.
class TestHost : public ProjectLoadFileListHelperFunctions
{
public:
    // The flag and the value are independent: loadAddress writes load into the caller's variable
    // even when it answers false, so code that ignored the answer would show up with an address
    // the test did not expect.
    bool hasLoadAddress = false;
    std::uint64_t load = 0;
    bool hasStartAddress = false;
    std::uint64_t start = 0;
    // Lets loadFiles check that the host is asked once per call, however many files are named.
    int loadQuestions = 0;

    bool loadAddress(std::uint64_t &address) override
    {
        ++loadQuestions;
        address = load;
        return hasLoadAddress;
    }
    bool startAddress(std::uint64_t &address) override
    {
        address = start;
        return hasStartAddress;
    }
};

// Knows ".elf" names but opens no such file, as a factory whose reader is missing.
class ElfNamingFactory : public LoadFileFactory
{
public:
    // The suffix test is case-sensitive and comes before the base class is asked. Opening is not
    // overridden here, so "elf" is a format with a name but no reader, which the rows about files
    // that cannot be opened rely on.
    const char *formatForFile(const QString &path) const override
    {
        return path.endsWith(QLatin1String(".elf")) ? "elf" : LoadFileFactory::formatForFile(path);
    }
};

const QString common = QStringLiteral("Common");

// The member order carries the lifetimes: files is given pointers to host, factory and
// tree.system, so these are declared before it and destroyed after it. dir comes first and is
// therefore removed last, after the load files in it have been closed.
struct Fixture
{
    QTemporaryDir dir;
    StandardTree tree;
    TestHost host;
    ElfNamingFactory factory;
    ProjectLoadFileList files{&host, &factory, &tree.system};
    LoadFileList list;
    ProjectElement *project = nullptr;

    Fixture()
    {
        // Puts the solution into the temporary directory. Additional files named without a
        // directory, such as "data.bin", are then expected under App/ there.
        tree.solution->setResolvedPath(dir.filePath(QStringLiteral("s.kwp")));
        project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        QDir(dir.path()).mkpath(QStringLiteral("App"));
        // Intel HEX with its own addresses: the type 04 record sets the upper half to 0x0800, so
        // the data byte 41 lies at 0x8000000, and the type 05 record gives the entry point
        // 0x8000001. This is the "8000000:41|8000001" of the expected rows.
        write(QStringLiteral("App/main.hex"), ":020000040800F2\n:0100000041BE\n:0400000508000001EE\n:00000001FF\n");
        // One S1 record with the bytes 41 42 at address 0 and no termination record, so the file
        // has no entry point and is described with "-".
        write(QStringLiteral("App/main.s19"), "S1050000414277\n");
        write(QStringLiteral("App/data.bin"), "BIN");
        // One byte, 42, at 0x10, again without an entry point.
        write(QStringLiteral("App/b.hex"), ":0100100042AD\n:00000001FF\n");
        write(QStringLiteral("App/more.bin"), "MORE");
        write(QStringLiteral("App/records.dat"), "S104020000F9\n"); // no known extension
        write(QStringLiteral("App/noext"), "x");
        // The content is no ELF file and need not be one, because the factory has no reader for
        // the format.
        write(QStringLiteral("App/program.elf"), "x");
    }
    // Closes whatever a test left in the list while files and the factory still exist. A test that
    // adds an entry by hand has to take it out first, as noLoadFile does.
    ~Fixture() { files.closeLoadFiles(list); }

    QString path(const QString &name) const { return dir.filePath(name); }
    // QVERIFY returns from the enclosing function when it fails, so it needs a function returning
    // void; this helper provides one for the constructor.
    void write(const QString &name, const QByteArray &bytes) const { QVERIFY(writeTestFile(path(name), bytes)); }
    void set(const QString &key, const QString &value) { tree.set(project, key, value); }

    // "name|address:bytes,..|entry" for each entry of the list, names relative to the directory.
    QStringList describe()
    {
        // main.hex becomes "App/main.hex|8000000:41|8000001", with addresses and bytes in
        // hexadecimal. The entry's file is dereferenced, so a list holding an entry without a file
        // must not be described.
        QStringList rows;
        for (const LoadFileListEntry &entry : list) {
            QString name = QString::fromUtf8(entry.name);
            name.replace(dir.path() + QLatin1Char('/'), QString());
            rows << name + QLatin1Char('|') + describeSections(*entry.file).join(QLatin1Char(',')) + QLatin1Char('|')
                        + (entry.file->hasEntryPoint() ? QString::number(entry.file->entryPoint(), 16)
                                                       : QStringLiteral("-"))
                        + (entry.flag ? QString() : QStringLiteral("|unflagged"));
        }
        return rows;
    }

    // Returns the text of an HException, or an empty string when the action went through. The
    // random directory name is cut out so that the rows can hold fixed texts. Other exceptions are
    // passed on and fail the test.
    QString error(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const HException &e) {
            return e.text().replace(dir.path() + QLatin1Char('/'), QString());
        }
        return QString();
    }
};

using Settings = QList<QPair<QString, QString>>;

} // namespace


class TestProjectLoadFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The "@" in a setting stands for the fixture's temporary directory, which does not exist yet
    // when the rows are built; projectLoadFiles replaces it. The expected rows describe the list
    // after the call, also when the call ends in an error.
    void projectLoadFiles_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("hostAddress"); // the host answers 0x20000000
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");

        QTest::newRow("main file named by the project")
            << Settings{{"external_build_file_name", "@/App/main.hex"}} << false
            << QStringList{"App/main.hex|8000000:41|8000001"} << "";
        QTest::newRow("main file with macros")
            << Settings{{"external_build_file_name", "@/$(ProjectName)/main.hex"}} << false
            << QStringList{"App/main.hex|8000000:41|8000001"} << "";
        // Without external_build_file_name the build output is taken instead.
        QTest::newRow("main file from the build output")
            << Settings{{"build_output_file_name", "@/App/main.s19"}} << false << QStringList{"App/main.s19|0:4142|-"}
            << "";
        // The extension .dat is not known, so this loads only because the type is given.
        QTest::newRow("explicit main type")
            << Settings{{"external_build_file_name", "@/App/records.dat"}, {"external_load_file_type", "srec"}}
            << false << QStringList{"App/records.dat|200:00|-"} << "";
        // The host answers too, but the project's 0x8000000 wins over the host's 0x20000000.
        // 42494e are the letters "BIN".
        QTest::newRow("binary main at the project's address, with start address")
            << Settings{{"external_build_file_name", "@/App/data.bin"},
                        {"external_load_address", "0x8000000"},
                        {"external_start_address", "0x8000100"}}
            << true << QStringList{"App/data.bin|8000000:42494e|8000100"} << "";
        QTest::newRow("binary main at the host's address")
            << Settings{{"external_build_file_name", "@/App/data.bin"}} << true
            << QStringList{"App/data.bin|20000000:42494e|-"} << "";
        // The file exists and its type is known, yet nothing is added to the list when the address
        // is missing.
        QTest::newRow("binary main without any address")
            << Settings{{"external_build_file_name", "@/App/data.bin"}} << false << QStringList()
            << "No load address specified";
        // The hex file brings the entry point 0x8000001, so the project's 0x10 has no effect. The
        // binary file above has none and takes the project's start address.
        QTest::newRow("start address does not replace an entry point")
            << Settings{{"external_build_file_name", "@/App/main.hex"}, {"external_start_address", "0x10"}} << false
            << QStringList{"App/main.hex|8000000:41|8000001"} << "";
        QTest::newRow("main file missing")
            << Settings{{"external_build_file_name", "@/App/gone.hex"}} << false << QStringList()
            << "gone.hex does not exist.";
        QTest::newRow("main file of no known type")
            << Settings{{"external_build_file_name", "@/App/noext"}} << false << QStringList()
            << "Cannot load unknown load file type noext";
        // The explicit type overrides the .hex extension. The factory has no reader for it, and
        // the text is the same as for an unknown type.
        QTest::newRow("main file of a type the factory cannot open")
            << Settings{{"external_build_file_name", "@/App/main.hex"}, {"external_load_file_type", "elf"}} << false
            << QStringList() << "Cannot load unknown load file type main.hex";
        QTest::newRow("reader errors pass through")
            << Settings{{"external_build_file_name", "@/App/main.s19"}, {"external_load_file_type", "ihex"}}
            << false << QStringList() << "missing record mark in hex file : line 1";
        // The key without a number is file 0, followed by 1, 2 and 3 in that order. Without an
        // address a binary file goes to 0, and "Detect" chooses the type by extension. The main
        // file is appended last, although it is the one returned.
        QTest::newRow("additional files, main last")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file1", "more.bin"},
                        {"debug_additional_load_file_address1", "0x100"},
                        {"debug_additional_load_file2", "b.hex"},
                        {"debug_additional_load_file_type2", "Detect"},
                        {"debug_additional_load_file3", "@/App/records.dat"},
                        {"debug_additional_load_file_type3", "srec"}}
            << false
            << QStringList{"App/data.bin|0:42494e|-", "App/more.bin|100:4d4f5245|-", "App/b.hex|10:42|-",
                           "App/records.dat|200:00|-", "App/main.hex|8000000:41|8000001"}
            << "";
        // Addresses follow the C prefixes: "010" is octal and gives 8, "4096" is decimal and gives
        // 0x1000.
        QTest::newRow("additional file address in octal and decimal")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file_address", "010"},
                        {"debug_additional_load_file1", "more.bin"},
                        {"debug_additional_load_file_address1", "4096"}}
            << false
            << QStringList{"App/data.bin|8:42494e|-", "App/more.bin|1000:4d4f5245|-",
                           "App/main.hex|8000000:41|8000001"}
            << "";
        // Files are added in the order of their numbers, so file 0 is already in the list when
        // file 1 fails, and the main file is not reached.
        QTest::newRow("missing additional file 1 leaves file 0")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file1", "gone.hex"}}
            << false << QStringList{"App/data.bin|0:42494e|-"}
            << "Additional Load File[1] \"App/gone.hex\" does not exist.";
        // File 3 is found although 0 to 2 are not set: a gap in the numbers does not end the
        // search.
        QTest::newRow("additional file of no known type")
            << Settings{{"external_build_file_name", "@/App/main.hex"}, {"debug_additional_load_file3", "noext"}}
            << false << QStringList() << "Cannot load unknown load file type noext";
        // Trailing characters make the whole address invalid; it is not cut down to 0x10.
        QTest::newRow("additional file with a bad address")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file_address", "0x10zz"}}
            << false << QStringList() << "invalid address \"0x10zz\"";
        // 0x100000000 needs 33 bits, so this row fails if the address passes through a 32-bit
        // type.
        QTest::newRow("additional file above 4 GiB")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file_address", "0x100000000"}}
            << false << QStringList{"App/data.bin|100000000:42494e|-", "App/main.hex|8000000:41|8000001"} << "";
        // This is 2 to the power of 64, one more than fits. It must be refused and not wrap round
        // to 0.
        QTest::newRow("additional file address beyond 64 bits")
            << Settings{{"external_build_file_name", "@/App/main.hex"},
                        {"debug_additional_load_file", "data.bin"},
                        {"debug_additional_load_file_address", "0x10000000000000000"}}
            << false << QStringList() << "invalid address \"0x10000000000000000\"";
    }

    void projectLoadFiles()
    {
        // The alias is needed here: the comma in QPair<QString, QString> would split the arguments
        // of the QFETCH macro.
        QFETCH(Settings, settings);
        QFETCH(bool, hostAddress);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        Fixture fixture;
        // The pair is copied into the binding, so replace() changes the copy and leaves the
        // fetched settings alone.
        for (auto [key, value] : settings)
            fixture.set(key, value.replace(QLatin1Char('@'), fixture.dir.path()));
        fixture.host.hasLoadAddress = hostAddress;
        // Set even when the host is to answer false, so that a load address taken without asking
        // the flag would be noticed.
        fixture.host.load = 0x20000000;
        LoadFileInterface *main = nullptr;
        QCOMPARE(fixture.error([&] { main = fixture.files.loadProjectLoadFiles(fixture.project, common, fixture.list); }),
                 error);
        QCOMPARE(fixture.describe(), expected);
        // After an error main is still null and the list may be empty, so back() is used only when
        // the call succeeded.
        if (error.isEmpty())
            QCOMPARE(main, fixture.list.back().file);
    }

    // A staging project has no load file: the result is null and the entry already in the list
    // stays.
    void noLoadFile()
    {
        Fixture fixture;
        ProjectElement *staging = fixture.tree.project(QStringLiteral("Stage"), QStringLiteral("Staging"));
        LoadFileListEntry kept;
        kept.name = "kept";
        fixture.list.push_back(std::move(kept));
        QVERIFY(!fixture.files.loadProjectLoadFiles(staging, common, fixture.list));
        QCOMPARE(fixture.list.size(), std::size_t(1));
        // The entry was made by hand and never opened, so it must be gone before the fixture's
        // destructor closes the files of the list.
        fixture.list.clear();
    }

    void openLoadFileErrors()
    {
        Fixture fixture;
        // The empty path is reported ahead of the type, which is a valid one here.
        QCOMPARE(fixture.error([&] { fixture.files.openLoadFile(Path(), "ihex"); }),
                 QStringLiteral("No executable to load"));
        const Path main(fixture.path(QStringLiteral("App/main.hex")));
        QCOMPARE(fixture.error([&] { fixture.files.openLoadFile(main, ""); }),
                 QStringLiteral("Cannot load unknown load file type main.hex"));
        QCOMPARE(fixture.error([&] { fixture.files.openLoadFile(main, nullptr); }),
                 QStringLiteral("Cannot load unknown load file type main.hex"));
        // Format names are compared with case, so "IHEX" is as unknown as an empty or null name.
        QCOMPARE(fixture.error([&] { fixture.files.openLoadFile(main, "IHEX"); }),
                 QStringLiteral("Cannot load unknown load file type main.hex"));
        QVERIFY(fixture.files.openLoadFile(main, "ihex"));
        QCOMPARE(fixture.files.defaultLoadFileFormat(), QByteArray("Detect"));
    }

    // None of these files is written to the directory; the format comes from the name and the
    // setting alone.
    void loadFileFormat_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Detect") << "Detect" << true << "a.s19" << QByteArray("srec");
        QTest::newRow("empty") << "" << true << "a.lst" << QByteArray("hex");
        QTest::newRow("explicit type wins") << "bin" << true << "a.hex" << QByteArray("bin");
        // The project still has the type "bin", but it is not passed on, so the extension decides.
        QTest::newRow("no project") << "bin" << false << "a.hex" << QByteArray("ihex");
        QTest::newRow("unknown extension") << "Detect" << true << "a.dat" << QByteArray();
    }

    void loadFileFormat()
    {
        QFETCH(QString, type);
        QFETCH(bool, withProject);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        Fixture fixture;
        // The row "empty" leaves the property unset and so tests what happens by default.
        if (!type.isEmpty())
            fixture.set(QStringLiteral("external_load_file_type"), type);
        QCOMPARE(fixture.files.loadFileFormat(Path(name), withProject ? fixture.project : nullptr, common), expected);
    }

    void loadFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("hostAddresses"); // load 0x20000000, start 0x20000004
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("each file detected by itself")
            << QStringList{"App/main.hex", "App/main.s19"} << false
            << QStringList{"App/main.hex|8000000:41|8000001", "App/main.s19|0:4142|-"} << "";
        // Only the file without an entry point gets the host's start address; main.hex keeps
        // 8000001.
        QTest::newRow("start address for files without entry point")
            << QStringList{"App/main.hex", "App/main.s19"} << true
            << QStringList{"App/main.hex|8000000:41|8000001", "App/main.s19|0:4142|20000004"} << "";
        QTest::newRow("binary file at the host's address")
            << QStringList{"App/data.bin", "App/b.hex"} << true
            << QStringList{"App/data.bin|20000000:42494e|20000004", "App/b.hex|10:42|20000004"} << "";
        // The position counts: the row above accepts data.bin as the first file, here it is
        // refused as the second. The file opened before the error stays in the list.
        QTest::newRow("second file without addresses")
            << QStringList{"App/main.hex", "App/data.bin"} << true << QStringList{"App/main.hex|8000000:41|8000001"}
            << "only one load file without address information can be specified";
        QTest::newRow("binary without load address")
            << QStringList{"App/data.bin"} << false << QStringList()
            << "no load address specified (-loadaddress option)";
        QTest::newRow("unknown extension") << QStringList{"App/main.hex", "App/records.dat"} << false
                                           << QStringList{"App/main.hex|8000000:41|8000001"}
                                           << "Cannot determine type of file \"App/records.dat\"";
        // The name yields the format "elf", so detection succeeds and opening fails, with a
        // different text from the row above.
        QTest::newRow("format without reader") << QStringList{"App/program.elf"} << false << QStringList()
                                               << "Cannot load file \"App/program.elf\"";
        QTest::newRow("missing file") << QStringList{"App/gone.hex"} << false << QStringList()
                                      << "cannot open App/gone.hex";
    }

    void loadFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, hostAddresses);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        Fixture fixture;
        fixture.host.hasLoadAddress = fixture.host.hasStartAddress = hostAddresses;
        fixture.host.load = 0x20000000;
        fixture.host.start = 0x20000004;
        QStringList paths;
        for (const QString &name : names)
            paths << fixture.path(name);
        LoadFileInterface *last = nullptr;
        QCOMPARE(fixture.error([&] { last = fixture.files.loadFiles(paths, fixture.list); }), error);
        QCOMPARE(fixture.describe(), expected);
        // One question in every row, also in those that end in an error or need no load address.
        QCOMPARE(fixture.host.loadQuestions, 1);
        if (error.isEmpty())
            QCOMPARE(last, fixture.list.back().file);
    }

    // Adds the additional files alone, without a main file. The last argument ends up as the
    // entry's flag, which describe() shows as "unflagged" when it is false.
    void additionalFilesFlag()
    {
        Fixture fixture;
        fixture.set(QStringLiteral("debug_additional_load_file2"), QStringLiteral("b.hex"));
        fixture.files.addAdditionalLoadFiles(fixture.project, common, fixture.list, false);
        QCOMPARE(fixture.describe(), QStringList{"App/b.hex|10:42|-|unflagged"});
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectLoadFileList)
#include "tst_projectloadfilelist.moc"
