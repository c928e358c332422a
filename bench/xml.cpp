// Reads and writes a generated XML file of solution-like content with the own
// XML model and prints the throughput beside that of `xmllint --noout` on the
// same file. Usage: bench_xml [megabytes, default 64]
#include "bench/chunkedfile.h"
#include "support/xmldocument.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Builds the file as a header, whole projects until the target size is reached, then the closing
// tag. False comes back as soon as the file cannot be opened or a write fails.
bool generate(const QString &path, qint64 targetBytes)
{
    ChunkedFile file(path);
    if (!file.isOpen())
        return false;
    // This reference is taken once and appended to for the whole run, so it has to stay valid
    // across the writeFullBlock calls.
    QByteArray &chunk = file.text();
    chunk += "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
             "<solution Name=\"bench\" version=\"2\">\n";
    // The size is tested only between projects, so the result is always well formed and ends
    // somewhat past the target. With a target of 0 no project is written and just the empty
    // solution element remains.
    for (int p = 0; file.size() < targetBytes; ++p) {
        const QByteArray n = QByteArray::number(p);
        // The attributes and text hold entities, character references and a comment, so a reader
        // has more to do than copy plain names.
        chunk += "  <project Name=\"project_" + n + "\">\n"
                 "    <configuration Name=\"Common\" arm_architecture=\"v7EM\" arm_core_type=\"Cortex-M4\"\n"
                 "      c_preprocessor_definitions=\"ARM_MATH_CM4;__FPU_PRESENT=1;NAME=&quot;x&quot;\"\n"
                 "      c_user_include_directories=\"$(ProjectDir)/include;$(ProjectDir)/caf&#xc3;&#xa9;\" />\n"
                 "    <!-- generated project " + n + " -->\n"
                 "    <description>Project &lt;" + n + "&gt; &amp; its files</description>\n"
                 "    <folder Name=\"Source Files\" file_name=\"\">\n";
        for (int f = 0; f < 20; ++f) {
            const QByteArray m = QByteArray::number(f);
            chunk += "      <file file_name=\"src/module_" + m + "_" + n + ".c\" build_exclude_from_build=\"No\" />\n";
        }
        chunk += "    </folder>\n  </project>\n";
        if (!file.writeFullBlock())
            return false;
    }
    chunk += "</solution>\n";
    return file.finish();
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    // The shift turns megabytes into bytes: 64 << 20 is 67108864. The cast comes first so that the
    // shift is done in 64 bits.
    const qint64 size = qint64(argc > 1 ? std::atoi(argv[1]) : 64) << 20;
    QTemporaryDir tmp;
    const QString input = tmp.filePath(QStringLiteral("bench.xml"));
    const QString output = tmp.filePath(QStringLiteral("written.xml"));
    // The short circuit keeps generate from running without a usable temporary directory.
    if (!tmp.isValid() || !generate(input, size)) {
        std::fprintf(stderr, "bench_xml: cannot generate %s\n", qPrintable(input));
        return 1;
    }
    // The real size is read back because generation overshoots the target; the load and xmllint
    // rates are based on it.
    const qint64 inputBytes = QFileInfo(input).size();
    std::printf("input: %.1f MB\n", megabytes(inputBytes));

    // Each pass parses into a fresh document, so nothing kept from the first load affects the
    // second. Only the pass without text goes on to the write.
    for (const bool keepText : {false, true}) {
        XMLDocument doc(keepText);
        QElapsedTimer timer;
        timer.start();
        if (!doc.loadFile(input) || !doc.root()) {
            std::fprintf(stderr, "bench_xml: load failed: %s\n", qPrintable(doc.errorText()));
            return 1;
        }
        const double loadSeconds = timer.nsecsElapsed() / 1e9;
        if (keepText) {
            // Layout whitespace then leads every element's children, and the
            // writer keeps only such a leading text: nothing worth timing.
            std::printf("own model (keeping text): load %.3f s = %.1f MB/s\n", loadSeconds,
                        megabytes(inputBytes) / loadSeconds);
            continue;
        }
        // Restarting here leaves the printing and the load out of the write time.
        timer.restart();
        if (!doc.saveFile(output, 2, 75)) {
            std::fprintf(stderr, "bench_xml: save failed: %s\n", qPrintable(doc.errorText()));
            return 1;
        }
        const double saveSeconds = timer.nsecsElapsed() / 1e9;
        // The write rate uses the size of the written file, which can differ from the input
        // because layout text was not kept.
        const qint64 outputBytes = QFileInfo(output).size();
        std::printf("own model (elements only): load %.3f s = %.1f MB/s; write %.1f MB in %.3f s = %.1f MB/s\n",
                    loadSeconds, megabytes(inputBytes) / loadSeconds,
                    megabytes(outputBytes), saveSeconds, megabytes(outputBytes) / saveSeconds);
    }

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        std::printf("xmllint: not installed\n");
        return 0;
    }
    QProcess lint;
    QElapsedTimer timer;
    timer.start();
    lint.start(xmllint, {QStringLiteral("--noout"), input});
    // -1 lifts QProcess's default limit of 30 seconds, which a large input could exceed. The
    // measured time includes starting the process.
    if (!lint.waitForFinished(-1) || lint.exitCode() != 0) {
        std::fprintf(stderr, "bench_xml: xmllint failed: %s\n", lint.readAllStandardError().constData());
        return 1;
    }
    const double lintSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("xmllint --noout: %.3f s = %.1f MB/s\n", lintSeconds, megabytes(inputBytes) / lintSeconds);
    return 0;
}
