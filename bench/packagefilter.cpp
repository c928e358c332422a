// The package manager's list: refreshing it and filtering it by a word, at
// 1,250 and at 5,000 packages, to show how each grows with the list (a
// linear refresh costs about four times as much at four times the packages,
// a cost that grows with the square sixteen times). Each figure is the least
// processor time of this thread over three runs; a filter pass (a word typed,
// then cleared) is costed over as many passes as make the small list's run
// last 50 ms. Prints one line per size and the two growth factors:
//   taskset -c 5 out/bench/bench_packagefilter

#include "packages/manager/packagemanagertreewidget.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/listedrecord.h"
#include "tests/widgets/scratchenvironment.h"
#include "tests/worksizes.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

struct Figures
{
    qint64 refresh = 0;
    qint64 filter = 0;
};

Figures measure(MacroTable &macros, int count, int &passes)
{
    PackageSystem system(nullptr, macros);
    for (int i = 0; i < count; ++i)
        addListedRecord(system.table(), QString("p%1").arg(i, 4, 10, QChar('0')), QString("Kit %1").arg(i),
                        QString("Vendor %1").arg(i % 40), i % 7, i % 3 ? QString() : QStringLiteral("1.0"),
                        {"2.0", "1.0"});
    PackageManagerTreeWidget list(nullptr, &system);
    list.resize(900, 600);
    list.show();
    Figures figures;
    figures.refresh = worksizes::fastestRun([&] { list.refresh(); });
    const auto filterPass = [&] {
        list.filterStringChanged(QStringLiteral("Kit 12"));
        list.filterStringChanged(QString());
    };
    if (passes == 0)
        passes = worksizes::repetitionsFor(filterPass);
    figures.filter = worksizes::fastestRun([&] {
        for (int pass = 0; pass < passes; ++pass)
            filterPass();
    });
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScratchEnvironment environment;
    if (!environment.make())
        return 1;
    environmentSettings->setting(QStringLiteral("Environment/Package/Show Logos"))->setPropertyValue(QStringLiteral("Yes"));
    MacroTable macros;
    int passes = 0;
    const int counts[2] = {1250, 5000};
    Figures figures[2];
    for (int size = 0; size < 2; ++size) {
        figures[size] = measure(macros, counts[size], passes);
        std::printf("packagefilter %d packages: refresh %.1f ms, %d filter passes %.1f ms\n", counts[size],
                    figures[size].refresh / 1e6, passes, figures[size].filter / 1e6);
    }
    std::printf("packagefilter growth at 4x the packages: refresh %.1fx, filter %.1fx\n",
                double(figures[1].refresh) / double(figures[0].refresh),
                double(figures[1].filter) / double(figures[0].filter));
    return 0;
}
