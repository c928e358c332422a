// The shared cache of ELF files, the ELF load-file factory over it and the
// target interfaces' load-file services.

#include "armimagefixture.h"
#include "../objectfile/elfimagebuilder.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfdwarfloadfilefactory.h"
#include "debugger/symbolic/elftargetloadfiles.h"
#include "objectfile/dwarffile.h"
#include "support/hexception.h"
#include "target/binaryloadfile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts destroyed TrackedFile objects. It is global because the count must outlive both the files
// and their cache.
int deletedFiles = 0;

// The cache holds these through ElfDwarfFile pointers; the virtual destructor is what makes the
// count work there.
class TrackedFile : public ElfDwarfFile
{
public:
    using ElfDwarfFile::ElfDwarfFile;
    ~TrackedFile() override { ++deletedFiles; }
};

// A cache whose files count their deletion.
class TrackedFiles : public ElfDwarfFiles
{
public:
    // Counts only files that loaded. When load throws, the line that raises it is not reached and
    // the new object is destroyed on the way out.
    int created = 0;
    std::unique_ptr<ElfDwarfFile> create(const Path &path, bool loadDwarf, std::uint32_t offset, bool ignoreAranges,
                                         bool ignoreFrame, bool useSections, std::uint32_t limit) override
    {
        auto file = std::make_unique<TrackedFile>(path);
        file->load(loadDwarf, offset, ignoreAranges, ignoreFrame, useSections, limit);
        ++created;
        return file;
    }
};

// A small executable: .text (8 bytes at 0x1000) and .data (4 bytes at
// 0x2000, stored at 0x1008).
QByteArray smallImage()
{
    // The stored .data follows directly on the eight bytes of .text, at 0x1008, while it runs at
    // 0x2000. Tests can therefore tell a load address from a run address by its value.
    ElfImageBuilder builder(false, false);
    const int text = builder.addSection({".text", 1, 6, 0x1000, QByteArray::fromHex("0011223344556677")});
    const int data = builder.addSection({".data", 1, 3, 0x2000, QByteArray::fromHex("a1a2a3a4")});
    builder.addProgram({1, 5, 0, 0x1000, 0x1000, 0, 0, 4, text});
    builder.addProgram({1, 6, 0, 0x2000, 0x1008, 0, 0, 4, data});
    // The entry point is inside .text but not at its start, so the section's address cannot be
    // mistaken for it.
    builder.setEntry(0x1004);
    return builder.build();
}

// The members follow the argument order of open, and the tests fill them by position: {false, 4}
// means offset 4. Reordering them would silently change what the tests ask for.
struct OpenParameters
{
    bool loadDwarf = false;
    quint32 offset = 0;
    bool ignoreAranges = false;
    bool ignoreFrame = false;
    bool useSections = false;
    quint32 limit = 0;
};

// The returned file belongs to the cache. Each successful call adds one use, which close gives
// back; uses left over end with the cache.
ElfDwarfFile *openWith(ElfDwarfFiles &files, const QString &path, const OpenParameters &p)
{
    return files.open(Path(path), p.loadDwarf, p.offset, p.ignoreAranges, p.ignoreFrame, p.useSections, p.limit);
}

// The helper's answers, recorded in the order they are asked.
class RecordingHelpers : public ElfDwarfLoadFileFactoryHelpers
{
public:
    // Each method notes its name before answering, so the list shows the order as well as the
    // number of questions.
    QStringList asked;
    std::uint32_t loadOffset() override { asked << "loadOffset"; return 0x100; }
    bool ignoreAranges() override { asked << "ignoreAranges"; return true; }
    bool ignoreFrame() override { asked << "ignoreFrame"; return false; }
    bool loadSections() override { asked << "loadSections"; return true; }
    // The high half is filled on purpose: a file limit of 0x2000 shows that only the low 32 bits
    // were used.
    std::uint64_t loadOffsetLimit() override { asked << "loadOffsetLimit"; return 0x1234567800002000ull; }
};

} // namespace

// Lets Qt Test carry the struct in a data column. The macro has to stand outside any namespace,
// hence its place after the unnamed one.
Q_DECLARE_METATYPE(OpenParameters)

class TestElfDwarfFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_small;

    // Returns an empty string if the file cannot be written, which the caller can check.
    QString writeSmall(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        return armimage::writeFile(path, smallImage()) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_small = writeSmall(QStringLiteral("small.elf"));
        QVERIFY(!m_small.isEmpty());
    }

    // Runs before each test function and each data row, so files deleted when an earlier test's
    // cache went away are not counted in the next.
    void init() { deletedFiles = 0; }

    void sameParametersShareOneFile()
    {
        TrackedFiles files;
        ElfDwarfFile *first = openWith(files, m_small, {});
        // Another spelling of the same path is the same file.
        ElfDwarfFile *second = openWith(files, m_dir.path() + QStringLiteral("/./small.elf"), {});
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(files.created, 1);
        // Two opens made one object with two uses, so two closes are needed before it may be
        // deleted.
        QCOMPARE(files.useCount(first), 2);
        QVERIFY(files.isCurrent(first));
        files.close(first);
        QCOMPARE(files.useCount(first), 1);
        QCOMPARE(deletedFiles, 0);
        files.close(first);
        QCOMPARE(deletedFiles, 1);
        // The object is gone at this point and the pointer serves only as a key. The cache has to
        // answer for it without following it.
        QCOMPARE(files.useCount(first), 0);
        QVERIFY(!files.isCurrent(first));
    }

    void otherParametersOpenAnotherFile_data()
    {
        // Each row changes one parameter from its default, so a failure names the one that was
        // left out of the comparison. loadDwarf has no row because it does not separate files, as
        // dwarfReadByALaterOpen shows.
        QTest::addColumn<OpenParameters>("other");
        QTest::newRow("offset") << OpenParameters{false, 0x10};
        QTest::newRow("limit") << OpenParameters{false, 0, false, false, false, 0x2000};
        QTest::newRow("ignore aranges") << OpenParameters{false, 0, true};
        QTest::newRow("ignore frame") << OpenParameters{false, 0, false, true};
        QTest::newRow("sections") << OpenParameters{false, 0, false, false, true};
    }

    void otherParametersOpenAnotherFile()
    {
        QFETCH(OpenParameters, other);
        TrackedFiles files;
        ElfDwarfFile *plain = openWith(files, m_small, {});
        ElfDwarfFile *different = openWith(files, m_small, other);
        QVERIFY(plain && different);
        QVERIFY(different != plain);
        QCOMPARE(files.useCount(plain), 1);
        QCOMPARE(files.useCount(different), 1);
        // Each parameter set finds its own file again.
        QCOMPARE(openWith(files, m_small, other), different);
        QCOMPARE(openWith(files, m_small, {}), plain);
        // Four opens, two files: the repeated calls only added uses. Nothing is closed here, so
        // the cache deletes both files when it goes out of scope.
        QCOMPARE(files.created, 2);
    }

    // A rewritten file is read afresh; the older copy stays valid for its users.
    void rewrittenFileOpensAFreshCopy()
    {
        const QString path = writeSmall(QStringLiteral("rewritten.elf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The times are set by hand because two writes in quick succession could get the same time
        // stamp, and the rewrite would then not be noticeable by time.
        QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();
        TrackedFiles files;
        ElfDwarfFile *old = openWith(files, path, {});
        QVERIFY(old);
        // Peeks take the run address 0x2000, not the load address 0x1008. The bytes a1 a2 a3 a4
        // read low byte first as 0xa4a3a2a1.
        QCOMPARE(old->peekUint32(0x2000), 0xa4a3a2a1u);

        QByteArray changed = smallImage();
        // The replacement has the same length, so the file size stays the same and cannot give the
        // change away.
        changed.replace(changed.indexOf(QByteArray::fromHex("a1a2a3a4")), 4, QByteArray::fromHex("b1b2b3b4"));
        QVERIFY(armimage::writeFile(path, changed));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // This has to follow the write, which sets a time of its own.
        QVERIFY(file.setFileTime(QDateTime(QDate(2021, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();

        // The cache notices the change before anyone opens the file again.
        QVERIFY(!files.isCurrent(old));
        ElfDwarfFile *fresh = openWith(files, path, {});
        QVERIFY(fresh && fresh != old);
        QVERIFY(files.isCurrent(fresh));
        QCOMPARE(fresh->peekUint32(0x2000), 0xb4b3b2b1u);
        // The old copy still answers with its own bytes although the file on disk has changed, so
        // a user who holds it sees consistent data until closing it.
        QCOMPARE(old->peekUint32(0x2000), 0xa4a3a2a1u);
        QCOMPARE(files.useCount(old), 1);
        // The two copies are counted separately: closing the old one deletes it and leaves the
        // fresh one with its single use.
        files.close(old);
        QCOMPARE(deletedFiles, 1);
        QCOMPARE(files.useCount(fresh), 1);
        files.close(fresh);
        QCOMPARE(deletedFiles, 2);
    }

    // DWARF asked for by a later open is read then, into the same file.
    void dwarfReadByALaterOpen()
    {
        REQUIRE_PROGRAM("arm-none-eabi-as");
        REQUIRE_PROGRAM("arm-none-eabi-ld");
        QString error;
        const QString object = armimage::assemble(m_dir.path(), false, error);
        QVERIFY2(!object.isEmpty(), qPrintable(error));
        const QString path = armimage::link(object, m_dir.filePath("dwarf.elf"), 0x08000000, 0x20000000, false,
                                            false, error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        TrackedFiles files;
        ElfDwarfFile *first = openWith(files, path, {});
        QVERIFY(first && first->dwarfFile());
        // A file opened without DWARF still has a DWARF object, only with no units in it.
        QVERIFY(first->dwarfFile()->units().empty());
        // Only loadDwarf differs from the first open. The first user's pointer stays valid and
        // sees the units as well.
        ElfDwarfFile *second = openWith(files, path, {true});
        QCOMPARE(second, first);
        QVERIFY(!first->dwarfFile()->units().empty());
        QCOMPARE(files.useCount(first), 2);
    }

    void referencesAndUnknownFiles()
    {
        TrackedFiles files;
        ElfDwarfFile *file = openWith(files, m_small, {});
        files.addReference(file);
        QCOMPARE(files.useCount(file), 2);
        // This file has the path of the cached one but was not opened by the cache, so it has to
        // be told apart by object and not by path. It lives on the stack, so the cache must
        // neither count nor delete it.
        ElfDwarfFile outsider{Path(m_small)};
        files.addReference(&outsider);
        files.close(&outsider);
        files.close(nullptr);
        QCOMPARE(files.useCount(&outsider), 0);
        QVERIFY(!files.isCurrent(&outsider));
        QCOMPARE(files.useCount(file), 2);
        // Deletes the file although two uses are still open; pointers handed out earlier must not
        // be followed after this.
        files.clear();
        QCOMPARE(deletedFiles, 1);
        QCOMPARE(files.useCount(file), 0);
    }

    void failedOpenMakesNoEntry()
    {
        TrackedFiles files;
        const QString path = m_dir.filePath(QStringLiteral("text.elf"));
        QVERIFY(armimage::writeFile(path, "not an executable"));
        // One path holds text that is not ELF and the other does not exist. Both have to reach the
        // caller as an exception, not as a null pointer.
        QVERIFY_THROWS_EXCEPTION(HException, openWith(files, path, {}));
        QVERIFY_THROWS_EXCEPTION(HException, openWith(files, m_dir.filePath("missing.elf"), {}));
        QCOMPARE(files.created, 0);
    }

    void destructorDeletesFilesInUse()
    {
        {
            // The inner block ends the cache's life before the count is checked.
            TrackedFiles files;
            openWith(files, m_small, {});
            openWith(files, m_small, {false, 4});
        }
        QCOMPARE(deletedFiles, 2);
    }

    void factoryFormats()
    {
        ElfDwarfFiles files;
        QString patterns = QStringLiteral("*.elf *.exe *.axf");
        ElfDwarfLoadFileFactory factory(nullptr, &files, patterns);
        patterns = QStringLiteral("changed"); // the factory keeps its own copy
        const QList<QByteArray> expected{"elf", "bin", "ihex", "hex", "tihex", "srec"};
        // Checked first, because the loop below indexes formats by the expected size.
        QCOMPARE(int(factory.formats.size()), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(QByteArray(factory.formats[i].name), expected[i]);
        QCOMPARE(QByteArray(factory.formats[0].patterns), QByteArray("*.elf *.exe *.axf"));
        QCOMPARE(QByteArray(factory.formats[0].description), QByteArray("Elf"));
        QCOMPARE(QByteArray(factory.formats[1].description), QByteArray("Binary"));
    }

    void formatForFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        const QByteArray elf = smallImage();
        const QByteArray text("plain bytes, not a program");
        // The content is looked at before the name: a real ELF file is "elf" whatever it is
        // called, while a file with an ELF extension but other content gets no format at all.
        QTest::newRow("ELF named .bin") << "image.bin" << elf << QByteArray("elf");
        QTest::newRow("ELF without extension") << "image" << elf << QByteArray("elf");
        QTest::newRow(".ELF that is not ELF") << "image.ELF" << text << QByteArray();
        QTest::newRow(".elf that is not ELF") << "fake.elf" << text << QByteArray();
        // The magic alone does not make an ELF file, so the extension decides. The literal is
        // split because E is a hex digit and would otherwise become part of the \x7f escape.
        QTest::newRow("four magic bytes only") << "short.bin" << QByteArray("\x7f" "ELF", 4) << QByteArray("bin");
        QTest::newRow("empty .hex") << "empty.hex" << QByteArray() << QByteArray("ihex");
        QTest::newRow(".rom") << "a.rom" << text << QByteArray("bin");
        QTest::newRow(".BIN") << "a.BIN" << text << QByteArray("bin");
        QTest::newRow(".lst") << "a.lst" << text << QByteArray("hex");
        QTest::newRow(".TXT") << "a.TXT" << text << QByteArray("tihex");
        QTest::newRow(".S19") << "a.S19" << text << QByteArray("srec");
        QTest::newRow(".srec") << "a.srec" << text << QByteArray("srec");
        // Extensions match in all lower or all upper case, as the rows above show, but not in a
        // mixture of the two.
        QTest::newRow("mixed case") << "a.Hex" << text << QByteArray();
        // An empty name makes the test below use a path that is never written.
        QTest::newRow("missing file") << "" << QByteArray() << QByteArray();
    }

    void formatForFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        const QString path = name.isEmpty() ? m_dir.filePath(QStringLiteral("absent.bin.none"))
                                            : m_dir.filePath(QStringLiteral("formats/") + name);
        if (!name.isEmpty()) {
            QDir().mkpath(m_dir.filePath(QStringLiteral("formats")));
            QVERIFY(armimage::writeFile(path, bytes));
        }
        ElfDwarfFiles files;
        ElfDwarfLoadFileFactory factory(nullptr, &files, QStringLiteral("*.elf"));
        // A null answer turns into an empty QByteArray, which equals the empty value in the rows
        // that expect no format.
        QCOMPARE(QByteArray(factory.formatForFile(path)), format);
    }

    // Without a helper: offset 0, no limit, the program headers, DWARF read.
    void createAndReleaseWithoutHelper()
    {
        // The cache is declared first so that it is destroyed last. Factory and handles refer to
        // it, and a handle dropped at the end of a test gives its use back to it.
        TrackedFiles files;
        ElfDwarfLoadFileFactory factory(nullptr, &files, QStringLiteral("*.elf"));
        std::unique_ptr<LoadFileInterface> first = factory.open(m_small, "elf");
        std::unique_ptr<LoadFileInterface> second = factory.open(m_small, "elf");
        QVERIFY(first && second);
        ElfDwarfFile *file = ElfDwarfLoadFileFactory::elfFile(first.get());
        QVERIFY(file);
        // The factory returns two separate handles, but both lead to the same cached file.
        QCOMPARE(ElfDwarfLoadFileFactory::elfFile(second.get()), file);
        QCOMPARE(files.useCount(file), 2);
        QCOMPARE(file->offset(), 0u);
        QCOMPARE(file->limit(), 0u);
        QVERIFY(!file->usesSections());
        QCOMPARE(first->entryPoint(), quint64(0x1004));
        QVERIFY(first->hasAddresses());
        QCOMPARE(first->sections().count(), 2);
        QCOMPARE(first->sections().at(0).name(), ".text");
        // This is the load address of .data, not the 0x2000 it runs at.
        QCOMPARE(first->sections().at(1).address(), quint64(0x1008));
        // Equal pointers show that the handle presents the cached file's bytes and has no copy of
        // its own.
        QCOMPARE(first->sections().at(1).data(false), file->sections().at(1).data(false));
        // Closing takes the handle over and gives back one use. The file survives until the second
        // handle is closed as well.
        factory.close(std::move(first));
        QCOMPARE(deletedFiles, 0);
        factory.close(std::move(second));
        QCOMPARE(deletedFiles, 1);
        QCOMPARE(files.created, 1);
    }

    // The helper is asked its five answers in order, the limit's low half used.
    void createWithHelper()
    {
        TrackedFiles files;
        RecordingHelpers helpers;
        ElfDwarfLoadFileFactory factory(&helpers, &files, QStringLiteral("*.elf"));
        std::unique_ptr<LoadFileInterface> loaded = factory.open(m_small, "elf");
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(helpers.asked, (QStringList{"loadOffset", "ignoreAranges", "ignoreFrame", "loadSections",
                                             "loadOffsetLimit"}));
        ElfDwarfFile *file = ElfDwarfLoadFileFactory::elfFile(loaded.get());
        QVERIFY(file);
        QCOMPARE(file->offset(), 0x100u);
        QCOMPARE(file->limit(), 0x2000u);
        QVERIFY(file->usesSections());
        // .text below the limit moves; .data's load address (0x1008) moves too.
        QCOMPARE(loaded->sections().at(0).address(), quint64(0x1100));
        // The limit is compared with the load address: 0x1008 is below 0x2000 and moves by 0x100,
        // while the run address 0x2000 would have stayed.
        QCOMPARE(loaded->sections().at(1).address(), quint64(0x1108));
        QCOMPARE(loaded->loadOffset(), 0x100u);
        QCOMPARE(files.useCount(file), 1);
        // The same parameters find the same file.
        QCOMPARE(ElfDwarfLoadFileFactory::elfFile(factory.open(m_small, "elf").get()), file);
        QCOMPARE(files.useCount(file), 1); // the dropped handle gave its use back
    }

    void binaryFilesBypassTheCache()
    {
        TrackedFiles files;
        ElfDwarfLoadFileFactory factory(nullptr, &files, QStringLiteral("*.elf"));
        std::unique_ptr<LoadFileInterface> binary = factory.open(m_small, "bin");
        QVERIFY(binary);
        // For a handle that is not backed by a cached ELF file the answer is null, so callers have
        // to check it.
        QVERIFY(!ElfDwarfLoadFileFactory::elfFile(binary.get()));
        // An unknown format name gives a null handle and no exception.
        QVERIFY(!factory.open(m_small, "nonsense"));
        factory.close(std::move(binary));
        QCOMPARE(files.created, 0);
        QCOMPARE(deletedFiles, 0);
    }

    // The target interfaces' services: sections, moved, shared; binaries ignored.
    void targetLoadFiles()
    {
        TrackedFiles files;
        ElfTargetLoadFiles services(&files);
        // The numbers are offset and limit. The callers get the cache's file itself and no handle,
        // so each open must be paired with a close.
        LoadFileInterface *first = services.open(m_small, 0x10, 0x2000);
        LoadFileInterface *second = services.open(m_small, 0x10, 0x2000);
        QVERIFY(first);
        QCOMPARE(second, first);
        auto *file = dynamic_cast<ElfDwarfFile *>(first);
        QVERIFY(file && file->usesSections());
        // DWARF is not read on this path; the DWARF object is there but holds no units.
        QVERIFY(file->dwarfFile() && file->dwarfFile()->units().empty());
        QCOMPARE(first->sections().count(), 2);
        QCOMPARE(first->sections().at(0).name(), ".text");
        QCOMPARE(first->sections().at(0).address(), quint64(0x1010));
        QCOMPARE(first->sections().at(1).name(), ".data");
        // 0x1008 + 0x10: again the load address is what is moved, as it lies below the limit.
        QCOMPARE(first->sections().at(1).address(), quint64(0x1018));
        BinaryLoadFile binary(m_small);
        // Neither a file from outside the cache nor a null pointer may change the counts, which
        // the check for two uses confirms.
        services.close(&binary);
        services.close(nullptr);
        QCOMPARE(files.useCount(file), 2);
        services.close(first);
        QCOMPARE(deletedFiles, 0);
        services.close(second);
        QCOMPARE(deletedFiles, 1);
    }
};

QTEST_GUILESS_MAIN(TestElfDwarfFiles)
#include "tst_elfdwarffiles.moc"
