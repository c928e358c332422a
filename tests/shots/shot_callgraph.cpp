// The Call Graph and Execution Counts windows for review: the call graph
// of a small ARM program built here with arm-none-eabi-gcc, its deepest
// call path shown (callgraph-deepest.png), the whole tree expanded
// (callgraph-tree.png), and the execution counts of a recorded sample list
// with their bars (executioncounts.png); the Data Samples window with its
// placeholder figure and its empty name row (datasamples.png). Exits 1 when
// a probe fails or the program cannot be built.

#include "tests/shots/shotsheet.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/datasamplewindow.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/executioncountwindow.h"
#include "support/gui/studiofonts.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

// The longest call chain is _start, main, average, filter, scale. Its arrays alone take 64 + 24 +
// 96 + 16 = 200 bytes with 4-byte ints, against 104 for main and report, so the deepest path is
// clear whatever the compiler adds to each frame. The probes below look for filter and report by
// name. volatile keeps the arrays from being optimised away.
const char programText[] =
    "int scale(int x) { volatile int t[4]; t[0] = x; return t[0] * 3; }\n"
    "int filter(int x) { volatile int window[24]; window[0] = scale(x); return window[0]; }\n"
    "int average(int x) { volatile int sum[6]; sum[0] = filter(x) + scale(x); return sum[0] / 2; }\n"
    "int report(int x) { volatile int line[10]; line[0] = x; return line[0]; }\n"
    "int main(void) { volatile int big[16]; big[1] = average(big[0]); return report(big[1]); }\n"
    "void _start(void) { main(); for (;;) {} }\n";

// Both pointers are borrowed and start out null. main sets the view before registering the host,
// and the debugger only once the call graph window is gone.
class StoppedHost : public DebugWindowHost
{
public:
    ObjectFileInterface *view = nullptr;
    SymbolicDebuggerInterface *sampleDebugger = nullptr;
    int mainWindowState() const override { return 3; }
    bool isTargetConnected() const override { return true; }
    SymbolicDebuggerInterface *debugger() const override { return sampleDebugger; }
    ObjectFileInterface *activeObjectFile() override { return view; }
};

// Replays a fixed list of address and count pairs. beginExecutionCounts rewinds the cursor, and
// nextExecutionCount then hands out one pair per call until it returns false. The total is the sum
// of the counts: 700 + 1200 + 350 + 150 + 40 + 3 = 2443, so it must follow any change to the list.
// The addresses are not sorted: 0x120 comes before 0x108.
class SampleDebugger : public TestDebugger
{
public:
    SampleDebugger() : TestDebugger(nullptr) {}
    QList<QPair<quint64, quint64>> samples{{0x120, 700}, {0x108, 1200}, {0x210, 350}, {0x214, 150},
                                          {0x318, 40}, {0x900, 3}};
    int cursor = 0;
    bool isTraceEnabled() override { return true; }
    int executionCountTotal() override { return 2443; }
    void beginExecutionCounts() override { cursor = 0; }
    bool nextExecutionCount(quint64 &address, bool &flag, quint64 &count) override
    {
        // At the end the output arguments are left untouched, so a caller may use them only after
        // true.
        if (cursor >= samples.size())
            return false;
        address = samples[cursor].first;
        count = samples[cursor].second;
        flag = false;
        ++cursor;
        return true;
    }
    void functionAt(quint64 address, QString &name, quint64 &start) override
    {
        static const char *names[] = {"filter", "scale", "average"};
        // Each function covers 0x100 bytes from 0x100 on, and the range check keeps the index
        // within the three names. 0x214 gives (0x214 - 0x100) / 0x100 = 1, so "scale", and masking
        // the low byte gives the start 0x200. For 0x900 name and start stay as the caller set
        // them.
        if (address >= 0x100 && address < 0x400) {
            name = QLatin1String(names[(address - 0x100) / 0x100]);
            start = address & ~quint64(0xFF);
        }
    }
};

// Writes the program to the directory and compiles it there. elf is set only on success, and the
// file it names lasts only as long as the directory object.
bool buildProgram(const QTemporaryDir &directory, QString &elf)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    if (compiler.isEmpty()) {
        std::fprintf(stderr, "shot_callgraph: arm-none-eabi-gcc is missing (gcc-arm-none-eabi)\n");
        return false;
    }
    QFile source(directory.filePath(QStringLiteral("filter.c")));
    if (!source.open(QIODevice::WriteOnly) || source.write(programText) < 0)
        return false;
    // Closing flushes the buffered text to disk; the compiler could otherwise read an incomplete
    // file.
    source.close();
    QProcess gcc;
    gcc.setWorkingDirectory(directory.path());
    // The relative file names depend on the working directory set above. -O0 keeps the small
    // functions from being inlined, which would remove calls from the graph. -g adds the debug
    // information, --emit-relocs keeps the relocations in the linked file, and -nostdlib leaves
    // the program's own _start as the entry.
    gcc.start(compiler, {"-mcpu=cortex-m4", "-mthumb", "-O0", "-g", "-nostdlib", "-Wl,--emit-relocs",
                         "-Wl,-e,_start", "filter.c", "-o", "filter.elf"});
    // The wait is limited to two minutes and also returns false when the compiler could not be
    // started.
    if (!gcc.waitForFinished(120000) || gcc.exitCode() != 0)
        return false;
    elf = directory.filePath(QStringLiteral("filter.elf"));
    return true;
}

// Returns the first row in tree order with this exact name, or null. A hidden row is skipped, but
// a row under a collapsed parent still counts, since isHidden reports only the row's own flag.
QTreeWidgetItem *rowNamed(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name && !(*it)->isHidden())
            return *it;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    bool ok = true;

    QTemporaryDir directory;
    QString elf;
    if (!buildProgram(directory, elf))
        return 1;
    ElfDwarfFile file{Path(elf)};
    file.load(true, 0, false, false, false, 0);
    ElfDwarfObjectFileInterface view(&file);
    StoppedHost host;
    host.view = &view;
    setDebugWindowHost(&host);

    {
        // The host has no debugger yet while this window exists, so its tree has to come from the
        // object file.
        CallGraphWindow window(QStringLiteral("Call Graph"), QIcon(), "CallGraphWindow", nullptr, "CallGraphWindow");
        window.resize(520, 300);
        window.show();
        QApplication::processEvents();
        QTreeWidget *tree = window.tree();
        QTreeWidgetItem *start = rowNamed(tree, QStringLiteral("_start"));
        if (!start) {
            std::fprintf(stderr, "shot_callgraph: no _start root\n");
            return 1;
        }
        // The actions take no row, so the current row is chosen before they are triggered. It is
        // set again after the collapse, ahead of the deepest path.
        tree->setCurrentItem(start);
        window.expandAction()->trigger();
        QApplication::processEvents();
        window.grab().save(output + QStringLiteral("/callgraph-tree.png"));
        window.collapseAction()->trigger();
        tree->setCurrentItem(start);
        window.deepestPathButton()->click();
        QApplication::processEvents();
        window.grab().save(output + QStringLiteral("/callgraph-deepest.png"));
        // The deepest path runs through filter, and report is hidden.
        ok &= rowNamed(tree, QStringLiteral("filter")) != nullptr;
        // rowNamed passes over hidden rows, so null is the expected answer here even if the row is
        // still in the tree.
        ok &= rowNamed(tree, QStringLiteral("report")) == nullptr;
        if (!ok)
            std::fprintf(stderr, "shot_callgraph: the deepest path is not the expected one\n");
        window.clear();
    }

    SampleDebugger debugger;
    // The debugger has to be in place before the window is created and refreshed, as the host is
    // the window's only way to it.
    host.sampleDebugger = &debugger;
    {
        ExecutionCountWindow window(QStringLiteral("Execution Counts"), QIcon(), "ExecutionCountWindow", nullptr);
        window.resize(560, 240);
        window.show();
        window.refresh();
        StudioListView *list = window.list();
        list->expandAll();
        list->setColumnWidth(0, 110);
        list->setColumnWidth(2, 120);
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(output + QStringLiteral("/executioncounts.png"));
        // The six samples fall into four groups: filter with 0x120 and 0x108, scale with 0x210 and
        // 0x214, average with 0x318, and 0x900, which belongs to no function.
        ok &= list->topLevelItemCount() == 4;
    }
    {
        DataSampleWindow window(QStringLiteral("Data Samples"), QIcon(), "DataSampleWindow", nullptr);
        window.resize(420, 320);
        window.show();
        QApplication::processEvents();
        // The shares the main window applies while nothing is stored.
        window.splitter()->restoreSizes(QString());
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(output + QStringLiteral("/datasamples.png"));
        // The probed pixel is the top left corner of the figure, in the coordinates of the grabbed
        // window.
        const QPoint corner = window.view()->mapTo(&window, QPoint(0, 0));
        ok &= probe(image, corner, QColor(Qt::green), "data sample cross");
    }
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
