// The memory summary after a build: the region records made from a
// program's sections, the texts and the painted row of the summary item,
// and end to end a Cortex-M program built with arm-none-eabi-gcc, measured
// against arm-none-eabi-size.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "build/buildlog.h"
#include "build/memoryusagewindow.h"
#include "mainwindow/studiowindow/memorysummarylistviewitem.h"
#include "support/memoryrange.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/project/minimalprojectsystem.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

using Region = MemorySummaryListViewItem::Region;
using Segments = QList<MemoryMeterSegment>;

// The 64-bit type matters: 1 << 30 still fits an int, but the multiples used below, 5 * GiB and 8
// * GiB, would overflow one.
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// "start+length:colour" per segment.
QStringList describe(const Segments &segments)
{
    QStringList texts;
    for (const MemoryMeterSegment &segment : segments) {
        // A colour other than pure green or red is written as its #rrggbb name, so an unexpected
        // one shows readably in a failed comparison.
        texts.append(QStringLiteral("%1+%2:%3")
                         .arg(segment.start)
                         .arg(segment.length)
                         .arg(segment.color == QColor(Qt::green) ? QStringLiteral("green")
                                                                 : segment.color == QColor(Qt::red)
                                                                       ? QStringLiteral("red")
                                                                       : segment.color.name()));
    }
    return texts;
}

// A project system whose one project is an executable with the given
// output file and memory map.
class MappedProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    bool isExecutable(ProjectElement *, const QString &) override { return true; }
    QString outputFilePath(ProjectElement *, const QString &, int) override { return output; }
    // Reports the regions of map as read-write ranges under their own names and returns false when
    // map is empty. A region's own used size is not passed on.
    bool memorySegments(ProjectElement *, const QString &, bool merge, MemoryRangeList &ranges) override
    {
        // The end handed over is the last address inside the region: 0x08000000 with 64 KB ends at
        // 0x0800FFFF. A region of size 0 would get an end below its start, so map must hold
        // regions with a size.
        for (const MemoryRegion &region : map)
            ranges.addRange(region.start, region.start + region.size - 1, MemoryRange::ReadWrite, merge,
                            region.name.toUtf8());
        return !map.isEmpty();
    }
    // Handed out afresh on each call, so a test can point the project at another file between two
    // reads, as endToEnd does with missing.elf.
    QString output;
    QList<MemoryRegion> map;
};

// The window opening object files as the product layer does.
class ObjectFileWindow : public BuildTestWindow
{
public:
    // Loads the file and wraps it in the interface the caller reads. The window keeps ownership of
    // both, so the returned pointer is valid until closeObjectFile gets it back; a file that
    // throws an HException gives nullptr instead.
    ObjectFileInterface *openObjectFile(const Path &path, bool) override
    {
        try {
            file = std::make_unique<ElfDwarfFile>(path);
            file->load(false, 0, false, false, false, 0);
        } catch (const HException &) {
            return nullptr;
        }
        objectFile = std::make_unique<ElfDwarfObjectFileInterface>(file.get());
        return objectFile.get();
    }
    void closeObjectFile(ObjectFileInterface *closed) override
    {
        // A pointer other than the one currently open is ignored. The interface goes first because
        // it was built on the raw pointer of file.
        if (closed == objectFile.get()) {
            objectFile.reset();
            file.reset();
        }
    }
    // Declared before objectFile, so that when the window is destroyed with a file still open,
    // members go in reverse order and the interface goes before the file it was built on.
    std::unique_ptr<ElfDwarfFile> file;
    std::unique_ptr<ElfDwarfObjectFileInterface> objectFile;
};

// Paints the item alone into an image of the given width, without showing the view. Callers run
// setup() first, since the image takes its height from the item.
QImage renderRow(MemorySummaryListViewItem &item, QTx::ListView &view, int width)
{
    QImage image(width, item.height(), QImage::Format_ARGB32);
    // Magenta is a colour no probe expects, so a spot that paintCell leaves unpainted fails its
    // check instead of passing by chance.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // The probes work out their y positions from the view's font metrics, so the row has to be
    // painted in that same font.
    painter.setFont(view.font());
    item.paintCell(&painter, view.palette(), 0, width, 0);
    return image;
}

} // namespace

class TestMemorySummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Region records: sections in the region by address, green inside it
    // and red past its end; the usage text in the binary style and the
    // percentage truncated to one decimal.
    void records_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint64>("ownUsed");
        QTest::addColumn<QList<quint64>>("sections"); // offset, length pairs
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("percentage");
        using L = QList<quint64>;
        // The sections come in descending order, 10240 before 0, and the segments are expected
        // sorted. 14336 of 65536 bytes is 21.875%, which tells truncation (21.8%) from rounding
        // (21.9%).
        QTest::newRow("two sections at the start")
            << quint64(65536) << quint64(0) << L{4096 + 6144, 4096, 0, 10240} << true
            << QStringList{"0+10240:green", "10240+4096:green"} << "14.0 KB of 64.0 KB used" << "21.8%";
        // The section runs from 63488 to 68608, so it is split at 65536 into 2048 green and 3072
        // red bytes. All 5120 bytes count as used, including those past the end: 5120 / 65536 is
        // 7.8%.
        QTest::newRow("past the end") << quint64(65536) << quint64(0) << L{63488, 5120} << true
                                      << QStringList{"63488+2048:green", "65536+3072:red"}
                                      << "5.0 KB of 64.0 KB used" << "7.8%";
        // The percentage is not capped at 100: 5120 of 4096 bytes is 125%.
        QTest::newRow("more than the region")
            << quint64(4096) << quint64(0) << L{0, 5120} << true << QStringList{"0+4096:green", "4096+1024:red"}
            << "5.0 KB of 4.0 KB used" << "125.0%";
        // The section starts at 8192, past the region's end at 4096, so makeRegion returns false.
        // The record must still carry the region's size, because the usage text is read from it
        // afterwards.
        QTest::newRow("no section inside") << quint64(4096) << quint64(0) << L{8192, 16} << false << QStringList()
                                           << "0 bytes of 4.0 KB used" << "0.0%";
        // A region of size 0 reached through its own used size: every
        // section red, no percentage and no division by zero.
        QTest::newRow("size 0") << quint64(0) << quint64(4096) << L{0, 1024} << true
                                << QStringList{"0+1024:red"} << "1.0 KB of 0 bytes used" << "";
        // Cut to 32 bits, 8 GiB would become 0 and 5 GiB would become 1 GiB, so the segment and
        // both texts hold only if the sizes stay 64 bits wide all the way.
        QTest::newRow("above 4 GiB") << quint64(8 * GiB) << quint64(0) << L{GiB, 5 * GiB} << true
                                     << QStringList{QStringLiteral("%1+%2:green").arg(GiB).arg(5 * GiB)}
                                     << "5,120 MB of 8,192 MB used" << "62.5%";
    }
    void records()
    {
        QFETCH(quint64, size);
        QFETCH(quint64, ownUsed);
        QFETCH(QList<quint64>, sections);
        QFETCH(bool, recorded);
        QFETCH(QStringList, segments);
        QFETCH(QString, usage);
        QFETCH(QString, percentage);
        // The region starts at 4 GiB, so every section address needs more than 32 bits. The
        // expected segments are offsets from this start, not addresses.
        const std::uint64_t start = 0x100000000ull;
        QList<MemorySection> program;
        // Two values make one section; the bound i + 1 keeps a stray last value from being read as
        // half a pair.
        for (qsizetype i = 0; i + 1 < sections.size(); i += 2)
            program.append({QStringLiteral("s%1").arg(i), start + sections[i], sections[i + 1]});
        Region record;
        QCOMPARE(MemorySummaryListViewItem::makeRegion({QStringLiteral("RAM"), start, size, ownUsed}, program, record),
                 recorded);
        QCOMPARE(describe(record.segments), segments);
        QCOMPARE(MemorySummaryListViewItem::usageText(record, 1), usage);
        QCOMPARE(MemorySummaryListViewItem::percentageText(record), percentage);
    }

    void geometry()
    {
        // Declared before the view, so the settings exist for the view's whole life and are
        // destroyed after it.
        StudioSettings settings;
        StudioListView view;
        auto *first = new StudioListViewItem(&view, nullptr, QStringLiteral("Build complete"));
        auto *item = new MemorySummaryListViewItem(&view, first);
        for (const char *name : {"FLASH", "RAM", "CCM"})
            item->appendRegion({QLatin1String(name), 1024, 512, {{0, 512, Qt::green}}});
        // Three slots of 216 pixels take 648 of the 700, which leaves 52 for the space around and
        // between them.
        QCOMPARE(item->slotWidth(700), 216);
        item->setup();
        // The height follows the font, two text lines plus 37 fixed pixels, while the width below
        // is a fixed number.
        QCOMPARE(item->height(), 2 * view.fontMetrics().height() + 37);
        QCOMPARE(item->width(view.fontMetrics(), &view, 0), 252);
    }

    // Pixel probes on a rendered row of one region whose program overflows
    // it: the bar is scaled to the used size, green up to the region's end
    // and red after it; the top line in the button colour below a row.
    void paintedRow()
    {
        StudioSettings settings;
        StudioListView view;
        auto *first = new StudioListViewItem(&view, nullptr, QStringLiteral("Build complete"));
        auto *item = new MemorySummaryListViewItem(&view, first);
        Region region;
        // Twice the region's size, so half of the used bytes lie inside the region and half past
        // its end.
        QVERIFY(MemorySummaryListViewItem::makeRegion({QStringLiteral("RAM"), 0, 4096, 0}, {{"data", 0, 8192}}, region));
        item->appendRegion(region);
        item->setup();
        const int width = 232; // one slot of 200 pixels
        QCOMPARE(item->slotWidth(width), 200);
        const QImage image = renderRow(*item, view, width);
        const int h = view.fontMetrics().height();
        // One text line, then 18 pixels further down. The value depends on the row's layout and
        // has to change with it, here and in paintedEdgeRegions.
        const int barMiddle = h + 6 + 12;
        // Inside the bar's frame the 198 pixels stand for 8192 bytes.
        GUITEST_VERIFY_COLOR(image, QPoint(16 + 1 + 40, barMiddle), QColor(Qt::green), 0);
        // The region ends halfway, at pixel 99 of 198. Pixel 40 stands for about byte 1655, inside
        // the region, and pixel 160 for about byte 6620, past its end.
        GUITEST_VERIFY_COLOR(image, QPoint(16 + 1 + 160, barMiddle), QColor(Qt::red), 0);
        // The slot covers x 16 to 215, so x 230 lies right of it and shows the plain background.
        GUITEST_VERIFY_COLOR(image, QPoint(width - 2, barMiddle), view.palette().color(QPalette::Base), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(width / 2, 0), view.palette().color(QPalette::Button), 0);
    }

    // The edge regions painted: a region of size 0 known by its own used
    // size has its whole bar red; a region above 4 GiB places its section
    // by the full 64-bit sizes (1 GiB in, 5 GiB long, of 8 GiB).
    void paintedEdgeRegions_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint64>("ownUsed");
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QList<double>>("places"); // along the bar, 0 to 1
        QTest::addColumn<QList<QColor>>("colours");
        // The colour expected on a part of the bar that no section covers.
        const QColor empty(240, 240, 240);
        // The section is 1024 bytes against an own used size of 4096, yet the probe at 0.9 must be
        // red too: the bar may not leave the remaining three quarters empty.
        QTest::newRow("size 0") << quint64(0) << quint64(4096) << quint64(0) << quint64(1024)
                                << QList<double>{0.1, 0.5, 0.9}
                                << QList<QColor>{QColor(Qt::red), QColor(Qt::red), QColor(Qt::red)};
        // The section covers 1/8 to 6/8 of the bar, 0.125 to 0.75, so the probes at 0.0625 and
        // 0.875 fall on either side of it and those at 0.375 and 0.7 inside it.
        QTest::newRow("above 4 GiB") << quint64(8 * GiB) << quint64(0) << quint64(GiB) << quint64(5 * GiB)
                                     << QList<double>{0.0625, 0.375, 0.7, 0.875}
                                     << QList<QColor>{empty, QColor(Qt::green), QColor(Qt::green), empty};
    }
    void paintedEdgeRegions()
    {
        QFETCH(quint64, size);
        QFETCH(quint64, ownUsed);
        QFETCH(quint64, offset);
        QFETCH(quint64, length);
        QFETCH(QList<double>, places);
        QFETCH(QList<QColor>, colours);
        StudioSettings settings;
        StudioListView view;
        auto *item = new MemorySummaryListViewItem(&view, nullptr);
        const std::uint64_t start = 0x100000000ull;
        Region region;
        QVERIFY(MemorySummaryListViewItem::makeRegion({QStringLiteral("RAM"), start, size, ownUsed},
                                                      {{QStringLiteral("data"), start + offset, length}}, region));
        item->appendRegion(region);
        item->setup();
        const int width = 232; // one slot of 200 pixels, its bar's inside 198 wide from x 17
        const QImage image = renderRow(*item, view, width);
        const int barMiddle = view.fontMetrics().height() + 6 + 12;
        // Places stay below 1 so that the probe remains inside the frame: 0.9 gives 17 + 178, x
        // 195, where the last inner pixel is x 214.
        for (qsizetype i = 0; i < places.size(); ++i)
            GUITEST_VERIFY_COLOR(image, QPoint(17 + int(places[i] * 198), barMiddle), colours[i], 0);
    }

    // Without a record only the background and the top line are painted.
    void rowWithoutRecords()
    {
        StudioSettings settings;
        StudioListView view;
        auto *first = new StudioListViewItem(&view, nullptr, QStringLiteral("Build complete"));
        auto *item = new MemorySummaryListViewItem(&view, first);
        item->setup();
        const QImage image = renderRow(*item, view, 700);
        const QColor base = view.palette().color(QPalette::Base);
        // Starts at 1 because row 0 holds the top line, which is checked separately below. The
        // steps of 3 and 7 take a sample of the pixels, not each one.
        for (int y = 1; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 7)
                GUITEST_VERIFY_COLOR(image, QPoint(x, y), base, 0);
        }
        GUITEST_VERIFY_COLOR(image, QPoint(350, 0), view.palette().color(QPalette::Button), 0);
    }

    // A Cortex-M program built here: the used size of each region is the
    // sum python3 computes from arm-none-eabi-size -A; the row follows the
    // log's last top-level row and is selected.
    void endToEnd()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"),
                                                        QStringLiteral("gcc-arm-none-eabi"));
        if (gcc.isEmpty())
            return;
        if (testrequire::requireProgram(QStringLiteral("python3")).isEmpty())
            return;
        QTemporaryDir directory;
        // The non-zero initialiser puts table's 1200 bytes in .data, and the const array puts 700
        // bytes in .rodata, so both RAM and FLASH get contents. _start is the entry point because
        // the program is linked without the standard library.
        QVERIFY(writeBuildFile(directory.filePath(QStringLiteral("main.c")),
                               "int table[300] = {1};\n"
                               "const char text[700] = \"constant\";\n"
                               "int main(void) { for (;;) table[0] += text[table[1]]; }\n"
                               "void _start(void) { main(); }\n"));
        // .data is placed in RAM with no separate load region, so its bytes count towards RAM and
        // not towards FLASH as well.
        QVERIFY(writeBuildFile(directory.filePath(QStringLiteral("link.ld")),
                               "MEMORY {\n"
                               "  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 64K\n"
                               "  RAM (rw) : ORIGIN = 0x20000000, LENGTH = 20K\n"
                               "}\n"
                               "ENTRY(_start)\n"
                               "SECTIONS {\n"
                               "  .text : { __text_load_start__ = .; *(.text*) } > FLASH\n"
                               "  .rodata : { __rodata_load_start__ = .; *(.rodata*) } > FLASH\n"
                               "  .data : { __data_load_start__ = .; *(.data*) } > RAM\n"
                               "}\n"));
        QString output;
        QCOMPARE(runBuildTool(gcc,
                     {QStringLiteral("-mcpu=cortex-m3"), QStringLiteral("-mthumb"), QStringLiteral("-nostdlib"),
                      QStringLiteral("-O1"), QStringLiteral("-T"), QStringLiteral("link.ld"), QStringLiteral("main.c"),
                      QStringLiteral("-o"), QStringLiteral("app.elf")},
                     directory.path(), &output),
                 0);
        // The same regions appear three times: here, in link.ld's MEMORY block and in the script's
        // list (64 KB is 65536, 20 KB is 20480). A change to one has to be made in all three.
        const QList<MemoryRegion> map{{QStringLiteral("FLASH"), 0x08000000, 64 * 1024, 0},
                                      {QStringLiteral("RAM"), 0x20000000, 20 * 1024, 0}};
        // Table lines have three fields with a number in the second, which leaves out the headings
        // and the total. A section counts with its whole size where its start address lies, so
        // sections listed at address 0, such as .comment, fall outside both regions.
        const QString script = QStringLiteral(
            "import subprocess, sys\n"
            "out = subprocess.run(['arm-none-eabi-size', '-A', sys.argv[1]], capture_output=True, text=True,\n"
            "                     check=True).stdout\n"
            "regions = [('FLASH', 0x08000000, 65536), ('RAM', 0x20000000, 20480)]\n"
            "used = {name: 0 for name, _, _ in regions}\n"
            "for line in out.splitlines():\n"
            "    parts = line.split()\n"
            "    if len(parts) != 3 or not parts[1].isdigit():\n"
            "        continue\n"
            "    size, address = int(parts[1]), int(parts[2])\n"
            "    for name, start, length in regions:\n"
            "        if size and start <= address < start + length:\n"
            "            used[name] += size\n"
            "print(' '.join('%s=%d' % (name, used[name]) for name, _, _ in regions))\n");
        // check=True makes the script fail when arm-none-eabi-size fails, so that also shows up as
        // a non-zero exit code here.
        QCOMPARE(runBuildTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, QStringLiteral("app.elf")},
                     directory.path(), &output),
                 0);
        const QString expected = output.trimmed();
        // Both regions must have contents; with a used size of 0, the comparison below could also
        // pass for a section that was never read.
        QVERIFY2(!expected.contains(QRegularExpression(QStringLiteral("=0\\b"))), qPrintable(expected));

        StudioSettings settings;
        ObjectFileWindow window;
        MacroTable macros;
        MappedProjectSystem system(&macros);
        system.output = directory.filePath(QStringLiteral("app.elf"));
        system.map = map;
        auto root = system.createElement(QStringLiteral("solution"));
        // The raw pointer is taken before the move, since setSolution receives the element and
        // root is empty afterwards.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
        window.useProjectSystem(&system);
        // The window's main build log, ending with the build's result row.
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        log->addSuccess(QStringLiteral("Build complete"), 0, QDateTime::currentDateTime(), 1);
        StudioListView *view = log->listView();
        QCOMPARE(view->topLevelItemCount(), 1);
        QTreeWidgetItem *last = view->topLevelItem(0);
        window.commands()->showMemorySummary(project, QStringLiteral("Debug"));
        QCOMPARE(view->topLevelItemCount(), 2);
        QCOMPARE(view->topLevelItem(0), last);
        // Tree items are not QObjects, so the type is checked with dynamic_cast.
        auto *summary = dynamic_cast<MemorySummaryListViewItem *>(view->topLevelItem(1));
        QVERIFY(summary);
        QVERIFY(summary->isSelected());
        QCOMPARE(view->currentItem(), summary);
        // Written in the script's own format, "FLASH=n RAM=m", so one string comparison covers the
        // names, the sizes and the order of the regions.
        QStringList actual;
        for (const Region &region : summary->regions())
            actual.append(QStringLiteral("%1=%2").arg(region.name).arg(region.used));
        QCOMPARE(actual.join(QLatin1Char(' ')), expected);
        // The summary has to give the file back through closeObjectFile once it has its numbers; a
        // file still open would leave objectFile set.
        QVERIFY(!window.objectFile);

        // The memory usage window reads the same file through the build
        // host (the active project's output file) and hands it back; a
        // missing output file shows no usage.
        TestProjectWindow projects;
        projects.active = project;
        auto *memory = qobject_cast<MemoryUsageWindow *>(
            LaterObjects::instance().object(QStringLiteral("MemoryUsageWindow")));
        QVERIFY(memory);
        memory->refresh();
        QVERIFY(memory->listView()->topLevelItemCount() >= 1);
        QVERIFY(!window.objectFile);
        // The window still lists the earlier program here, so the second refresh must also clear
        // the old rows, not just fail to add new ones.
        system.output = directory.filePath(QStringLiteral("missing.elf"));
        memory->refresh();
        QCOMPARE(memory->listView()->topLevelItemCount(), 0);
        QCOMPARE(memory->listView()->emptyMessage(), QStringLiteral("No usage information"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included
// here, after the class.
TESSARY_GUI_TEST_MAIN(TestMemorySummary)
#include "tst_memorysummary.moc"
