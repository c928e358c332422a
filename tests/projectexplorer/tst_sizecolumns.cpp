// The code and data size columns of the Project window's rows: sizes of
// object files compiled by gcc against what readelf reports, the column
// texts and colours before and after a snapshot (probed in the rendered
// rows), folder sums, the unit form, ordering by size, and object files
// that are missing or not ELF.

#include "tests/guitest.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/testrequire.h"

#include "projectexplorer/core/itemstatistics.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;

namespace {

// A timeout, a failed start or an exit code other than 0 all give an empty text, which
// readelfSizes() takes as no lines and so as sizes of 0.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Sizes as readelf reports them: sections by their flags, common symbols.
ItemStatistics readelfSizes(const QString &object)
{
    // Starts as known zeros, so the sums below can be added up directly.
    ItemStatistics sizes = ItemStatistics::known(0, 0, 0);
    // The wide form keeps each section on one line, on which the matching by line depends.
    const QString sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), object});
    // The number may be padded inside the brackets, as in "[ 1]", so spaces are allowed before the
    // digits.
    static const QRegularExpression header(QStringLiteral("^\\s*\\[\\s*(\\d+)\\]\\s+(.*)$"));
    for (const QString &line : sections.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = header.match(line);
        // Skips the headings and section 0, the null entry of every ELF section table, which has
        // no name and would shift the fields.
        if (!match.hasMatch() || match.captured(1).toInt() == 0)
            continue;
        // name type address offset size entsize [flags] link info align
        const QStringList fields = match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 9)
            continue;
        // A section without flags leaves that column blank, and splitting at spaces drops it: 9
        // fields instead of 10, with the link number at position 6. The count tells the two cases
        // apart.
        const QString flags = fields.size() >= 10 ? fields.at(6) : QString();
        const qint64 size = fields.at(4).toLongLong(nullptr, 16);
        // The order matters, as code carries A as well as X. Allocated sections that cannot be
        // written are read-only data, the other allocated ones data, which takes in .bss. Sections
        // without A, such as symbol tables, take no memory at run time and are left out.
        if (flags.contains(QLatin1Char('X')))
            sizes.code += size;
        else if (flags.contains(QLatin1Char('A')) && !flags.contains(QLatin1Char('W')))
            sizes.readOnlyData += size;
        else if (flags.contains(QLatin1Char('A')))
            sizes.data += size;
    }
    // Common symbols lie in no section until linking, so their size appears only in the symbol
    // table.
    const QString symbols = run(QStringLiteral("readelf"), {QStringLiteral("-s"), QStringLiteral("-W"), object});
    for (const QString &line : symbols.split(QLatin1Char('\n'))) {
        // Num: Value Size Type Bind Vis Ndx Name
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The size is read as decimal here, unlike the hexadecimal one of the sections: an int
        // array of 11 elements adds 44.
        if (fields.size() >= 7 && fields.at(6) == QLatin1String("COM"))
            sizes.data += fields.at(2).toLongLong();
    }
    return sizes;
}

// Writes the text to the source path and compiles it; false if either step fails. The file is
// closed before gcc starts, so that nothing is left in the buffer.
bool compile(const QString &source, const QString &object, const QByteArray &text)
{
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    QProcess gcc;
    // With -fcommon an uninitialised global becomes a common symbol. Newer versions of gcc would
    // put it into .bss by default, and the common case would go untested.
    gcc.start(QStringLiteral("gcc"), {QStringLiteral("-c"), QStringLiteral("-O1"), QStringLiteral("-fcommon"),
                                      source, QStringLiteral("-o"), object});
    return gcc.waitForFinished(60000) && gcc.exitCode() == 0;
}

// A pixel of the cell close to the colour (antialiased text keeps it at the
// glyphs' cores).
bool cellShowsColour(ProjectListView &view, QTreeWidgetItem *row, int column, const QColor &colour)
{
    // The rectangle is in viewport coordinates, so the viewport is grabbed and not the view with
    // its header.
    const QRect cell = view.visualRect(view.indexFromItem(row, column));
    const QImage image = view.viewport()->grab(cell).toImage();
    // Bounded by the image and not by the cell, since on a scaled display the grabbed image has
    // more pixels than the cell has units.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by 8: for a red of 244, values from 236 to 252 pass.
            if (qAbs(c.red() - colour.red()) <= 8 && qAbs(c.green() - colour.green()) <= 8
                && qAbs(c.blue() - colour.blue()) <= 8)
                return true;
        }
    }
    return false;
}

// A solution with one project, one folder and the wanted number of files, shown in a view with two
// size columns. The members are destroyed in reverse order, so the view and its rows go before the
// tree they were made from.
struct SizeRows {
    RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    // Points to a row of the view, as do the entries of the file list; neither is deleted here.
    ProjectItem *folder = nullptr;
    QList<ProjectItem *> files;

    explicit SizeRows(int fileCount)
    {
        // The name is column 0, so code becomes column 1 and data column 2, the numbers used
        // throughout the tests.
        view.addColumn(QStringLiteral("=Code"));
        view.addColumn(QStringLiteral("=Data+RO"));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        ProjectElement *folderElement = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
        for (int i = 0; i < fileCount; ++i) {
            ProjectElement *file = tree.add(folderElement, QStringLiteral("file"));
            file->setFileName(QStringLiteral("f%1.c").arg(i));
        }
        ProjectItem *solution = addRows(&view, nullptr, tree.solution);
        // Down from the solution to its first project and on to that project's first folder.
        folder = dynamic_cast<ProjectItem *>(solution->child(0)->child(0));
        for (int i = 0; i < folder->childCount(); ++i)
            files.append(dynamic_cast<ProjectItem *>(folder->child(i)));
        view.resize(600, 300);
        // The widths add up to 500 of the 600 available, so all three columns are in sight and can
        // be grabbed.
        view.setColumnWidth(0, 200);
        view.setColumnWidth(1, 150);
        view.setColumnWidth(2, 150);
        // Rows under a collapsed parent have no visible rectangle, and the colour probe would find
        // nothing.
        view.expandAll();
    }
};

} // namespace

class TestSizeColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void objectFileSizesEqualReadelf();
    void columnTexts_data();
    void columnTexts();
    void changesAreColouredInTheRows();
    void folderSumsKnownFiles();
    void sortingByCodeSize();
    void unavailableFileIsMeasuredAgainOnlyAfterAChange();
    void hiddenColumnsAreEmpty();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Runs before every slot and every data row, so a setting changed in one, as in
// hiddenColumnsAreEmpty(), does not reach the next.
void TestSizeColumns::init()
{
    m_environment->setFlag(QStringLiteral("Statistics Display"), true);
    m_environment->setFlag(QStringLiteral("Statistics Read-Only Data Handling"), false);
    m_environment->setFlag(QStringLiteral("Statistics Format"), false);
    m_environment->setNumber(QStringLiteral("Environment/Size Display Unit"), 1);
}

void TestSizeColumns::objectFileSizesEqualReadelf()
{
    if (testrequire::requireProgram(QStringLiteral("gcc")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("readelf"), QStringLiteral("binutils")).isEmpty())
        return;
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("m.o"));
    // Each definition aims at one kind of memory: the functions at code, the array with values at
    // data, the static one at zeroed data, the constant table and the string at read-only data,
    // and "shared" at a common symbol.
    QVERIFY(compile(dir.filePath(QStringLiteral("m.c")), object,
                    "int scale(int x) { return x * 3 + 1; }\n"
                    "int initialised[5] = {1, 2, 3, 4, 5};\n"
                    "static int zeroed[7];\n"
                    "int *zeroedAt(void) { return zeroed; }\n"
                    "const int table[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};\n"
                    "const char *name(void) { return \"a read-only string\"; }\n"
                    "int shared[11];\n"));
    const ItemStatistics expected = readelfSizes(object);
    // Keeps the comparison from passing on two sets of zeros. With 4-byte integers the arrays
    // alone need 20 + 28 + 44 = 92 bytes of data and 36 read-only.
    QVERIFY(expected.code > 0 && expected.data >= 5 * 4 + 7 * 4 + 11 * 4 && expected.readOnlyData >= 9 * 4);
    const ItemStatistics measured = measureObjectFile(object);
    QCOMPARE(measured.state, int(ItemStatistics::Known));
    QCOMPARE(measured.code, expected.code);
    QCOMPARE(measured.data, expected.data);
    QCOMPARE(measured.readOnlyData, expected.readOnlyData);

    // The row shows the same sizes: read-only data with the data.
    SizeRows rows(1);
    rows.files.at(0)->setObjectFile(object);
    // Asking for the text is what has the file measured; setObjectFile() merely names it.
    QCOMPARE(rows.files.at(0)->text(1), QStringLiteral(" %1 ").arg(expected.code));
    QCOMPARE(rows.files.at(0)->text(2), QStringLiteral(" %1 ").arg(expected.data + expected.readOnlyData));
}

void TestSizeColumns::columnTexts_data()
{
    QTest::addColumn<bool>("readOnlyWithCode");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<qint64>>("previous"); // empty: no snapshot
    QTest::addColumn<QList<qint64>>("current");  // code, data, read-only
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("dataText");
    using L = QList<qint64>;
    // With the flag set the 30 read-only bytes go to the code, 100 + 30 = 130, and the data stays
    // at 20. The next row adds them to the data instead, 20 + 30 = 50.
    QTest::newRow("read-only with code") << true << 0 << 1 << L{} << L{100, 20, 30} << false << " 130 " << " 20 ";
    QTest::newRow("read-only with data") << false << 0 << 1 << L{} << L{100, 20, 30} << false << " 100 " << " 50 ";
    // A size that differs from the snapshot is shown as a signed difference, 1024 - 1000 = +24.
    // The data is unchanged and shows its plain value.
    QTest::newRow("growth") << false << 0 << 1 << L{1000, 8, 0} << L{1024, 8, 0} << false << " +24 " << " 8 ";
    QTest::newRow("shrinkage") << false << 0 << 1 << L{1000, 8, 0} << L{990, 8, 0} << false << " -10 " << " 8 ";
    // A size of zero gives three spaces and no digit.
    QTest::newRow("thousands") << false << 0 << 1 << L{} << L{1234567, 0, 0} << false << " 1,234,567 " << "   ";
    QTest::newRow("folder") << false << 0 << 1 << L{} << L{30, 0, 0} << true << " [30] " << "   ";
    // 2097152 is 2 times 1024 times 1024. The 950 is too small for a unit and stays a plain
    // number.
    QTest::newRow("unit style 2") << false << 1 << 2 << L{} << L{2097152, 950, 0} << false << " 2.0Mi "
                                  << " 950 ";
    // 12345 / 1024 is about 12.056; the expected 12.0 means that the tenths are cut off, as
    // rounding would give 12.1.
    QTest::newRow("unit style 1") << false << 1 << 1 << L{} << L{12345, 0, 0} << false << " 12.0K " << "   ";
}

void TestSizeColumns::columnTexts()
{
    QFETCH(bool, readOnlyWithCode);
    QFETCH(int, format);
    QFETCH(int, unit);
    QFETCH(QList<qint64>, previous);
    QFETCH(QList<qint64>, current);
    QFETCH(bool, folder);
    QFETCH(QString, codeText);
    QFETCH(QString, dataText);
    StatisticsDisplay display;
    display.readOnlyWithCode = readOnlyWithCode;
    display.format = format;
    display.unitStyle = unit;
    const ItemStatistics now = ItemStatistics::known(current.at(0), current.at(1), current.at(2));
    // A default-made record stands for no snapshot, and the current size is then shown without a
    // difference.
    const ItemStatistics before =
        previous.isEmpty() ? ItemStatistics() : ItemStatistics::known(previous.at(0), previous.at(1), previous.at(2));
    QCOMPARE(statisticsText(now, before, 1, folder, display), codeText);
    QCOMPARE(statisticsText(now, before, 2, folder, display), dataText);
}

void TestSizeColumns::changesAreColouredInTheRows()
{
    SizeRows rows(3);
    rows.files.at(0)->setStatistics(1000, 50, 0);
    rows.files.at(1)->setStatistics(1000, 50, 0);
    rows.files.at(2)->setStatistics(1000, 50, 0);
    // All three are recorded at the same sizes. The first then grows, the second shrinks and the
    // third stays as it is.
    for (ProjectItem *file : rows.files)
        file->snapshotStatistics();
    rows.files.at(0)->setStatistics(1024, 50, 0);
    rows.files.at(1)->setStatistics(990, 50, 0);
    rows.view.show();
    // The colours are read from rendered pixels, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&rows.view));
    QCOMPARE(rows.files.at(0)->text(1), QStringLiteral(" +24 "));
    QCOMPARE(rows.files.at(1)->text(1), QStringLiteral(" -10 "));
    QCOMPARE(rows.files.at(2)->text(1), QStringLiteral(" 1,000 "));
    const QColor orange(244, 151, 88), green(134, 210, 126), blue(51, 153, 255);
    QVERIFY(cellShowsColour(rows.view, rows.files.at(0), 1, orange));
    // The opposite colour must be absent, or a cell painted in both would pass.
    QVERIFY(!cellShowsColour(rows.view, rows.files.at(0), 1, green));
    QVERIFY(cellShowsColour(rows.view, rows.files.at(1), 1, green));
    QVERIFY(!cellShowsColour(rows.view, rows.files.at(1), 1, orange));
    QVERIFY(cellShowsColour(rows.view, rows.files.at(2), 1, blue));
    // The same row as the first check, but its data did not change: the colour is chosen for each
    // column and not for the row.
    QVERIFY(cellShowsColour(rows.view, rows.files.at(0), 2, blue));
}

void TestSizeColumns::folderSumsKnownFiles()
{
    SizeRows rows(3);
    rows.files.at(0)->setStatistics(10, 1, 0);
    rows.files.at(1)->setStatistics(20, 2, 0);
    // No object file: unavailable, counted as nothing.
    QCOMPARE(rows.files.at(2)->text(1), QStringLiteral("   "));
    // Checked after the text was asked for, which is what settles the state of a file without an
    // object file.
    QCOMPARE(rows.files.at(2)->currentStatistics().state, int(ItemStatistics::Unavailable));
    // 10 + 20 for the code and 1 + 2 for the data; the brackets mark a sum.
    QCOMPARE(rows.folder->text(1), QStringLiteral(" [30] "));
    QCOMPARE(rows.folder->text(2), QStringLiteral(" [3] "));
    // A snapshot of the folder, then a file changes: the folder sums again
    // and shows the sum without a sign.
    rows.folder->snapshotStatistics();
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("x.o"));
    QFile bad(object);
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not an object") > 0);
    bad.close();
    // The second file now names something that is not an object file, so its 20 bytes drop out: 30
    // becomes 10. It is shown as the new sum and not as -20, despite the snapshot.
    rows.files.at(1)->setObjectFile(object);
    QCOMPARE(rows.folder->text(1), QStringLiteral(" [10] "));
}

void TestSizeColumns::sortingByCodeSize()
{
    SizeRows rows(3);
    rows.files.at(0)->setStatistics(300, 0, 0);
    rows.files.at(1)->setStatistics(100, 0, 0);
    rows.files.at(2)->setStatistics(200, 0, 0);
    // Sorting moves the rows under the folder only. The list of files keeps its order of creation,
    // so the indexes used below still mean the same rows.
    rows.folder->sortChildren(1, Qt::AscendingOrder);
    QStringList order;
    for (int i = 0; i < rows.folder->childCount(); ++i)
        order.append(rows.folder->child(i)->text(1));
    QCOMPARE(order, (QStringList{" 100 ", " 200 ", " 300 "}));
    QCOMPARE(rows.files.at(0)->compare(rows.files.at(1), 1, true), 1);
    // Equal sizes compare as 0 even though the file names differ, so the name does not break a tie
    // in this column.
    rows.files.at(2)->setStatistics(100, 0, 0);
    QCOMPARE(rows.files.at(2)->compare(rows.files.at(1), 1, true), 0);
}

void TestSizeColumns::unavailableFileIsMeasuredAgainOnlyAfterAChange()
{
    if (testrequire::requireProgram(QStringLiteral("gcc")).isEmpty())
        return;
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("late.o"));
    SizeRows rows(1);
    ProjectItem *file = rows.files.at(0);
    // Missing, then present but not measured again under the same path.
    file->setObjectFile(object);
    // The text comes first because it triggers the measuring; the state read after it is the
    // outcome.
    QCOMPARE(file->text(1), QStringLiteral("   "));
    QCOMPARE(file->currentStatistics().state, int(ItemStatistics::Unavailable));
    QFile text(object);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("plain text, no ELF header") > 0);
    text.close();
    // A fixed time an hour back, so that the same stamp can be given to the file again after its
    // content was replaced.
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-3600);
    {
        // The block closes the file again before it is measured. Setting a time needs an open
        // file.
        QFile times(object);
        QVERIFY(times.open(QIODevice::ReadWrite) && times.setFileTime(first, QFileDevice::FileModificationTime));
    }
    file->setObjectFile(object);
    // The file exists now and did not before, so the earlier result is discarded. The state has to
    // be read before the text, which measures again and finds no ELF file.
    QCOMPARE(file->currentStatistics().state, int(ItemStatistics::Unknown));
    QCOMPARE(file->text(1), QStringLiteral("   "));
    QCOMPARE(file->currentStatistics().state, int(ItemStatistics::Unavailable));
    // A real object file under the same path and time is not looked at.
    QVERIFY(compile(dir.filePath(QStringLiteral("late.c")), object, "int f(int x) { return x + 1; }\n"));
    {
        // Compiling gave the file a new time; putting the old one back makes it look unchanged.
        QFile times(object);
        QVERIFY(times.open(QIODevice::ReadWrite) && times.setFileTime(first, QFileDevice::FileModificationTime));
    }
    file->setObjectFile(object);
    // Path and time are those of the failed attempt, so that result stands although the content
    // could now be measured.
    QCOMPARE(file->text(1), QStringLiteral("   "));
    {
        // One minute later than before: the new time alone is enough for the file to be measured
        // again.
        QFile times(object);
        QVERIFY(times.open(QIODevice::ReadWrite)
                && times.setFileTime(first.addSecs(60), QFileDevice::FileModificationTime));
    }
    file->setObjectFile(object);
    // This call does the measuring, so it must stay ahead of the check of the state.
    QVERIFY(file->text(1) != QStringLiteral("   "));
    QCOMPARE(file->currentStatistics().state, int(ItemStatistics::Known));
}

void TestSizeColumns::hiddenColumnsAreEmpty()
{
    // Overrides what init() has just switched on, and does so before the rows are made.
    m_environment->setFlag(QStringLiteral("Statistics Display"), false);
    SizeRows rows(1);
    rows.files.at(0)->setObjectFile(QStringLiteral("/nonexistent/x.o"));
    // Hidden columns give an empty text, unlike the three spaces of an unavailable size.
    QCOMPARE(rows.files.at(0)->text(1), QString());
    rows.files.at(0)->computeStatistics();
    // With the display off a missing file counts as known with sizes of 0. With it on, the same
    // case ends as unavailable.
    QCOMPARE(rows.files.at(0)->currentStatistics().state, int(ItemStatistics::Known));
    QCOMPARE(rows.files.at(0)->currentStatistics().code, 0);
}

TESSARY_GUI_TEST_MAIN(TestSizeColumns)
#include "tst_sizecolumns.moc"
