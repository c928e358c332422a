// The Threads and Trace windows for review: a threads script's heading with
// three threads and their state marks; the trace of an exception with the
// "150 ticks" badge of its exit, and the statistics popup open.

#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/debugwindows/tracetestdebugger.h"
#include "tests/shots/shotsheet.h"

#include "debugger/symbolic/debugcontext.h"
#include "debugwindows/threadswindow.h"
#include "debugwindows/threadswindowitems.h"
#include "debugwindows/tracewindow.h"
#include "debugwindows/tracewindowitems.h"
#include "support/gui/studiofonts.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Shows a Threads window driven by a script and a Trace window driven by a prepared debugger,
// saves both pictures and checks their rows. The script below is written to a temporary file for
// threadsShot(), while main fills the debugger with trace records for traceShot(). main registers
// one host that carries the debugger and the context, and withdraws it only after both functions
// have returned and their windows are gone. Each function returns its own verdict, and main joins
// the two.
const char threadsScript[] = "function init() {\n"
                             "    Threads.setColumns('Name', 'Priority', 'State', 'Stack');\n"
                             "}\n"
                             "function update() {\n"
                             "    Threads.newqueue('Kernel tasks');\n"
                             "    Threads.add('main', '10', 'executing', '0x20001f00', 1);\n"
                             "    Threads.add('uart_rx', '12', 'runnable', '0x20002800', 2);\n"
                             "    Threads.add('logger', '3', 'wait (semaphore)', '0x20003100', 3);\n"
                             "}\n";

bool threadsShot(const QString &output, const QTemporaryDir &directory)
{
    const QString path = directory.filePath(QStringLiteral("threads.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(threadsScript);
    // Closing flushes the buffered text, so the window reads a complete script from the path.
    file.close();
    ThreadsWindow window(QStringLiteral("Threads"), QIcon(), "ThreadsWindow", nullptr, "ThreadsWindow");
    window.setScript(Path(path), 25);
    window.reload();
    window.resize(420, 170);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    window.grab().toImage().save(output + QStringLiteral("/threads.png"));
    QTreeWidgetItem *heading = window.threadList()->topLevelItem(0);
    // topLevelItem() gives null when the script produced no rows, so this is tested before the
    // children are used. The heading comes from newqueue(), its three children from the add()
    // calls.
    if (!heading || heading->childCount() != 3)
        return false;
    // The rows are in the order of the add() calls. The third state reads "wait (semaphore)", so
    // the mark must be found even with a reason behind the word.
    const auto mark = [heading](int row) { return asThreadRow(heading->child(row))->stateMark(); };
    return mark(0) == ThreadStateMark::Executing && mark(1) == ThreadStateMark::Runnable
           && mark(2) == ThreadStateMark::Waiting;
}

bool traceShot(const QString &output)
{
    TraceWindow window(QStringLiteral("Trace"), QIcon(), "TraceWindow", nullptr, "TraceWindow");
    window.update();
    window.resize(900, 220);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    // Row 3 is the fourth record, "SysTick exit". Its badge is the time since the matching entry:
    // 1150 - 1000 = 150 ticks.
    TListViewItem *exit = asTraceRow(window.traceList()->topLevelItem(3));
    if (!exit || exit->badgeText(1, 0) != QLatin1String("150 ticks"))
        return false;
    window.traceList()->setCurrentItem(exit);
    // Grabbed before the menu opens, with the exit row selected.
    QImage picture = window.grab().toImage();
    // popup() expects screen coordinates, hence the mapping. The same point (4, 28) is used below
    // to draw the menu into the picture.
    window.statisticsMenu()->popup(window.mapToGlobal(QPoint(4, 28)));
    QApplication::processEvents();
    QApplication::processEvents();
    // A menu is a window of its own and does not appear in a grab of the trace window, so it is
    // grabbed separately.
    const QImage popup = window.statisticsMenu()->grab().toImage();
    // The popup drawn over the window where it opened.
    QImage combined(picture.width(), std::max(picture.height(), popup.height() + 32), QImage::Format_ARGB32);
    combined.fill(Qt::white);
    QPainter painter(&combined);
    painter.drawImage(0, 0, picture);
    painter.drawImage(4, 28, popup);
    painter.end();
    combined.save(output + QStringLiteral("/trace.png"));
    window.statisticsMenu()->close();
    // A menu of 100 pixels or less is taken as a sign that its entries are missing.
    return popup.width() > 100;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    QTemporaryDir directory;
    TraceTestDebugger debugger;
    debugger.add(1, 980, QStringLiteral("ldr r0, [r1]"), 0x08000120);
    debugger.add(32, 990, QStringLiteral("call uart_send"), 0x08000124);
    // Entry and exit share one address and lie 150 ticks apart, which is what the badge check in
    // traceShot() relies on. Changing either time means changing that text.
    debugger.add(8, 1000, QStringLiteral("SysTick entry"), 0x0800003C);
    debugger.add(16, 1150, QStringLiteral("SysTick exit"), 0x0800003C);
    debugger.add(2048, 1160, QStringLiteral("read 4 bytes"), 0x20000010);
    debugger.add(64, 1170, QStringLiteral("return"), 0x08000128);
    // The keys repeat addresses used by the records above, so that those records can be shown with
    // names.
    debugger.functions.insert(0x08000120, QStringLiteral("main"));
    debugger.functions.insert(0x0800003C, QStringLiteral("SysTick_Handler"));
    debugger.dataSymbols.insert(0x20000010, QStringLiteral("tick_count"));
    DebugContext context;
    TestDebugWindowHost host;
    // The host holds plain pointers to debugger and context; both are declared before it and so
    // outlive it.
    host.currentDebugger = &debugger;
    host.targetConnected = true;
    host.state = 3;
    host.context = &context;
    setDebugWindowHost(&host);
    bool ok = threadsShot(output, directory);
    // &= does not short-circuit, so the trace picture is made even when the threads check fails.
    ok &= traceShot(output);
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
