// The build log and the memory usage window for review: a log with a
// running, a finished, a failed and a terminated card, the failed one open
// with its step and diagnostics (buildlog.png), and a memory usage window
// with an overflowing segment opened to its sections (memoryusage.png), and
// the log's text page with bold and italic tool output, its filter buttons
// and line icons (textpage.png).
// Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"
#include "tests/build/segmentobjectfile.h"

#include "build/buildhost.h"
#include "build/buildlog.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "build/memoryusagewindow.h"
#include "console/diagnosticfilterbuttons.h"
#include "console/diagnostictextlogwidget.h"
#include "objectfile/objectfileinterface.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/buildlogsink.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/studiofonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>

#include <memory>

namespace {

// Fills in a location for one tool message. The kind goes straight into the severity; the calls
// below pass 3 with texts worded as warnings and 4 with errors. Both strings are read as Latin-1,
// so they should stay plain ASCII, and the column is 5 for every location.
Bookmark diagnostic(const char *file, int line, int kind, const char *message)
{
    Bookmark location;
    location.setUrl(QString::fromLatin1(file));
    location.setLine(line);
    location.setColumn(5);
    location.setSeverity(kind);
    location.setTitle(QString::fromLatin1(message));
    return location;
}

// A finished output file with a flash and a RAM segment, the RAM one
// overflowing by its .heap section.
class SampleObjectFile : public buildtest::SegmentObjectFile
{
public:
    SampleObjectFile()
    {
        addSegment("FLASH", 0x08000000, 0x20000, 0);
        // The last figure is the sum of the three RAM sections below: 0x320 + 0x1CE0 + 0x3400 =
        // 0x5400, which is 0x400 more than the segment's 0x5000. Change a RAM section's size and
        // this number has to change with it.
        addSegment("RAM", 0x20000000, 0x5000, 0x5400);
        // Within a segment each section starts where the one before it ends: .text at 0x08000188
        // plus 0x9A30 gives 0x08009BB8 for .rodata, and .bss at 0x20000320 plus 0x1CE0 gives
        // 0x20002000 for .heap.
        const buildtest::SectionRow sections[] = {
            {".vectors", 0x08000000, 0x188}, {".text", 0x08000188, 0x9A30}, {".rodata", 0x08009BB8, 0x1840},
            {".data", 0x20000000, 0x320},    {".bss", 0x20000320, 0x1CE0},  {".heap", 0x20002000, 0x3400}};
        for (const buildtest::SectionRow &section : sections)
            addSection(section);
    }
};

class SampleHost : public BuildHost
{
public:
    // The pointer leads to the host's own member, so it is good only while the host lives. The
    // caller must not delete it.
    ObjectFileInterface *activeObjectFile() override { return &file; }
    SampleObjectFile file;
};

// Red has to exceed both green and blue by more than 50, which accepts blended edge pixels as well
// as the pure colour: (200, 149, 149) passes, (200, 150, 150) does not. Greys and white fail
// because their channels are equal.
bool isReddish(const QColor &c)
{
    return c.red() > c.green() + 50 && c.red() > c.blue() + 50;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    SampleHost host;
    // Nothing passes the object file to the memory usage window further down, so the host is
    // registered before either window is built.
    setBuildHost(&host);
    bool ok = true;
    // The text page's filter buttons read their settings when the log is made.
    QTemporaryDir settingsRoot;
    // The settings live under a temporary directory, so the picture does not depend on the user's
    // own configuration. The object is declared after the directory and is therefore destroyed
    // before the directory is removed.
    auto settings = std::make_unique<EnvironmentSettings>(false, settingsRoot.filePath(QStringLiteral("shared")),
                                                          settingsRoot.filePath(QStringLiteral("version")),
                                                          QStringList{QStringLiteral("UTF-8")});
    for (const char *key : {"Environment/Build Log/Show Errors", "Environment/Build Log/Show Warnings",
                            "Environment/Build Log/Show Notes", "Environment/Build Log/Show Command Lines",
                            "Environment/Build Log/Show Other Lines",
                            "Environment/Build Log/Show Errors In Vertical Scroll Bar",
                            "Environment/Build Log/Show Warnings In Vertical Scroll Bar"})
        settings->setting(QString::fromLatin1(key))->setValue(true);
    settings->setting(QStringLiteral("Environment/Build Log/Order"))->setStringValue(QStringLiteral("Time"));

    BuildLog log(nullptr, "build-log");
    log.setWindowTitle(QStringLiteral("Build log"));
    BuildLogModel *model = log.model();
    // The start times are set back from this one moment, which gives the cards different durations
    // without any waiting.
    const QDateTime now = QDateTime::currentDateTime();

    // endGroup takes no entry, so it works on the group opened last. Each beginGroup needs its
    // endGroup before the next card starts, or that card would be nested in this one.
    BuildLogEntry *done = model->beginGroup(QStringLiteral("Building 'bootloader' from solution 'demo' in configuration 'Release'"),
                                            BuildLogFlag::Timed | BuildLogFlag::FilesRate | BuildLogFlag::SuccessFill);
    model->resetSteps(done, 24);
    model->setDoneSteps(done, 24);
    // The start is moved back 3400 ms before the group is ended, so the finished card spans about
    // 3.4 seconds.
    done->setStartTime(now.addMSecs(-3400));
    model->endGroup(QStringLiteral("Build complete"), QString());

    BuildLogEntry *failed = model->beginGroup(QStringLiteral("Building 'app' from solution 'demo' in configuration 'Debug'"),
                                              BuildLogFlag::Timed);
    failed->setStartTime(now.addMSecs(-12600));
    // The step begins while the failed build is still open and so becomes its child. The first of
    // the two endGroup calls below closes the step, the second closes the build.
    BuildLogEntry *step = model->beginGroup(QStringLiteral("Compiling 'main.c'"), 0x10004000);
    model->addProcessedOutput(0, step, diagnostic("/demo/src/main.c", 42, 3, "unused variable 'count' [-Wunused-variable]"));
    model->addProcessedOutput(0, step, diagnostic("/demo/src/main.c", 57, 4, "'ledState' undeclared (first use in this function)"));
    model->endGroup(QStringLiteral("Failed"), QString());
    model->endGroup(QStringLiteral("Build failed"), QStringLiteral("%1 step"));

    BuildLogEntry *stopped = model->beginGroup(QStringLiteral("Building 'tests' from solution 'demo' in configuration 'Debug'"),
                                               BuildLogFlag::Timed);
    stopped->setStartTime(now.addMSecs(-5100));
    model->addMessage(QStringLiteral("Compiling 'suite.c'"), 0);
    // The entry is marked as terminated while its group is still open; the endGroup after it then
    // closes the group, so that the next card starts at the top level.
    log.terminated(stopped);
    model->endGroup();

    // This group is never ended, which keeps the card in its running state, with 4 of 10 steps
    // done, while both pictures of the log are taken.
    BuildLogEntry *running = model->beginGroup(QStringLiteral("Building 'driver' from solution 'demo' in configuration 'Debug'"),
                                               BuildLogFlag::Timed | BuildLogFlag::FilesRate);
    running->setStartTime(now.addMSecs(-4000));
    model->resetSteps(running, 10);
    model->setDoneSteps(running, 4);
    model->addError(running, QStringLiteral("driver.c:9: error: expected ';'"), 0);

    log.resize(820, 440);
    log.show();
    model->setOpen(failed, true);
    // The step lies inside the failed build, so both must be open before its diagnostics can be
    // seen.
    model->setOpen(step, true);
    model->setSelectedEntry(nullptr);
    // Handling the first round of events can queue more, such as a repaint after a layout; the
    // second round picks that up before the grab.
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage logImage = log.grab().toImage();
    logImage.save(output + QStringLiteral("/buildlog.png"));
    BuildLogListView *view = log.listViewWidget();
    const QRect failedRect = view->visualItemRect(log.itemOf(failed));
    // The right edge of column 1, in the coordinates of the list's contents. They match the
    // viewport as long as the list is not scrolled sideways.
    const int statusRight = view->header()->sectionPosition(1) + view->header()->sectionSize(1);
    // The probe point lies 23 pixels left of that edge, halfway down the card's row: an edge at
    // 700 gives x = 677. It is mapped from the viewport to the log because the picture shows the
    // whole log.
    const QPoint badge = view->viewport()->mapTo(&log, QPoint(statusRight - 23, failedRect.center().y()));
    if (!isReddish(logImage.pixelColor(badge))) {
        std::fprintf(stderr, "probe failed: the failed card's badge is %s\n",
                     qPrintable(logImage.pixelColor(badge).name()));
        ok = false;
    }

    model->addPlainOutput(1, QStringLiteral("arm-none-eabi-gcc -c -mcpu=cortex-m3 -mthumb -O1 src/main.c -o obj/main.o"),
                          BuildLogFlag::CommandLine);
    // The escape sequences are ANSI styles: 1 turns bold on, 0 resets everything, 3 turns italic
    // on and 23 turns it off. The file position is therefore bold and 'count' italic.
    model->addPlainOutput(1, QStringLiteral("\x1b[1msrc/main.c:42:9:\x1b[0m warning: unused variable \x1b[3m'count'\x1b[23m"),
                          0, diagnostic("/demo/src/main.c", 42, 3, "unused variable 'count'"));
    model->addPlainOutput(2, QStringLiteral("\x1b[1msrc/led.c:57:5:\x1b[0m error: 'ledState' undeclared"), 0,
                          diagnostic("/demo/src/led.c", 57, 4, "'ledState' undeclared"));
    model->addPlainOutput(0, QStringLiteral("Build failed"), BuildLogFlag::SummaryLine);
    log.show();
    log.showView(1);
    log.locateNext();
    // The buttons take their counts from their timer.
    log.textView()->filterButtons()->updateButtons();
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage pageImage = log.grab().toImage();
    pageImage.save(output + QStringLiteral("/textpage.png"));
    // The error row shows the error pictogram's red in its gutter.
    DiagnosticTextLogWidget *page = log.textView();
    int errorLine = -1;
    // The search ends at the first error line, and errorLine stays -1 when there is none. The cast
    // relies on the page holding only DiagnosticTextLogLine objects.
    for (int i = 0; i < page->lineCount() && errorLine < 0; ++i) {
        if (static_cast<DiagnosticTextLogLine *>(page->line(i))->isError())
            errorLine = i;
    }
    const QPoint pageOrigin = page->mapTo(&log, QPoint(0, 0));
    // The page is painted in rows, so the line index is first turned into a row. With the page at
    // y = 60, a contents top of 1, row 3 and a line height of 16, the band starts at 60 + 1 + 48 =
    // 109.
    const int errorTop = pageOrigin.y() + page->contentsRect().top() + page->rowForLine(errorLine) * page->lineHeight();
    bool red = false;
    // Scans the gutter of that one row. Without an error line the first condition stops the loop
    // at once, red stays false and the probe fails.
    for (int y = errorTop; errorLine >= 0 && y < errorTop + page->lineHeight(); ++y) {
        for (int x = pageOrigin.x() + page->contentsRect().left();
             x < pageOrigin.x() + page->contentsRect().left() + page->gutterWidth(); ++x)
            red = red || isReddish(pageImage.pixelColor(x, y));
    }
    if (!red) {
        std::fprintf(stderr, "probe failed: no error icon in the gutter of the text page's error row\n");
        ok = false;
    }
    log.hide();

    MemoryUsageWindow memory(QStringLiteral("Memory Usage"), QIcon(), "MemoryUsage");
    memory.resize(520, 420);
    memory.show();
    QApplication::processEvents();
    // Row 1 is taken to be the RAM segment, the second one added. With fewer rows nothing is
    // opened and the picture is still saved.
    if (memory.listView()->topLevelItemCount() > 1)
        memory.listView()->topLevelItem(1)->setExpanded(true);
    QApplication::processEvents();
    QApplication::processEvents();
    memory.grab().toImage().save(output + QStringLiteral("/memoryusage.png"));
    // The host is a local variable, so its registration is withdrawn before it is destroyed.
    setBuildHost(nullptr);
    return ok ? 0 : 1;
}
