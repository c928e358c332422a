// Loads SVD device files into Cortex-M register descriptions and prints the
// time beside that of `xmllint --noout` on the same file, one line per file.
// Usage: bench_svd [--generate MEGABYTES]... [FILE...]
//        bench_svd --load-one FILE   (one load in a process of its own)
//        bench_svd --write FILE MEGABYTES   (the generated file alone, for profiling)
// Without files it generates a device file of about 20 MB (thousands of
// peripherals derived from one, fields and enumerated values derived from
// those of another peripheral anywhere in the file, dim registers) and takes
// the largest SVD file of the shared corpus too.
#include "bench/chunkedfile.h"
#include "bench/median.h"
#include "bench/spawnrun.h"
#include "settings/macros/macrotable.h"
#include "support/largeheappages.h"
#include "svd/cortexmsvdfile.h"
#include "tests/sharedcorpus.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int sharedRegisters = 16;
constexpr int fieldsPerRegister = 4;

QByteArray n(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray hex(quint64 value)
{
    return "0x" + QByteArray::number(value, 16).toUpper();
}

QByteArray field(const QByteArray &name, int bit, const QByteArray &inside)
{
    return "            <field>\n              <name>" + name + "</name>\n"
           "              <description>Field " + name + " of the register, see the reference manual</description>\n"
           "              <bitOffset>" + n(bit) + "</bitOffset>\n              <bitWidth>" + n(32 / fieldsPerRegister) + "</bitWidth>\n"
        + inside + "            </field>\n";
}

// The peripheral whose fields and value lists the others derive from.
QByteArray sharedPeripheral()
{
    QByteArray text = "    <peripheral>\n      <name>SHARED</name>\n      <description>Shared definitions</description>\n"
                      "      <baseAddress>0x40000000</baseAddress>\n      <registers>\n";
    for (int r = 0; r < sharedRegisters; ++r) {
        text += "        <register>\n          <name>S" + n(r) + "</name>\n          <addressOffset>" + hex(r * 4)
            + "</addressOffset>\n          <fields>\n";
        for (int f = 0; f < fieldsPerRegister; ++f) {
            const QByteArray name = "SF_" + n(r) + "_" + n(f);
            QByteArray values = "              <enumeratedValues>\n                <name>EV_" + n(r) + "_" + n(f) + "</name>\n";
            for (int v = 0; v < 4; ++v)
                values += "                <enumeratedValue><name>V" + n(v) + "</name><description>Value " + n(v)
                    + "</description><value>#" + QByteArray::number(v, 2) + "</value></enumeratedValue>\n";
            values += "              </enumeratedValues>\n";
            text += field(name, f * (32 / fieldsPerRegister), values);
        }
        text += "          </fields>\n        </register>\n";
    }
    return text + "      </registers>\n    </peripheral>\n";
}

// A peripheral with registers of its own whose fields derive from the
// shared ones, plus a dim array.
QByteArray ownPeripheral(int index)
{
    QByteArray text = "    <peripheral>\n      <name>OWN" + n(index) + "</name>\n"
                      "      <description>Peripheral with its own registers</description>\n"
                      "      <baseAddress>" + hex(0x50000000ull + quint64(index) * 0x1000) + "</baseAddress>\n"
                      "      <interrupt><name>INT_OWN" + n(index) + "</name><value>" + n(index % 480) + "</value></interrupt>\n"
                      "      <registers>\n";
    for (int r = 0; r < 12; ++r) {
        text += "        <register>\n          <name>R" + n(r) + "</name>\n          <description>Register " + n(r)
            + " controls this and that\\nsecond line</description>\n          <addressOffset>" + hex(r * 4)
            + "</addressOffset>\n          <access>read-write</access>\n          <resetValue>0x00000000</resetValue>\n"
              "          <fields>\n";
        for (int f = 0; f < fieldsPerRegister; ++f) {
            const int source = (index + r) % sharedRegisters;
            const QByteArray from = "SF_" + n(source) + "_" + n(f);
            text += "            <field derivedFrom=\"" + from + "\"><name>F" + n(f) + "</name>"
                    "<enumeratedValues derivedFrom=\"EV_" + n(source) + "_" + n(f) + "\"/></field>\n";
        }
        text += "          </fields>\n        </register>\n";
    }
    text += "        <register>\n          <name>ARR%s</name>\n          <dim>8</dim>\n          <dimIncrement>4</dimIncrement>\n"
            "          <addressOffset>0x100</addressOffset>\n          <size>32</size>\n        </register>\n";
    return text + "      </registers>\n    </peripheral>\n";
}

QByteArray derivedPeripheral(int index)
{
    return "    <peripheral derivedFrom=\"SHARED\">\n      <name>COPY" + n(index) + "</name>\n      <baseAddress>"
        + hex(0x60000000ull + quint64(index) * 0x400) + "</baseAddress>\n    </peripheral>\n";
}

bool generate(const QString &path, qint64 targetBytes)
{
    ChunkedFile file(path);
    if (!file.isOpen())
        return false;
    QByteArray &text = file.text();
    text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<device schemaVersion=\"1.3\">\n"
                      "  <name>GENERATED</name>\n  <description>Generated device</description>\n"
                      "  <cpu><name>CM4</name><mpuPresent>1</mpuPresent><fpuPresent>1</fpuPresent>"
                      "<nvicPrioBits>4</nvicPrioBits></cpu>\n"
                      "  <width>32</width>\n  <size>32</size>\n  <access>read-write</access>\n  <peripherals>\n"
        + sharedPeripheral();
    for (int index = 0; file.size() < targetBytes; ++index) {
        text += ownPeripheral(index);
        // Derived peripherals are short in the file and large in the map.
        if (index % 3 == 0)
            text += derivedPeripheral(index);
        if (!file.writeFullBlock())
            return false;
    }
    text += "  </peripherals>\n</device>\n";
    return file.finish();
}

// The largest SVD file of the shared corpus beside the source tree.
QString largestCorpusFile()
{
    const QString corpus = sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
    QString largest;
    qint64 size = -1;
    QDirIterator it(corpus + QStringLiteral("/svd"), {QStringLiteral("*.svd")}, QDir::Files);
    while (!corpus.isEmpty() && it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > size) {
            size = info.size();
            largest = info.filePath();
        }
    }
    return largest;
}

// The element counts of a loaded document, to show both runs read alike.
struct Counts
{
    int groups = 0, registers = 0, fields = 0;
};

// A walk over the links (every node of an SVD map is a map element), not
// allElements(): a list of a million pointers would weigh on the figures.
void countElements(const XMLNode *node, Counts &counts)
{
    for (; node; node = node->nextSibling()) {
        const int kind = static_cast<const MemoryMapElement *>(node)->kind();
        counts.groups += kind == MemoryMapElement::RegisterGroup;
        counts.registers += kind == MemoryMapElement::Register;
        counts.fields += kind == MemoryMapElement::BitField;
        countElements(node->firstChild(), counts);
    }
}

Counts countElements(const CortexMSVDFile &document)
{
    Counts counts;
    countElements(document.root(), counts);
    return counts;
}

// The whole reader program: one load, the counts on standard output, the
// document freed as any program frees it on its way out.
int loadOne(const QString &path, bool largePages)
{
    if (largePages)
        preferLargeHeapPages();
    MacroTable macros;
    CortexMSVDFile document(macros);
    document.allocateInterruptNames(496);
    if (!document.loadFile(path, 0)) {
        std::fprintf(stderr, "%s: not loaded\n", qPrintable(path));
        return 1;
    }
    const Counts counts = countElements(document);
    std::printf("%d groups, %d registers, %d fields\n", counts.groups, counts.registers, counts.fields);
    return 0;
}

struct ProcessFigures
{
    double milliseconds = -1;
    double peakMegabytes = 0;
};

// Medians of three runs of each program, taken in turns: the reader as it
// runs in the studio's process (small pages) and as a command-line tool
// that asks for huge pages over its heap, as the workspace converter does.
bool measureProcesses(const QString &self, const QString &path, ProcessFigures &ours, ProcessFigures &large,
                      ProcessFigures &xmllint)
{
    const std::string file = path.toStdString();
    const std::vector<std::vector<std::string>> programs = {{self.toStdString(), "--load-one", file},
                                                            {self.toStdString(), "--load-one-large-pages", file},
                                                            {"xmllint", "--noout", file}};
    std::vector<std::vector<double>> times(programs.size()), peaks(programs.size());
    for (int round = 0; round < 3; ++round) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const SpawnRun run = spawnRun(programs[p], "/dev/null");
            if (run.exitStatus != 0)
                return false;
            times[p].push_back(run.milliseconds);
            peaks[p].push_back(double(run.peakKilobytes) / 1024.0);
        }
    }
    ours = {median(times[0]), median(peaks[0])};
    large = {median(times[1]), median(peaks[1])};
    xmllint = {median(times[2]), median(peaks[2])};
    return true;
}

// The in-process load and teardown, after the process runs (a spawned
// child's peak memory counts from its parent's peak: every process run comes
// before the first load in this one).
bool measure(const QString &path, const ProcessFigures &ours, const ProcessFigures &large,
             const ProcessFigures &lint)
{
    MacroTable macros;
    QElapsedTimer timer;
    timer.start();
    Counts counts;
    double loadMs = 0;
    {
        CortexMSVDFile document(macros);
        document.allocateInterruptNames(496);
        const bool loaded = document.loadFile(path, 0);
        loadMs = double(timer.nsecsElapsed()) / 1e6;
        if (!loaded) {
            std::fprintf(stderr, "%s: not loaded\n", qPrintable(path));
            return false;
        }
        counts = countElements(document);
        timer.restart();
    }
    const double freeMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 bytes = QFileInfo(path).size();
    const double inputMegabytes = double(bytes) / (1024.0 * 1024.0);
    std::printf("%s: %lld bytes, %d groups, %d registers, %d fields, load %.1f ms (%.1f MB/s), free %.1f ms\n",
                qPrintable(QFileInfo(path).fileName()), static_cast<long long>(bytes), counts.groups,
                counts.registers, counts.fields, loadMs, inputMegabytes / (loadMs / 1000.0), freeMs);
    std::printf("  process: ours %.1f ms, peak %.1f MiB (%.1fx input); xmllint --noout %.1f ms, peak %.1f MiB; "
                "ratio %.2f\n",
                ours.milliseconds, ours.peakMegabytes, ours.peakMegabytes / inputMegabytes, lint.milliseconds,
                lint.peakMegabytes, lint.milliseconds > 0 ? ours.milliseconds / lint.milliseconds : 0.0);
    std::printf("  process with huge pages: ours %.1f ms, peak %.1f MiB; ratio %.2f\n", large.milliseconds,
                large.peakMegabytes, lint.milliseconds > 0 ? large.milliseconds / lint.milliseconds : 0.0);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--load-one") == 0)
        return loadOne(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && qstrcmp(argv[1], "--load-one-large-pages") == 0)
        return loadOne(QString::fromLocal8Bit(argv[2]), true);
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0)
        return generate(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong() * 1024 * 1024) ? 0 : 1;
    const QString self = QString::fromLocal8Bit(argv[0]);
    QStringList files;
    QList<int> megabytes;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--generate") == 0 && i + 1 < argc)
            megabytes.append(QByteArray(argv[++i]).toInt());
        else
            files.append(QString::fromLocal8Bit(argv[i]));
    }
    if (files.isEmpty() && megabytes.isEmpty())
        megabytes.append(20);
    QTemporaryDir directory;
    for (int size : megabytes) {
        const QString path = directory.filePath(QStringLiteral("generated-%1mb.svd").arg(size));
        if (!generate(path, qint64(size) * 1024 * 1024)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        files.prepend(path);
    }
    if (argc == 1) {
        const QString corpus = largestCorpusFile();
        if (!corpus.isEmpty())
            files.append(corpus);
    }
    std::vector<ProcessFigures> ours(size_t(files.size())), large(size_t(files.size())), lint(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!measureProcesses(self, files[i], ours[size_t(i)], large[size_t(i)], lint[size_t(i)])) {
            std::fprintf(stderr, "%s: a process run failed\n", qPrintable(files[i]));
            return 1;
        }
    }
    bool ok = true;
    for (qsizetype i = 0; i < files.size(); ++i)
        ok = measure(files[i], ours[size_t(i)], large[size_t(i)], lint[size_t(i)]) && ok;
    return ok ? 0 : 1;
}
