// Reads a large generated SARIF log (the diagnostics a compiler writes on one
// output line) as a whole process and prints the time and peak memory beside
// python3's json module on the same file, side by side in one run.
// Usage: bench_sarif [MEGABYTES]          (default 12)
//        bench_sarif --read-one FILE      (one read in a process of its own,
//                                          the results one at a time)
//        bench_sarif --read-log FILE      (the same, the log read as one tree)
//        bench_sarif --write FILE MEGABYTES
#include "bench/chunkedfile.h"
#include "bench/median.h"
#include "bench/spawnrun.h"
#include "support/sarif.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

QByteArray n(qint64 value)
{
    return QByteArray::number(value);
}

// One result as gcc writes it: rule, level, message, a location with its
// region, a related location and a logical location.
QByteArray result(int index)
{
    const QByteArray file = "src/module_" + n(index % 997) + "/unit_" + n(index % 89) + ".c";
    const QByteArray line = n(10 + index % 4000);
    const QByteArray column = n(1 + index % 70);
    return "{\"ruleId\":\"-Wunused-variable\",\"level\":\"warning\",\"message\":{\"text\":\"unused variable "
           "\\u2018value_" + n(index) + "\\u2019 [-Wunused-variable]\"},\"locations\":[{\"physicalLocation\":"
           "{\"artifactLocation\":{\"uri\":\"" + file + "\",\"uriBaseId\":\"PWD\"},\"region\":{\"startLine\":"
        + line + ",\"startColumn\":" + column + ",\"endColumn\":" + n(index % 70 + 12)
        + "},\"contextRegion\":{\"startLine\":" + line + ",\"snippet\":{\"text\":\"    int value_" + n(index)
        + " = compute(\\\"x\\\", " + n(index) + ");\\n\"}}},\"logicalLocations\":[{\"name\":\"function_"
        + n(index % 5000) + "\",\"fullyQualifiedName\":\"function_" + n(index % 5000)
        + "\",\"kind\":\"function\"}]}],\"relatedLocations\":[{\"physicalLocation\":{\"artifactLocation\":"
          "{\"uri\":\"" + file + "\",\"uriBaseId\":\"PWD\"},\"region\":{\"startLine\":" + line
        + ",\"startColumn\":1,\"endColumn\":2}},\"message\":{\"text\":\"declared here\"}}]}";
}

bool generate(const QString &path, qint64 targetBytes)
{
    ChunkedFile file(path);
    if (!file.isOpen())
        return false;
    QByteArray &text = file.text();
    text = "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":"
                      "[{\"tool\":{\"driver\":{\"name\":\"GNU C17\",\"fullName\":\"GNU C17 (generated) version 13\","
                      "\"version\":\"13.2.0\",\"informationUri\":\"https://gcc.gnu.org/\",\"rules\":[{\"id\":"
                      "\"-Wunused-variable\",\"helpUri\":\"https://gcc.gnu.org/onlinedocs/gcc/Warning-Options.html\"}]}},"
                      "\"invocations\":[{\"executionSuccessful\":true,\"toolExecutionNotifications\":[]}],"
                      "\"originalUriBaseIds\":{\"PWD\":{\"uri\":\"file:///work/build/\"}},\"artifacts\":[],\"results\":[";
    for (int index = 0; file.size() < targetBytes; ++index) {
        if (index)
            text += ',';
        text += result(index);
        if (!file.writeFullBlock())
            return false;
    }
    text += "]}]}\n";
    return file.finish();
}

// The log's text as the build holds a compiler's log line, decoded piece by
// piece as the build gathers a long line's pieces: the file's bytes are
// never held beside the whole text.
QString readText(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        return {};
    QString text;
    text.reserve(qsizetype(file.size()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!file.atEnd())
        text += decoder.decode(file.read(qint64(1) << 20));
    return text;
}

// Sums the start lines of the results' regions, so that each is looked at.
class LineSum : public SARIF::ResultSink
{
public:
    void take(const JSON::Object &result) override { add(result); }
    void dropTaken() override { m_results = m_lines = 0; }

    void add(const JSON::Object &result)
    {
        const JSON::Object &physical = JSON::Value::objectAt(result, QStringLiteral("locations[0]physicalLocation"));
        m_lines += SARIF::readSarifRegion(JSON::Value::objectAt(physical, QStringLiteral("region"))).startLine;
        ++m_results;
    }
    void print() const { std::printf("%lld results, line sum %lld\n", qlonglong(m_results), qlonglong(m_lines)); }

private:
    qint64 m_results = 0;
    qint64 m_lines = 0;
};

// The reader program: the file read and decoded, then its results read as
// the build reads a compiler's log line (one at a time), or with `whole`
// as one SARIF::Log tree; each result's region looked at.
int readOne(const QString &path, bool whole)
{
    bool ok = false;
    const QString text = readText(path, ok);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot read\n", qPrintable(path));
        return 1;
    }
    LineSum sum;
    if (whole) {
        const SARIF::Log log(text);
        for (const auto &result : log.results())
            sum.add(result->toObject());
    } else {
        SARIF::readResults(text, sum);
    }
    sum.print();
    return 0;
}

struct Figures
{
    double milliseconds = 0;
    double peakMegabytes = 0;
};

Figures medianOf(const std::vector<SpawnRun> &runs)
{
    std::vector<double> times, peaks;
    for (const SpawnRun &run : runs) {
        times.push_back(run.milliseconds);
        peaks.push_back(double(run.peakKilobytes) / 1024.0);
    }
    return {median(times), median(peaks)};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--read-one") == 0)
        return readOne(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && qstrcmp(argv[1], "--read-log") == 0)
        return readOne(QString::fromLocal8Bit(argv[2]), true);
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0)
        return generate(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong() << 20) ? 0 : 1;
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 12;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("generated.sarif"));
    if (!directory.isValid() || !generate(path, megabytes << 20)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const std::string file = path.toStdString();
    const std::vector<std::string> ours = {argv[0], "--read-one", file};
    const std::vector<std::string> whole = {argv[0], "--read-log", file};
    const std::vector<std::string> python = {"python3", "-c", "import json, sys\nwith open(sys.argv[1], 'rb') as f:\n"
                                             "    log = json.load(f)\nprint(len(log['runs'][0]['results']))", file};
    // Alternated, five runs each: the machine's speed drifts between runs.
    std::vector<SpawnRun> ourRuns, wholeRuns, pythonRuns;
    for (int round = 0; round < 5; ++round) {
        ourRuns.push_back(spawnRun(ours, "/dev/null"));
        wholeRuns.push_back(spawnRun(whole, "/dev/null"));
        pythonRuns.push_back(spawnRun(python, "/dev/null"));
        if (ourRuns.back().exitStatus != 0 || wholeRuns.back().exitStatus != 0 || pythonRuns.back().exitStatus != 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    const Figures a = medianOf(ourRuns), w = medianOf(wholeRuns), b = medianOf(pythonRuns);
    const double input = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("sarif %.1f MiB: ours %.1f ms, peak %.1f MiB (%.1fx input); python3 json %.1f ms, peak %.1f MiB; "
                "ratio %.2f\n",
                input, a.milliseconds, a.peakMegabytes, a.peakMegabytes / input, b.milliseconds, b.peakMegabytes,
                a.milliseconds / b.milliseconds);
    std::printf("whole SARIF::Log: %.1f ms, peak %.1f MiB (%.1fx input); ratio %.2f\n", w.milliseconds,
                w.peakMegabytes, w.peakMegabytes / input, w.milliseconds / b.milliseconds);
    return 0;
}
