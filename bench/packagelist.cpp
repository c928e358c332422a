// Reading a package list against python3's XML reader over the same file:
// 5,000 packages with three versions and a tree of devices each (about 20
// MB), read through readPackageListFile, added to a fresh table with its
// Supported Targets pages and versions chosen; the peer is a python3 child
// that parses the file with xml.etree.ElementTree and sorts the package
// names, timed to its exit. Run pinned:
//   taskset -c 5 out/bench/bench_packagelist [runs]
// Prints "packagelist 5000 packages: X ms, python3 etree Y ms, ratio R"
// (R: ours over the peer, medians of the runs).

#include "bench/median.h"
#include "bench/spawnrun.h"
#include "packages/model/packagelist.h"
#include "packages/model/packagetable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int packageCount = 5000;

QByteArray packageText(int index)
{
    QByteArray text = "<pkg name=\"Pack_" + QByteArray::number(index) + "\" title=\"Board Support " +
                      QByteArray::number(index % 977) + "\" type=\"board\" board_manufacturer=\"Maker " +
                      QByteArray::number(index % 31) + "\" board_name=\"Kit " + QByteArray::number(index) +
                      "\" keywords=\"board;kit;" + QByteArray::number(index) + "\" description=\"A board package "
                      "with project templates, system files and example programs for the kit.\">\n<devs>\n";
    for (int group = 0; group < 7; ++group) {
        text += "  <grp name=\"Family " + QByteArray::number(group) + "\">\n";
        for (int device = 0; device < 10; ++device)
            text += "    <dev name=\"DEV" + QByteArray::number(index) + "_" + QByteArray::number(group) + "_" +
                    QByteArray::number(device) + "\" alt=\"d" + QByteArray::number(device) + "\"/>\n";
        text += "  </grp>\n";
    }
    text += "</devs>\n<vers>\n";
    for (int version = 3; version > 0; --version)
        text += "  <ver name=\"" + QByteArray::number(version) + ".2." + QByteArray::number(index % 10) +
                "\" studio-versions=\"8:5.0-\" date=\"2024-01-0" + QByteArray::number(version) +
                "T10:00:00\" path=\"pack_" + QByteArray::number(index) + "_" + QByteArray::number(version) +
                ".kwq\" md5=\"0123456789abcdef0123456789abcdef\" dependencies=\"Core;CMSIS\">"
                "<note>Fixed an issue in the startup code.</note><note>New examples.</note></ver>\n";
    return text + "</vers>\n</pkg>\n";
}

double ours(const QString &path, int *records)
{
    QElapsedTimer timer;
    timer.start();
    PackageTable table;
    const QDomDocument document = readPackageListFile(path);
    addPackageList(table, QUrl(QStringLiteral("https://example.org/repo")), document.documentElement(), true, true);
    table.chooseVersions(true);
    *records = int(table.byName().size());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("package.lst"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packages>\n");
        for (int i = 0; i < packageCount; ++i)
            file.write(packageText(i));
        file.write("</packages>\n");
    }
    const std::vector<std::string> peer = {
        "python3", "-c",
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "print(len(sorted(p.get('name') for p in r.iter('pkg'))))\n",
        path.toStdString()};
    const std::string output = directory.filePath(QStringLiteral("peer.txt")).toStdString();
    std::vector<double> mine;
    std::vector<double> theirs;
    int records = 0;
    for (int run = 0; run < runs; ++run) {
        mine.push_back(ours(path, &records));
        const SpawnRun child = spawnRun(peer, output);
        if (!child.started || child.exitStatus != 0) {
            std::fprintf(stderr, "packagelist: python3 did not run\n");
            return 1;
        }
        theirs.push_back(child.milliseconds);
    }
    if (records != packageCount) {
        std::fprintf(stderr, "packagelist: %d records instead of %d\n", records, packageCount);
        return 1;
    }
    const double a = median(mine);
    const double b = median(theirs);
    std::printf("packagelist %d packages: %.0f ms, python3 etree %.0f ms, ratio %.2f\n", packageCount, a, b, a / b);
    std::printf("(the list: %.1f MB)\n", double(QFile(path).size()) / 1e6);
    return 0;
}
