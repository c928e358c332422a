// Reads a large compiled device tree the way the device-tree dialog does
// (tokens, then the node and property model) and times it against dtc
// reading the same text, in one run. The source of 20,000 nodes with
// 100,000 properties (and the groups' cell sizes) is generated and compiled
// by `dtc -I dts -O dts` first, so both read dtc's own output.
// Usage: bench_devicetree   (needs dtc on the PATH)
#include "bench/median.h"
#include "projectexplorer/core/devicetree.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// dtc's parser keeps a level's siblings on its stack: the nodes come in
// groups of 199 below 100 group nodes (20,000 nodes), five properties each
// (100,000 properties).
constexpr int groupCount = 100;
constexpr int nodesPerGroup = 199;
constexpr int nodeCount = groupCount * (nodesPerGroup + 1);

QByteArray properties(int number, const QByteArray &indent)
{
    const QByteArray n = QByteArray::number(number);
    return indent + "reg = <0x" + QByteArray::number(number, 16) + " 0x10>;\n" + indent + "status = \"okay\";\n"
           + indent + "label = \"node number " + n + "\";\n" + indent + "values = <1 2 3 4 5 6 7 8>;\n" + indent
           + "flag;\n";
}

QByteArray generatedSource()
{
    QByteArray text = "/dts-v1/;\n/ {\n";
    int number = 0;
    for (int group = 0; group < groupCount; ++group) {
        text += "\tg" + QByteArray::number(group) + ": group@" + QByteArray::number(number, 16) + " {\n";
        text += "\t\t#address-cells = <1>;\n\t\t#size-cells = <1>;\n";
        text += properties(number++, "\t\t");
        for (int node = 0; node < nodesPerGroup; ++node) {
            text += "\t\tn" + QByteArray::number(number) + ": node@" + QByteArray::number(number, 16) + " {\n";
            text += properties(number++, "\t\t\t");
            text += "\t\t};\n";
        }
        text += "\t};\n";
    }
    return text + "};\n";
}

std::size_t countProperties(const DeviceTreeNode &root)
{
    std::size_t count = 0;
    std::vector<const DeviceTreeNode *> pending{&root};
    while (!pending.empty()) {
        const DeviceTreeNode *node = pending.back();
        pending.pop_back();
        for (const auto &child : node->children) {
            if (child->isProperty)
                ++count;
            else
                pending.push_back(child.get());
        }
    }
    return count;
}

// dtc reading the text from its standard input; an empty answer on failure.
QByteArray runDtc(const QByteArray &input, double *milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("dtc"), {QStringLiteral("-q"), QStringLiteral("-I"), QStringLiteral("dts"),
                                          QStringLiteral("-O"), QStringLiteral("dts")});
    if (!process.waitForStarted(30000))
        return QByteArray();
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return QByteArray();
    QByteArray output = process.readAllStandardOutput();
    if (milliseconds)
        *milliseconds = timer.nsecsElapsed() / 1e6;
    return output;
}

} // namespace

int main()
{
    const QByteArray compiled = runDtc(generatedSource(), nullptr);
    if (compiled.isEmpty()) {
        std::fprintf(stderr, "error: dtc could not compile the generated source\n");
        return 1;
    }
    const QString text = deviceTreeText(compiled);
    const DeviceTreeOverlay overlay;
    std::vector<double> ours;
    std::vector<double> theirs;
    std::size_t propertyCount = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<DeviceTreeNode> tree = readCompiledDeviceTree(text, overlay);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        propertyCount = countProperties(*tree);
        double dtcTime = 0;
        if (runDtc(compiled, &dtcTime).isEmpty()) {
            std::fprintf(stderr, "error: dtc could not read its own output\n");
            return 1;
        }
        theirs.push_back(dtcTime);
    }
    const double mine = median(ours);
    const double dtc = median(theirs);
    // The two cell-size properties of each group come on top of the five.
    std::fprintf(stderr, "%zu properties\n", propertyCount);
    std::printf("devicetree %d nodes: ours %.1f ms, dtc %.1f ms, ratio %.2f\n", nodeCount, mine, dtc, mine / dtc);
    return 0;
}
