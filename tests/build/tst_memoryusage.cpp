/*
 * Follows memory usage from segments and sections to rows, gauges and the window that shows them.
 * Most row tests fill a fake object file and pass it through usageSegments, which picks the
 * segments, and usageRows, which turns them and the sections into texts and gauge parts. The
 * window test gets the same fake file from a recording host and counts how often it is asked for.
 * The last large test links a real image and compares its rows with those a separate script
 * computes. Expected numbers are written out, because cutting off decimals, overlaps and 32-bit
 * limits are what the tests are about.
 */
#include "tests/build/buildlogtest.h"
#include "tests/build/segmentobjectfile.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "support/path.h"

#include "build/memoryusage.h"
#include "build/memoryusagewindow.h"
#include "objectfile/objectfileinterface.h"
#include "support/memoryrange.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using buildtest::SectionRow;
using FakeObjectFile = buildtest::SegmentObjectFile;

// Takes the file through both steps with an empty memory map, so only segments of the file itself
// can appear. The segments list merely borrows its pointers, while made owns whatever had to be
// created, so made has to live until usageRows is done. The rows outlive both lists and must not
// refer back to them.
QList<MemoryUsageRow> rowsOf(FakeObjectFile &file, int style)
{
    std::vector<const SegmentInformation *> segments;
    std::vector<std::unique_ptr<SegmentInformation>> made;
    memoryusage::usageSegments(&file, {}, segments, made);
    std::vector<const SectionInformation *> sections;
    file.getSections(sections);
    return memoryusage::usageRows(segments, sections, style);
}

// The gauge parts as "offset+size colour" texts.
QStringList partTexts(const QList<GaugeSegment> &parts)
{
    QStringList texts;
    // Offset and size are hexadecimal without a prefix, so 0x100 bytes at 0xF00 read "f00+100
    // green". A colour that is neither green nor red becomes "other" and so shows up as a
    // difference.
    for (const GaugeSegment &part : parts)
        texts.append(QStringLiteral("%1+%2 %3").arg(part.offset, 0, 16).arg(part.size, 0, 16).arg(
            part.colour == QColor(Qt::green) ? "green" : part.colour == QColor(Qt::red) ? "red" : "other"));
    return texts;
}

// The rows as the oracle prints them.
QStringList rowLines(const QList<MemoryUsageRow> &rows)
{
    QStringList lines;
    const auto line = [](const MemoryUsageRow &row, const QString &indent) -> QString {
        // An empty field keeps its separator, so each line has three bars and the columns stay
        // comparable even where a row has no usage or share.
        const QStringList fields{row.title, row.rangeText, row.usageText, row.percentText};
        return indent + fields.join(QLatin1Char('|'));
    };
    for (const MemoryUsageRow &row : rows) {
        lines.append(line(row, QString()));
        for (const MemoryUsageRow &section : row.children)
            lines.append(line(section, QStringLiteral("  ")));
    }
    return lines;
}

// Runs a program to its end: whether it succeeded, and its standard output.
bool runToEnd(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // The order of the conditions matters: an exit code means something only after the program has
    // finished, and finished normally. A program that cannot be started also ends up here, as
    // there is nothing to wait for. The limit is 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << process.readAllStandardError();
        return false;
    }
    // Callers that only need to know about success leave the pointer null.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

} // namespace

// Makes the list type known to QVariant's type system, which the test table needs to store it as a
// column.
Q_DECLARE_METATYPE(QList<SectionRow>)

class TestMemoryUsage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A segment's row: its range, the bytes its sections cover (overlaps
    // once) in both size styles, and its share.
    void segmentTexts_data()
    {
        // A value must have exactly its column's type, hence the casts and the u suffixes in the
        // rows below.
        QTest::addColumn<std::uint64_t>("start");
        QTest::addColumn<std::uint32_t>("size");
        QTest::addColumn<QList<SectionRow>>("sections");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("percent");
        // The two sections share 0x1800 to 0x1fff. Together they cover 0x1000 to 0x27ff, which is
        // 0x1800 or 6144 bytes, and not the 8192 their sizes add up to.
        const QList<SectionRow> overlapping{{".text", 0x1000, 0x1000}, {".rodata", 0x1800, 0x1000}};
        // Style 0 divides by 1000 and cuts off further decimals: 6144 gives 6.1 and 32768 gives
        // 32.7, not 32.8. The share is 6144 / 32768 = 18.75%, printed as 18.7%.
        QTest::newRow("overlap, style 0") << std::uint64_t(0x1000) << 0x8000u << overlapping << 0
                                          << "00001000-00008fff" << "6.1 kB of 32.7 kB used" << "18.7%";
        // Style 1 divides by 1024 and writes KB, so the same bytes come out as 6.0 and 32.0. The
        // share does not depend on the style.
        QTest::newRow("overlap, style 1") << std::uint64_t(0x1000) << 0x8000u << overlapping << 1
                                          << "00001000-00008fff" << "6.0 KB of 32.0 KB used" << "18.7%";
        // A size of 0x80000000 does not fit a signed 32-bit number and would turn negative there.
        // 0x40000000 is 1,073,741,824 bytes, hence 1,073.7 MB, with a comma between the thousands.
        QTest::newRow("2 GiB segment") << std::uint64_t(0x20000000) << 0x80000000u
                                       << QList<SectionRow>{{".bss", 0x20000000, 0x40000000}} << 0
                                       << "20000000-9fffffff" << "1,073.7 MB of 2,147.4 MB used" << "50.0%";
        // The start is 0x100000010, of which the range shows 00000010. Used sizes this small are
        // given in bytes, while the 16 bytes of the whole are 0.016 kB and print as 0.0. The share
        // comes from the bytes, 4 of 16, and not from the rounded texts.
        QTest::newRow("high addresses keep their low 32 bits")
            << std::uint64_t(0x100000000ull + 0x10) << 0x10u << QList<SectionRow>{{".x", 0x100000010ull, 4}} << 0
            << "00000010-0000001f" << "4 bytes of 0.0 kB used" << "25.0%";
    }

    void segmentTexts()
    {
        QFETCH(std::uint64_t, start);
        QFETCH(std::uint32_t, size);
        QFETCH(QList<SectionRow>, sections);
        QFETCH(int, style);
        QFETCH(QString, range);
        QFETCH(QString, usage);
        QFETCH(QString, percent);
        FakeObjectFile file;
        // The segment claims no used size itself, so the usage in the text has to come from its
        // sections.
        file.addSegment("FLASH", start, size, 0);
        for (const SectionRow &section : sections)
            file.addSection(section);
        const QList<MemoryUsageRow> rows = rowsOf(file, style);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().rangeText, range);
        QCOMPARE(rows.first().usageText, usage);
        QCOMPARE(rows.first().percentText, percent);
        // Overlapping sections are merged for the sum only; each of them still gets a row of its
        // own.
        QCOMPARE(qsizetype(rows.first().children.size()), sections.size());
        QVERIFY(rows.first().sections);
    }

    // Gauge parts: green inside the segment, red beyond its end; the full
    // scale is the larger of size and used size; a section of size 0 gets a
    // row and no part.
    void gaugeParts_data()
    {
        QTest::addColumn<std::int32_t>("used");
        QTest::addColumn<QList<SectionRow>>("sections");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<std::uint64_t>("fullScale");
        QTest::addColumn<QStringList>("sectionTexts");
        // The section runs from 0xF00 to 0x10FF and the segment ends at 0x1000, so it is split
        // there into 0x100 green and 0x100 red. The used size 0x1100 exceeds the size and becomes
        // the full scale, but the text still measures against the size: 512 of 4096 bytes is
        // 12.5%.
        QTest::newRow("overflow by 0x100") << std::int32_t(0x1100) << QList<SectionRow>{{".data", 0xF00, 0x200}}
                                           << QStringList{"f00+100 green", "1000+100 red"} << std::uint64_t(0x1100)
                                           << QStringList{"00000f00-000010ff", "512 bytes of 4.0 kB used", "12.5%"};
        // A range without bytes has no last address, so only the start is printed.
        QTest::newRow("size 0 section") << std::int32_t(0) << QList<SectionRow>{{".empty", 0x200, 0}} << QStringList{}
                                        << std::uint64_t(0x1000)
                                        << QStringList{"00000200", "0 bytes of 4.0 kB used", "0.0%"};
        // Parts are not merged: 0x400 to 0x7ff is covered by both, unlike in the segment's used
        // sum. The texts belong to the first section, whose 2048 of 4096 bytes make 50.0%.
        QTest::newRow("overlapping sections each get parts")
            << std::int32_t(0) << QList<SectionRow>{{".a", 0x0, 0x800}, {".b", 0x400, 0x800}}
            << QStringList{"0+800 green", "400+800 green"} << std::uint64_t(0x1000)
            << QStringList{"00000000-000007ff", "2.0 kB of 4.0 kB used", "50.0%"};
    }

    void gaugeParts()
    {
        QFETCH(std::int32_t, used);
        QFETCH(QList<SectionRow>, sections);
        QFETCH(QStringList, parts);
        QFETCH(std::uint64_t, fullScale);
        QFETCH(QStringList, sectionTexts);
        FakeObjectFile file;
        // The segment starts at address 0, so offsets in the gauge equal the addresses of the
        // sections.
        file.addSegment("RAM", 0, 0x1000, used);
        for (const SectionRow &section : sections)
            file.addSection(section);
        const QList<MemoryUsageRow> rows = rowsOf(file, 0);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(partTexts(rows.first().gauge), parts);
        QCOMPARE(rows.first().fullScale, fullScale);
        const MemoryUsageRow &first = rows.first().children.front();
        // The outer parentheses are needed because the preprocessor would otherwise take the
        // commas inside the braces as separating macro arguments.
        QCOMPARE((QStringList{first.rangeText, first.usageText, first.percentText}), sectionTexts);
        // A section's gauge uses the scale of its segment, so the bars can be compared with each
        // other.
        QCOMPARE(first.fullScale, fullScale);
    }

    // A segment of size 0 with sections in its used size prints no share
    // (never a division by zero); one without gets no row; so does a
    // segment without sections.
    void zeroSizeSegments()
    {
        FakeObjectFile file;
        // The used size of 0x100 alone makes this segment reach over .x at 0x1000 to 0x107f. EMPTY
        // starts where .y does but spans nothing, and BARE has room but no section in it, so
        // neither gets a row.
        file.addSegment("USED", 0x1000, 0, 0x100);
        file.addSegment("EMPTY", 0x4000, 0, 0);
        file.addSegment("BARE", 0x8000, 0x100, 0);
        file.addSection({".x", 0x1000, 0x80});
        file.addSection({".y", 0x4000, 0x80});
        const QList<MemoryUsageRow> rows = rowsOf(file, 0);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().title, QStringLiteral("USED"));
        QCOMPARE(rows.first().percentText, QString());
        // With size 0 the last address would be 0x1000 - 1 = 0xfff, before the start, so the range
        // is the start alone.
        QCOMPARE(rows.first().rangeText, QStringLiteral("00001000"));
        QCOMPARE(memoryusage::percentText(5, 0), QString());
    }

    // If the object file has sections but no segments, the segments are made from the memory map
    // instead. They are kept alive by made, and the plain list only points to them.
    void memoryMapFallback()
    {
        FakeObjectFile file;
        file.addSection({".text", 0x08000010, 0x100});
        std::vector<const SegmentInformation *> segments;
        std::vector<std::unique_ptr<SegmentInformation>> made;
        const auto memoryMap = [](MemoryRangeList &ranges) {
            // The higher range is added first on purpose: the checks below expect FLASH before
            // SRAM, which is the order of the addresses and not of the calls.
            ranges.addRange(0x20000000, 0x20007FFF, MemoryRange::ReadWrite, false, "SRAM");
            ranges.addRange(0x08000000, 0x0801FFFF, MemoryRange::ReadOnly, false, "FLASH");
            return true;
        };
        QVERIFY(memoryusage::usageSegments(&file, memoryMap, segments, made));
        QCOMPARE(segments.size(), size_t(2));
        QCOMPARE(segments[0]->getName(), QStringLiteral("FLASH"));
        // Range ends are inclusive, so the size is 0x0801FFFF - 0x08000000 + 1 = 0x20000.
        QCOMPARE(segments[0]->getSize(), 0x20000);
        QCOMPARE(segments[0]->getUsed(), 0);
        QCOMPARE(segments[1]->getName(), QStringLiteral("SRAM"));
        // Emptied by hand so that the check after the next call sees only what that call added.
        segments.clear();
        // A memory map that cannot be had is no failure: the call succeeds and finds no segments.
        // Only the missing object file below makes it return false.
        QVERIFY(memoryusage::usageSegments(&file, [](MemoryRangeList &) { return false; }, segments, made));
        QVERIFY(segments.empty());
        QVERIFY(!memoryusage::usageSegments(nullptr, memoryMap, segments, made));
    }

    // Painting: gauges of any size paint their parts in place; a full scale
    // of 0 paints the empty bar.
    void gaugePainting_data()
    {
        QTest::addColumn<std::uint64_t>("fullScale");
        QTest::addColumn<std::uint64_t>("offset");
        QTest::addColumn<std::uint64_t>("size");
        QTest::addColumn<bool>("greenInMiddle");
        // The scale needs 33 bits and would be 0 if cut to 32. The upper half of a bar 202 pixels
        // wide starts near x = 101, so the pixel probed at x = 150 is green.
        QTest::newRow("4 GiB scale, upper half") << std::uint64_t(0x100000000ull) << std::uint64_t(0x80000000ull)
                                                 << std::uint64_t(0x80000000ull) << true;
        // 0x0CCCCCCC is a tenth of the scale, so the green ends near x = 20, far left of the
        // probed pixel.
        QTest::newRow("2 GiB scale, lower tenth") << std::uint64_t(0x80000000ull) << std::uint64_t(0)
                                                  << std::uint64_t(0x0CCCCCCCull) << false;
        // A part with a size is given although the scale is 0: it must be left out without a
        // division by zero.
        QTest::newRow("zero scale") << std::uint64_t(0) << std::uint64_t(0) << std::uint64_t(100) << false;
    }

    void gaugePainting()
    {
        QFETCH(std::uint64_t, fullScale);
        QFETCH(std::uint64_t, offset);
        QFETCH(std::uint64_t, size);
        QFETCH(bool, greenInMiddle);
        QImage image(202, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            paintGauge(&painter, 0, 0, 202, 20, fullScale, {{offset, size, QColor(Qt::green)}});
        }
        const QColor middle = image.pixelColor(150, 10);
        // Green only has to stand out from red and blue by more than 30, so a shaded bar passes as
        // well and the exact tint is left open.
        const bool green = middle.green() > middle.red() + 30 && middle.green() > middle.blue() + 30;
        QCOMPARE(green, greenInMiddle);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white)); // the frame leaves its corners out
        QCOMPARE(image.pixelColor(5, 0), QColor(163, 163, 163));
    }

    // The window: no object file leaves it empty with its message; the
    // context menu shows or hides a segment's sections; open rows and the
    // object file's hand-back survive a refresh.
    void windowRowsAndMenu()
    {
        buildtest::RecordingHost host;
        buildtest::MenuRecorder menus;
        MemoryUsageWindow window(QStringLiteral("Memory Usage"), QIcon(), "MemoryUsage");
        window.resize(500, 400);
        // The host has no object file yet. The request counts all the same and is the first of the
        // three checked further down.
        window.refresh();
        QCOMPARE(window.listView()->topLevelItemCount(), 0);
        QCOMPARE(window.listView()->emptyMessage(), QStringLiteral("No usage information"));
        QCOMPARE(window.listView()->emptyMessageFill(), 3873);

        FakeObjectFile file;
        file.addSegment("FLASH", 0x0, 0x1000, 0);
        file.addSegment("RAM", 0x20000000, 0x1000, 0);
        file.addSection({".text", 0x0, 0x100});
        file.addSection({".data", 0x20000000, 0x10});
        host.objectFile = &file;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing called refresh since the file was set, so becoming visible is what made the
        // window read it.
        QVERIFY(window.isUpToDate());
        MemoryUsageListView *view = window.listView();
        QCOMPARE(view->topLevelItemCount(), 2);
        // The file is handed back exactly once, and already while the rows are on show, so the
        // rows must not need it any longer.
        QCOMPARE(host.released, QList<ObjectFileInterface *>{&file});

        QTreeWidgetItem *ram = view->topLevelItem(1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(ram).center());
        QVERIFY(ram->isExpanded());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualItemRect(ram).center());
        QCOMPARE(menus.menus.last(), QStringList{"&Hide Memory Sections"});
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualItemRect(ram->child(0)).center());
        // The menu belongs to segments: the click on a section row, and the next one below all
        // rows, leave the count at 1.
        QCOMPARE(menus.menus.size(), 1);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, view->viewport()->height() - 4));
        QCOMPARE(menus.menus.size(), 1);
        // From here on the recorder also chooses an entry, so the next menu really expands its
        // row. FLASH is still closed and therefore offers Show instead of Hide.
        menus.choose = QStringLiteral("&Show Memory Sections");
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
        QCOMPARE(menus.menus.last(), QStringList{"&Show Memory Sections"});
        QVERIFY(view->topLevelItem(0)->isExpanded());
        // Closed again so that the refresh meets one closed and one open row and has to restore
        // both states.
        view->topLevelItem(0)->setExpanded(false);

        window.invalidate();
        // A visible window refreshes at once when invalidated. The requests so far are the
        // explicit refresh, the showing and this one.
        QCOMPARE(host.objectFileRequests, 3);
        QCOMPARE(view->topLevelItemCount(), 2);
        // The rows are fetched from the view again, because a refresh may replace the items and
        // leave the earlier ram pointer dangling.
        QVERIFY(!view->topLevelItem(0)->isExpanded());
        QVERIFY(view->topLevelItem(1)->isExpanded());
        QCOMPARE(view->topLevelItem(1)->text(0), QStringLiteral("RAM"));

        window.hide();
        window.invalidate();
        // While hidden the window only remembers that it is out of date. The count staying at 3
        // shows that the host was not asked.
        QVERIFY(!window.isUpToDate());
        QCOMPARE(host.objectFileRequests, 3);
        window.clear();
        QCOMPARE(view->topLevelItemCount(), 0);
        QCOMPARE(window.dockSite(QStringLiteral("Standard")), QStringLiteral("*DockRightTop"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightTop"));
    }

    // End to end: an image linked from a fixture whose sections overlap and
    // run past a region, read through the ELF object file, gives the rows
    // python computes from the same file's readelf listing.
    void linkedImageMatchesReadelf()
    {
        const testrequire::Program programs[] = {{"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
                                                 {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
                                                 {"python3", "python3"}};
        // The helper cannot return from its caller, so the test has to leave here itself when a
        // program is missing.
        if (!testrequire::requirePrograms(programs))
            return;
        // Declared before the objects that read the image, so the directory and its files are
        // removed only after those are gone.
        QTemporaryDir directory;
        const QString image = directory.filePath(QStringLiteral("app.elf"));
        const QString script = QFINDTESTDATA("data/memoryusage.ld");
        // The fixture's sections overlap on purpose, which the linker would reject without
        // --no-check-sections. Leaving out the standard library and start files keeps foreign
        // sections out of the image.
        QVERIFY(runToEnd(QStringLiteral("arm-none-eabi-gcc"),
                         {"-mcpu=cortex-m3", "-mthumb", "-O1", "-nostdlib", "-nostartfiles", "-T", script,
                          "-Wl,--no-check-sections", QFINDTESTDATA("data/memoryusage.c"), "-o", image}));
        QString expected;
        QVERIFY(runToEnd(QStringLiteral("python3"),
                         {QFINDTESTDATA("data/memoryusage_oracle.py"), "arm-none-eabi-readelf", image, script},
                         &expected));
        // An empty listing must not count as a match with an empty list of rows.
        QVERIFY(!expected.isEmpty());

        // The braces keep this an object; with parentheses the line would declare a function that
        // takes a Path.
        ElfDwarfFile file{Path(image)};
        file.load(false, 0, false, false, false, 0);
        ElfDwarfObjectFileInterface view(&file);
        std::vector<const SegmentInformation *> segments;
        std::vector<std::unique_ptr<SegmentInformation>> made;
        // No memory map is passed, so the segments can only come from the image itself.
        QVERIFY(memoryusage::usageSegments(&view, {}, segments, made));
        std::vector<const SectionInformation *> sections;
        view.getSections(sections);
        const QStringList lines = rowLines(memoryusage::usageRows(segments, sections, 0));
        // The listing ends in a line break, and skipping empty parts drops the empty piece behind
        // it.
        QCOMPARE(lines, expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        // Comparing both sides cannot show that the fixture still contains what matters, so one
        // section is checked by its fixed range, 0x100 bytes long.
        QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral(".heap|200003c0-200004bf")));
    }

    // A row is 26 pixels plus a line, and another line and 2 with usage.
    void meterRowHeight()
    {
        StudioListView view;
        view.addColumn(QStringLiteral("Gauge"));
        // The two rows differ only in their usage and share texts, so any difference in height
        // comes from these.
        MemoryUsageRow withUsage{"RAM", "0-1", "1 of 2 used", "50.0%", 2, {}, false, {}};
        MemoryUsageRow without{"RAM", "0-1", QString(), QString(), 2, {}, false, {}};
        auto *first = new MeterListViewItem(withUsage, &view, nullptr);
        auto *second = new MeterListViewItem(without, &view, first);
        // The view is never shown here, so setup is called by hand before the heights are read.
        first->setup();
        second->setup();
        const int line = view.fontMetrics().height();
        // With a font line of 15 pixels the row with usage is 26 + 30 + 2 = 58 pixels high and the
        // other 26 + 15 = 41. The line height is taken from the view, so the test does not depend
        // on a font.
        QCOMPARE(first->height(), 26 + 2 * line + 2);
        QCOMPARE(second->height(), 26 + line);
    }
};

TESSARY_GUI_TEST_MAIN(TestMemoryUsage)
#include "tst_memoryusage.moc"
