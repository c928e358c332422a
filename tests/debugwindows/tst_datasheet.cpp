// The datasheet of a memory map's registers: the layout of each register's
// bit cells from the XML elements (fields, reserved runs, cell widths, row
// heights, hostile bit numbers) and the pane that draws them: titles from
// 10 pixels down in line order, the access badge, keys on the scroll bar.

#include "debugwindows/datasheetpane.h"
#include "debugwindows/model/registerdiagram.h"
#include "support/xmldocument.h"
#include "tests/guitest.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Eight pixels a character for the field names; title lines of 16.
DatasheetMetrics fixedMetrics()
{
    return {16, [](const QString &text) { return int(text.size()) * 8; }};
}

std::vector<RegisterDiagram> layOut(const QByteArray &xml)
{
    XMLDocument document;
    if (!document.parse(xml))
        return {};
    std::vector<RegisterDiagram> diagrams;
    int y = 0;
    layOutRegisters(document.root(), y, fixedMetrics(), diagrams);
    return diagrams;
}

// "span:name" for each field from the most significant bit, as the pane
// walks them; reserved fields have no name.
QStringList walkedCells(const RegisterDiagram &diagram)
{
    QStringList walked;
    for (int v = 0; v < diagram.bitCount;) {
        const int high = diagram.bitCount - 1 - v;
        const int span = std::max(1, diagram.spans[high]);
        walked << QStringLiteral("%1:%2").arg(span).arg(diagram.fieldNames[high]);
        v += span;
    }
    return walked;
}

const QByteArray mapWithTwoRegisters =
    "<Root name=\"map\">\n"
    " <RegisterGroup name=\"TIM\">\n"
    "  <Register name=\"CTRL\" start=\"0x40000000\" size=\"4\" access=\"ReadOnly\">\n"
    "   <BitField name=\"MODE\" start=\"4\" size=\"4\"/>\n"
    "  </Register>\n"
    "  <Register name=\"CNT\" size=\"2\"/>\n"
    " </RegisterGroup>\n"
    "</Root>\n";

} // namespace

class TestDatasheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("one field in a 32-bit register")
            << QByteArray("<Register name=\"CTRL\" size=\"4\"><F name=\"MODE\" start=\"4\" size=\"4\"/></Register>")
            << 32 << 30 << 30 << QStringList{"24:", "4:MODE", "4:"};
        QTest::newRow("16 bits") << QByteArray("<Register name=\"H\" size=\"2\"/>") << 16 << 60 << 30
                                 << QStringList{"16:"};
        QTest::newRow("8 bits") << QByteArray("<Register name=\"B\" size=\"1\"><F name=\"EN\" start=\"0\" size=\"1\"/></Register>")
                                << 8 << 30 << 30 << QStringList{"7:", "1:EN"};
        // "ENABLE" is 48 pixels, wider than 30 - 10: cells of 60, and still
        // too wide for the row, which grows to 48 + 28.
        QTest::newRow("8 bits, a wide name")
            << QByteArray("<Register name=\"B\" size=\"1\"><F name=\"ENABLE\" start=\"0\" size=\"1\"/></Register>")
            << 8 << 60 << 30 << QStringList{"7:", "1:ENABLE"};
        QTest::newRow("a name wider than its cell makes the row taller")
            << QByteArray("<Register name=\"W\" size=\"4\"><F name=\"INTERRUPTS\" start=\"0\" size=\"1\"/></Register>")
            << 32 << 30 << 80 + 28 << QStringList{"31:", "1:INTERRUPTS"};
        QTest::newRow("no size: 32 bits") << QByteArray("<Register name=\"N\"/>") << 32 << 30 << 30
                                          << QStringList{"32:"};
        QTest::newRow("more than 4 bytes cut to 32 bits") << QByteArray("<Register name=\"N\" size=\"8\"/>") << 32 << 30
                                                          << 30 << QStringList{"32:"};
        QTest::newRow("fields past bit 31 or without size add nothing")
            << QByteArray("<Register name=\"R\" size=\"4\"><F name=\"A\" start=\"40\" size=\"4\"/>"
                          "<F name=\"B\" start=\"-3\" size=\"8\"/><F name=\"C\" start=\"2\" size=\"0\"/>"
                          "<F name=\"D\" start=\"2\" size=\"x\"/><F name=\"E\" start=\"30\" size=\"-1\"/></Register>")
            << 32 << 30 << 30 << QStringList{"32:"};
        // Cut at the register's top bit: its cell covers the four bits it
        // has, and the cells together cover the register's 32 bits.
        QTest::newRow("a field reaching past bit 31 keeps to bits 0 to 31")
            << QByteArray("<Register name=\"R\" size=\"4\"><F name=\"TOP\" start=\"28\" size=\"8\"/></Register>") << 32
            << 30 << 30 << QStringList{"4:TOP", "28:"};
        QTest::newRow("a field reaching past the top of an 8-bit register")
            << QByteArray("<Register name=\"B\" size=\"1\"><F name=\"ALL\" size=\"40\"/></Register>") << 8 << 30
            << 30 << QStringList{"8:ALL"};
        // A later field takes the bits it shares with an earlier one; what
        // is left of the earlier one stays its own cell on each side. "TOP"
        // (24 pixels) does not fit its one cell: the row grows.
        QTest::newRow("overlapping fields")
            << QByteArray("<Register name=\"R\" size=\"4\"><F name=\"WIDE\" size=\"40\"/>"
                          "<F name=\"MID\" start=\"8\" size=\"4\"/><F name=\"TOP\" start=\"31\" size=\"1\"/></Register>")
            << 32 << 30 << 24 + 28 << QStringList{"1:TOP", "19:WIDE", "4:MID", "8:WIDE"};
        // Shown as reserved bits, it is one cell with the reserved bits beside it.
        QTest::newRow("a field without a name")
            << QByteArray("<Register name=\"R\" size=\"4\"><F start=\"30\" size=\"2\"/>"
                          "<F name=\"LOW\" start=\"0\" size=\"4\"/></Register>")
            << 32 << 30 << 30 << QStringList{"28:", "4:LOW"};
        QTest::newRow("a field past the top of a 16-bit register adds nothing")
            << QByteArray("<Register name=\"H\" size=\"2\"><F name=\"HIGH\" start=\"16\" size=\"4\"/></Register>") << 16
            << 60 << 30 << QStringList{"16:"};
    }
    void layout()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, bits);
        QFETCH(int, cellWidth);
        QFETCH(int, rowHeight);
        QFETCH(QStringList, cells);
        const std::vector<RegisterDiagram> diagrams = layOut(xml);
        QCOMPARE(diagrams.size(), size_t(1));
        QCOMPARE(diagrams.front().bitCount, bits);
        QCOMPARE(diagrams.front().cellWidth, cellWidth);
        QCOMPARE(diagrams.front().rowHeight, rowHeight);
        QCOMPARE(walkedCells(diagrams.front()), cells);
    }

    // Groups are walked, other elements skipped with their children; each
    // register moves down by two title lines and 20, then its row.
    void registersOfGroups()
    {
        const std::vector<RegisterDiagram> diagrams = layOut(
            "<Root><Enumeration><Register name=\"HIDDEN\"/></Enumeration>"
            "<RegisterGroup name=\"TIM\"><Register name=\"CTRL\" size=\"4\" access=\"ReadOnly\">"
            "<BitField name=\"MODE\" start=\"4\" size=\"4\"/></Register><Register name=\"CNT\" size=\"2\"/>"
            "</RegisterGroup><Processor><Register name=\"SP\" size=\"4\" access=\"ReadWrite\"/></Processor></Root>");
        QCOMPARE(diagrams.size(), size_t(3));
        QCOMPARE(diagrams[0].name, QStringLiteral("CTRL"));
        QCOMPARE(diagrams[0].access, QStringLiteral("ReadOnly"));
        QCOMPARE(diagrams[1].access, QStringLiteral("Read/Write"));
        QCOMPARE(diagrams[0].y, 52);
        QCOMPARE(diagrams[1].y, 52 + 29 + 52);
        QCOMPARE(diagrams[2].name, QStringLiteral("SP"));
    }

    void paneDrawsAndScrolls()
    {
        XMLDocument document;
        QByteArray xml = mapWithTwoRegisters;
        for (int i = 0; i < 20; ++i)
            xml.replace("</RegisterGroup>",
                        QByteArray("<Register name=\"R" + QByteArray::number(i) + "\" size=\"4\"/>\n</RegisterGroup>"));
        QVERIFY(document.parse(xml));
        DatasheetPane pane;
        pane.resize(600, 300);
        pane.showElement(document.root());
        QCOMPARE(pane.diagrams().size(), size_t(22));
        QCOMPARE(pane.diagrams().front().y, 10);
        QCOMPARE(pane.contentsSize().width(), 1000);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QImage picture = pane.viewport()->grab().toImage();
        // The title box of CTRL from x 20, the badge right of it.
        QVERIFY(picture.pixel(22, 12) != picture.pixel(5, 12));
        QScrollBar *bar = pane.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTest::keyClick(&pane, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(&pane, Qt::Key_PageUp);
        QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
        QTest::keyClick(&pane, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        pane.scrollToLine(pane.diagrams().at(10).line);
        QCOMPARE(bar->value(), std::min(bar->maximum(), pane.diagrams().at(10).y - 10));
        pane.clear();
        QVERIFY(pane.diagrams().empty());
    }
};

TESSARY_GUI_TEST_MAIN(TestDatasheet)
#include "tst_datasheet.moc"
