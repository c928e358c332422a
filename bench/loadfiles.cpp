// Converts a large program image between load-file formats with our readers
// and writers and with srec_cat on the same input, one line per conversion:
//   <conversion> ours <ms> ms srec_cat <ms> ms ratio <ours/srec_cat>
// Times are medians of three runs. Usage: bench_loadfiles [MEGABYTES]
// (32 by default): the image is that many bytes in four sections with gaps.
#include "bench/median.h"
#include "support/hexception.h"
#include "target/codebuffer.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Times each conversion in a table twice, once through the project's own reader and writer and
// once through an srec_cat process. main first has makeInputs write one random image in both input
// formats, then passes each side to medianMilliseconds as a callable. runOurs opens the input and
// writeSections streams its bytes to the writer; runSrecCat runs the external tool. Failures on
// the srec_cat side surface as an HException, which ends the whole benchmark.
constexpr int sectionCount = 4;
constexpr int runs = 3;

struct Conversion
{
    const char *name;
    const char *inputFile;
    const char *inputFormat;    // our factory's format name
    const char *srecInputFormat; // srec_cat's input format option
    const char *outputFile;     // its extension picks our writer
    const char *srecOutputFormat;
};

// Each inputFile must be one of the two names that makeInputs writes.
const Conversion conversions[] = {
    {"Intel hex -> S-records", "image.hex", "ihex", "-intel", "out.srec", "-motorola"},
    {"S-records -> Intel hex", "image.srec", "srec", "-motorola", "out.hex", "-intel"},
    {"Intel hex -> TI-TXT", "image.hex", "ihex", "-intel", "out.txt", "-ti-txt"},
    {"Intel hex -> binary", "image.hex", "ihex", "-intel", "out.bin", "-binary"},
};

// Section i starts at i * (size + gap): the binary image stays a little
// larger than the data.
std::uint32_t sectionAddress(int i, std::uint32_t sectionSize)
{
    // With the default 32 MB a section is 0x800000 bytes, so section 1 starts at 0x810000 and
    // section 3 at 0x1830000. At the 512 MB limit section 3 starts at 0x18030000, still well
    // inside 32 bits.
    return static_cast<std::uint32_t>(i) * (sectionSize + 0x10000);
}

// Feeds every section of the file to the writer in address order.
void writeSections(LoadFileInterface &file, const QString &path)
{
    // The text after the last dot, so "ours-out.srec" gives "srec"; dots earlier in the path do no
    // harm.
    const QString extension = path.section(QLatin1Char('.'), -1);
    std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(extension, path);
    LoadFileSections &sections = file.sections();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        const std::uint8_t *bytes = section.data(false);
        // The address is set once per section; the bytes that follow are passed without one, as a
        // consecutive run.
        buffer->setAddress(static_cast<std::uint32_t>(section.address()));
        for (std::uint32_t n = 0; n < section.size(); ++n)
            buffer->putByte(bytes[n]);
    }
    // Called once, after the last section. A file without an entry point is finished with 0.
    buffer->finish(file.hasEntryPoint() ? static_cast<std::uint32_t>(file.entryPoint()) : 0);
}

void makeInputs(const QDir &dir, std::uint32_t sectionSize)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(sectionSize);
    for (const char *name : {"image.hex", "image.srec"}) {
        // Seeding again for each file gives both formats the same bytes, so the conversions all
        // start from one image.
        random.seed(7);
        const QString path = dir.filePath(QLatin1String(name));
        std::unique_ptr<CodeBuffer> buffer = makeCodeBuffer(path.section(QLatin1Char('.'), -1), path);
        for (int i = 0; i < sectionCount; ++i) {
            // The generator runs on from section to section, so the reused vector holds different
            // data each time.
            std::generate(bytes.begin(), bytes.end(), [&random] { return std::uint8_t(random()); });
            buffer->setAddress(sectionAddress(i, sectionSize));
            for (std::uint8_t byte : bytes)
                buffer->putByte(byte);
        }
        buffer->finish(0);
    }
}

double medianMilliseconds(const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // With three runs this is the second fastest: 120, 95 and 300 ms give 120.
    return median(times);
}

void runSrecCat(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("srec_cat"), arguments);
    // There is no time limit, since a large image may take long. The wait also fails if the
    // program could not be started, and a crash or a nonzero exit code counts as failure too, so
    // that a broken run is never timed as a fast one.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw HException(QStringLiteral("srec_cat failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
}

void runOurs(LoadFileFactory &factory, const QString &input, const char *format, const QString &output)
{
    // Opening and writing both fall within the timed call, as srec_cat's time also covers its
    // reading and writing, plus the start of its process.
    std::unique_ptr<LoadFileInterface> file = factory.open(input, format);
    writeSections(*file, output);
}

} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number becomes 0 and a negative number becomes a huge unsigned one, so
    // the range check below refuses both.
    const std::uint32_t megabytes = argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 32;
    if (megabytes == 0 || megabytes > 512) {
        std::fprintf(stderr, "usage: bench_loadfiles [MEGABYTES (1-512)]\n");
        return 2;
    }
    // Checked before the inputs are made, so a missing tool is reported at once.
    if (QStandardPaths::findExecutable(QStringLiteral("srec_cat")).isEmpty()) {
        std::fprintf(stderr, "srec_cat not found (package srecord)\n");
        return 1;
    }
    try {
        // Its destructor removes the directory with the inputs and outputs, also when an exception
        // leaves the block.
        QTemporaryDir temporary;
        const QDir dir(temporary.path());
        // The limit of 512 keeps the product within 32 bits: 512 MB is 536870912 bytes, or
        // 134217728 per section.
        const std::uint32_t sectionSize = megabytes * 1024 * 1024 / sectionCount;
        makeInputs(dir, sectionSize);
        std::printf("image: %u MB in %d sections with gaps\n", megabytes, sectionCount);
        LoadFileFactory factory;
        for (const Conversion &c : conversions) {
            const QString input = dir.filePath(QLatin1String(c.inputFile));
            // The prefixes keep the two results apart in one directory while leaving the extension
            // last, where writeSections looks for it.
            const QString ours = dir.filePath(QStringLiteral("ours-") + QLatin1String(c.outputFile));
            const QString theirs = dir.filePath(QStringLiteral("srec_cat-") + QLatin1String(c.outputFile));
            const double oursMs = medianMilliseconds([&] { runOurs(factory, input, c.inputFormat, ours); });
            const double theirsMs = medianMilliseconds([&] {
                // The order matters to srec_cat: a format option applies to the file name before
                // it.
                runSrecCat({input, QLatin1String(c.srecInputFormat), QStringLiteral("-o"), theirs,
                            QLatin1String(c.srecOutputFormat)});
            });
            // A ratio above 1 means that our conversion was slower.
            std::printf("%s ours %.0f ms srec_cat %.0f ms ratio %.2f\n", c.name, oursMs, theirsMs, oursMs / theirsMs);
            // Shows each line as soon as it is measured, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
        }
    } catch (const HException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
