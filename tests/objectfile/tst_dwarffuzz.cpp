// Damaged debugging information: real objects built here have bytes of their
// debugging sections changed at random (with a fixed seed, so every run is
// the same) and are read and searched again; the fuzz corpus of the object
// file readers is replayed through DWARF loading too. Nothing may crash,
// hang or read outside the image.
#include "objectfile/dwarffile.h"
#include "objectfile/dwarffuzz.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"
#include "tests/testrequire.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compiles one small C++ program into five ELF images that differ in DWARF version, target, word
// size and byte order, and keeps their bytes in a map. That map must be filled before the data
// function runs, because it adds a row for each image. Each row first shows that the untouched
// image loads and has entries, then passes copies with a few overwritten bytes to fuzzDwarfImage.
// The replay test hands the same function stored files and shortened images. After such a call
// nothing is compared: returning normally is the pass condition.
const char *const source = R"(namespace outer { namespace inner { struct T { int a; double b; T *next; }; } }
template <typename V> struct Holder { V v; V get() const { return v; } };
enum Kind { One = 1, Two = 2 };
static int hidden = 7;
int shared[3] = {1, 2, 3};
outer::inner::T node;
Holder<long> held{5};
static inline int helper(int x) { return x * hidden; }
int compute(int x, Kind k) { int local = helper(x) + held.get(); return local + k + node.a; }
int main() { return compute(3, Two); }
)";

// xorshift64: a fixed, portable sequence of mutations.
struct Random
{
    // Must not be zero: shifts and XORs of zero give zero, so the sequence would stay there.
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // The remainder keeps the result under the bound, so below(8) gives 0 to 7. A zero bound gives
    // 0 and leaves the state as it was.
    std::uint64_t below(std::uint64_t bound) { return bound ? next() % bound : 0; }
};

// A byte range of the image. debugSections drops empty sections, so offset + below(size) picks a
// byte of the section itself.
struct Span
{
    std::uint64_t offset;
    std::uint64_t size;
};

// Where the debugging sections lie in the file.
QList<Span> debugSections(const QByteArray &image)
{
    QList<Span> spans;
    ElfFile elf;
    try {
        if (!elf.loadImage(image))
            return spans;
    } catch (const HException &) {
        // A refused image and a thrown HException both end in an empty list, which damagedSections
        // reports as a failure.
        return spans;
    }
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection *section = elf.getSection(i);
        // The prefix also keeps relocation sections such as .rel.debug_info out, so these stay
        // undamaged in the ARM objects.
        if (section->getName().startsWith(QLatin1String(".debug_")) && section->sh_size > 0)
            spans.append({section->sh_offset, section->sh_size});
    }
    return spans;
}

} // namespace

class TestDwarfFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void damagedSections_data();
    void damagedSections();
    void corpusReplay();

private:
    QTemporaryDir m_dir;
    // Build name to whole file contents. QMap sorts its keys, so the rows come in the same order
    // on every run.
    QMap<QString, QByteArray> m_images;
};

void TestDwarfFuzz::initTestCase()
{
    static constexpr testrequire::Program tools[] = {{"clang-14", "clang-14"}, {"ld.lld", "lld"}};
    if (!testrequire::requirePrograms(tools))
        return;
    const QString clang = QStandardPaths::findExecutable("clang-14");
    QFile file(m_dir.filePath("f.cpp"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) > 0);
    file.close();
    // Without the standard libraries there is no startup code, so main becomes the entry point and
    // unresolved symbols are tolerated.
    const QStringList link{"-nostdlib", "-fuse-ld=lld", "-Wl,-e,main", "-Wl,--unresolved-symbols=ignore-all"};
    // The option sets vary the sections present: type units, public names and address ranges. The
    // ARM builds stop at the object file and so need no link options.
    const QList<std::pair<QString, QStringList>> builds{
        {"x64-dwarf5", QStringList{"--target=x86_64-linux-gnu", "-gdwarf-5", "-O1", "-fdebug-types-section"} + link},
        {"x64-dwarf5-names", QStringList{"--target=x86_64-linux-gnu", "-gdwarf-5", "-O2", "-gpubnames"} + link},
        {"x64-dwarf4", QStringList{"--target=x86_64-linux-gnu", "-gdwarf-4", "-O0", "-gpubnames",
                                   "-fdebug-types-section", "-gdwarf-aranges"} + link},
        {"arm-dwarf2", QStringList{"--target=arm-none-eabi", "-gdwarf-2", "-O0", "-c"}},
        {"armeb-dwarf5", QStringList{"--target=armeb-none-eabi", "-gdwarf-5", "-O2", "-c"}},
    };
    for (const auto &[name, arguments] : builds) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(clang, arguments + QStringList{"f.cpp", "-o", name});
        // Also false when the compiler could not be started; the exit code has a meaning only
        // after this check.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, qPrintable(name));
        QFile built(m_dir.filePath(name));
        QVERIFY(built.open(QIODevice::ReadOnly));
        m_images.insert(name, built.readAll());
    }
}

void TestDwarfFuzz::damagedSections_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : m_images.keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestDwarfFuzz::damagedSections()
{
    QFETCH(QString, name);
    const QByteArray original = m_images.value(name);
    // The offsets come from the intact image and hold for each copy, since bytes are overwritten
    // in place and the length stays the same.
    const QList<Span> spans = debugSections(original);
    QVERIFY(!spans.isEmpty());
    {
        ElfFile elf;
        QVERIFY(elf.loadImage(original));
        DwarfFile dwarf(elf.isBigEndian(), !elf.is64Bit());
        dwarf.load(elf, 0, false, true, elf.e_type == 2);
        // Without a unit and a first entry, the rounds below would exercise nothing and still
        // pass.
        QVERIFY(!dwarf.units().empty());
        QVERIFY(dwarf.units().front()->firstEntry());
    }
    fuzzDwarfImage(reinterpret_cast<const std::uint8_t *>(original.constData()), std::size_t(original.size()));

    Random random{0x9e3779b97f4a7c15ull ^ qHash(name)};
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact bytes, so damage does not add up across rounds.
        QByteArray image = original;
        const int changes = 1 + int(random.below(8));
        for (int i = 0; i < changes; ++i) {
            // The section is drawn first and the byte second, so a small section is hit as often
            // as a large one.
            const Span &span = spans[qsizetype(random.below(std::uint64_t(spans.size())))];
            const qsizetype at = qsizetype(span.offset + random.below(span.size));
            // 0xff sets the continuation bit of a LEB128 number and makes it run on, zero can end
            // a list early, and the last case flips one bit: 0x05 with bit 3 becomes 0x0d.
            switch (random.below(4)) {
            case 0: image[at] = char(random.next()); break;
            case 1: image[at] = char(0xff); break;
            case 2: image[at] = char(0); break;
            default: image[at] = char(image[at] ^ (1 << random.below(8))); break;
            }
        }
        fuzzDwarfImage(reinterpret_cast<const std::uint8_t *>(image.constData()), std::size_t(image.size()));
    }
}

void TestDwarfFuzz::corpusReplay()
{
    int replayed = 0;
    for (const char *folder : {"/fuzz/corpus", "/tests/objectfile/data"}) {
        QDirIterator it(QStringLiteral(TESSARY_SOURCE_DIR) + QLatin1String(folder), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            fuzzDwarfImage(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
            ++replayed;
        }
    }
    for (const QByteArray &image : std::as_const(m_images)) {
        // Cut images: every section that reaches past the cut is refused by
        // the ELF reader or read up to the cut.
        for (qsizetype length : {image.size() / 2, image.size() - 1}) {
            const QByteArray cut = image.left(length);
            fuzzDwarfImage(reinterpret_cast<const std::uint8_t *>(cut.constData()), std::size_t(cut.size()));
            ++replayed;
        }
    }
    // Fails when no file was found and no image was built, so the test cannot pass without work.
    QVERIFY(replayed > 0);
}

QTEST_GUILESS_MAIN(TestDwarfFuzz)
#include "tst_dwarffuzz.moc"
