// The Outline window's markup builder on a large register description: a
// generated SVD-like XML of about 20 MB (peripherals, registers, fields)
// parsed into the XML model with its character data and turned into the
// outline's rows, timed against `xmllint --noout` reading the same file in
// the same run (median of three runs each, alternated).
// Usage: bench_outline   (needs xmllint on the PATH; pin it with taskset)
#include "bench/median.h"
#include "editor/companions/model/outlinemodel.h"
#include "support/xmldocument.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype targetSize = 20 * 1024 * 1024;

QByteArray field(int number)
{
    const QByteArray n = QByteArray::number(number);
    return "          <field>\n            <name>F" + n + "</name>\n            <description>Field " + n
           + " of the register</description>\n            <bitOffset>" + QByteArray::number(number % 32)
           + "</bitOffset>\n            <bitWidth>1</bitWidth>\n            <access>read-write</access>\n"
             "          </field>\n";
}

QByteArray generatedDocument()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<device schemaVersion=\"1.3\">\n"
                      "  <name>BENCH</name>\n  <peripherals>\n";
    text.reserve(targetSize + 65536);
    for (int peripheral = 0; text.size() < targetSize; ++peripheral) {
        text += "    <peripheral>\n      <name>P" + QByteArray::number(peripheral) + "</name>\n"
                "      <baseAddress>0x" + QByteArray::number(0x40000000 + peripheral * 0x400, 16)
                + "</baseAddress>\n      <registers>\n";
        for (int reg = 0; reg < 16; ++reg) {
            text += "        <register>\n          <name>R" + QByteArray::number(reg) + "</name>\n"
                    "          <addressOffset>0x" + QByteArray::number(reg * 4, 16) + "</addressOffset>\n"
                    "          <size>32</size>\n          <fields>\n";
            for (int bit = 0; bit < 8; ++bit)
                text += field(bit);
            text += "          </fields>\n        </register>\n";
        }
        text += "      </registers>\n    </peripheral>\n";
    }
    return text + "  </peripherals>\n</device>\n";
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.svd"));
    const QByteArray text = generatedDocument();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "bench_outline: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    std::vector<qint64> ours;
    std::vector<qint64> theirs;
    std::size_t nodes = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            // The window reads the editor's text; here the file's bytes.
            QFile input(path);
            if (!input.open(QIODevice::ReadOnly))
                return 1;
            XMLDocument document(true);
            document.parse(input.readAll());
            nodes = markupRows(document.root()).rows.size();
        }
        ours.push_back(timer.elapsed());
        timer.restart();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        if (!lint.waitForFinished(120000) || lint.exitCode() != 0) {
            std::fprintf(stderr, "bench_outline: xmllint failed\n");
            return 1;
        }
        theirs.push_back(timer.elapsed());
    }
    const qint64 ms = median(ours);
    const qint64 lintMs = median(theirs);
    std::printf("outline xml %.1f MB %zu nodes: %lld ms, xmllint %lld ms, ratio %.2f\n",
                double(text.size()) / (1024 * 1024), nodes, static_cast<long long>(ms),
                static_cast<long long>(lintMs), lintMs > 0 ? double(ms) / double(lintMs) : 0.0);
    return 0;
}
