// The Immediate window with keys typed into its console: constant
// expressions without a debugger in the console's size and radix, errors
// printed with the prompt back, values through the debugger while
// debugging, failures of any kind ending in the console; and the Debug
// Locate dialog handing the entered register values to the debugger.

#include "console/debugimmediateconsole.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugwindows/debugimmediatewindow.h"
#include "debugwindows/debuglocatedialog.h"
#include "debugwindows/model/disassemblytext.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "tests/consoletyping.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/itemviews/studiolistview.h"

#include <QLabel>
#include <QTest>

namespace {

// Evaluates "s" (a structure), "e" (an empty one), "arr" (ten elements),
// "bad" (does not parse), "lost" (a failure outside the language), and
// "@r0"/"@r1" for the locate dialog; records the locate values.
class ImmediateDebugger : public TestDebugger
{
public:
    ImmediateDebugger() : TestDebugger(nullptr) {}
    // One inner list per locate() call, so a test sees how often the dialog handed values on as
    // well as which ones.
    QList<QList<quint64>> located;

    // Ends in one of three ways the console must tell apart: true with the value passed to the
    // builder, false for text that does not parse, or an exception whose text is to be printed.
    bool evaluateInto(DebugContext *, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override
    {
        const DebugValue address(quint64(0x2000), 4);
        if (expression == QLatin1String("s") || expression == QLatin1String("e")) {
            // "s" and "e" share the group, and "e" closes it with nothing inside, which has to
            // print as {}. The size of 8 is that of the two 4-byte members.
            builder->beginGroup(name, expression, address, QStringLiteral("struct S"), QString(), 8);
            if (expression == QLatin1String("s")) {
                builder->addValue(QStringLiteral("a"), QStringLiteral("s.a"), DebugValue(qint64(1), 4),
                                  QStringLiteral("int"), QString());
                builder->addValue(QStringLiteral("b"), QStringLiteral("s.b"), DebugValue(qint64(2), 4),
                                  QStringLiteral("int"), QString());
            }
            builder->endGroup(nullptr);
            return true;
        }
        if (expression == QLatin1String("arr")) {
            qint64 start = 0;
            qint64 count = 10;
            // Called before any element is added. The loop below runs to whatever count holds
            // afterwards, so a lowered count means fewer elements.
            builder->arrayDisplay(expression, QStringLiteral("int[10]"), start, count);
            // 40 bytes are ten elements of 4.
            builder->beginArray(name, expression, address, QStringLiteral("int[10]"), QString(), 40);
            for (qint64 i = 0; i < count; ++i)
                builder->addValue(QString::number(i), QString(), DebugValue(i, 4), QStringLiteral("int"), QString());
            builder->endArray(nullptr);
            return true;
        }
        // Another exception type than the parser's, standing for trouble with the target; the
        // console has to catch this one as well.
        if (expression == QLatin1String("lost"))
            throw HException(QStringLiteral("target link lost"));
        // Fails without a text, so the console has nothing to print.
        if (expression == QLatin1String("bad"))
            return false;
        // Any other name ends here, with the name inside the message as the "nosuch" row expects.
        throw ParserException(QStringLiteral("Unknown symbol '%1'").arg(expression));
    }
    // Bare names, as the dialog's first column shows them; evaluate() below knows the register by
    // its name with an @ in front.
    QStringList locateRegisterNames() override { return {QStringLiteral("r0"), QStringLiteral("r1")}; }
    bool evaluate(DebugContext *, const QString &text, DebugValue &value) override
    {
        // Everything but "@r0" gets 0xFFFF0000. Its top bit is set, so a value wrongly widened
        // with its sign would come out longer than eight digits.
        value = DebugValue(quint64(text == QLatin1String("@r0") ? 0x20 : 0xFFFF0000u), 4);
        return true;
    }
    void locate(const QList<quint64> &values) override { located << values; }
};

// Sets neither a state nor a current debugger; a test that wants to debug does both itself. It
// must be declared before the window or dialog, so that these are destroyed while the host is
// still installed.
struct Rig
{
    editortest::TemporarySettings settings;
    TestDebugWindowHost host;
    ImmediateDebugger debugger;

    Rig() { setDebugWindowHost(&host); }
    ~Rig() { setDebugWindowHost(nullptr); }
};

// Types the line into the window's console; what the console added.
QStringList typeLine(DebugImmediateWindow &window, const QString &line)
{
    // The result starts with the prompt and the typed text, then has any output, then the new
    // prompt. An evaluation that prints nothing gives two lines.
    return consoletest::typeLine(window.console(), line);
}

} // namespace

// Every test builds its own rig and window, so a size or radix set in one does not reach the next.
class TestImmediate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constantsWithoutADebugger_data()
    {
        QTest::addColumn<int>("size");
        // 16 prints hexadecimal, 10 signed decimal and 11 unsigned decimal, as the rows show.
        QTest::addColumn<int>("radix");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("printed");
        // Hexadecimal results are padded to the integer size: eight digits for 4 bytes, two for 1.
        QTest::newRow("hexadecimal, size 4") << 4 << 16 << "1+2" << QStringList{">1+2", "0x00000003", ">"};
        QTest::newRow("signed decimal") << 4 << 10 << "2-5" << QStringList{">2-5", "-3", ">"};
        QTest::newRow("unsigned decimal") << 4 << 11 << "3" << QStringList{">3", "3", ">"};
        // Only the low byte is kept: 0x1234 becomes 0x34.
        QTest::newRow("cut to one byte") << 1 << 16 << "0x1234" << QStringList{">0x1234", "0x34", ">"};
        // "Syntax error" is not the expected wording but a mark by which the test picks its looser
        // check.
        QTest::newRow("syntax error: the message alone")
            << 4 << 16 << "1+" << QStringList{">1+", "Syntax error", ">"};
    }
    void constantsWithoutADebugger()
    {
        QFETCH(int, size);
        QFETCH(int, radix);
        QFETCH(QString, line);
        QFETCH(QStringList, printed);
        Rig rig;
        DebugImmediateWindow window(QStringLiteral("Immediate"), QIcon(), "DebugImmediateWindow", nullptr);
        // The defaults are checked before the row's size and radix replace them; other tests here
        // count on 4 bytes and radix 16.
        QCOMPARE(window.console()->integerSize(), 4);
        QCOMPARE(window.console()->radix(), 16);
        QCOMPARE(window.console()->prompt(), QStringLiteral(">"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
        window.console()->setIntegerSize(size);
        window.console()->setRadix(radix);
        const QStringList added = typeLine(window, line);
        if (printed.at(1) == QLatin1String("Syntax error")) {
            // The parser's own message, whatever its words: one line.
            QCOMPARE(added.size(), 3);
            QVERIFY(!added.at(1).isEmpty());
            // With radix 16 a result would begin with 0x, so this tells a message from a value.
            QVERIFY(!added.at(1).startsWith(QLatin1String("0x")));
            QCOMPARE(added.at(2), QStringLiteral(">"));
        } else {
            QCOMPARE(added, printed);
        }
    }

    // The console's radix menu switches the next results to signed decimal.
    void switchingTheFormat()
    {
        Rig rig;
        DebugImmediateWindow window(QStringLiteral("Immediate"), QIcon(), "DebugImmediateWindow", nullptr);
        QCOMPARE(typeLine(window, QStringLiteral("3")), (QStringList{">3", "0x00000003", ">"}));
        // Lines already printed stay as they are; what is typed from here on uses the new radix.
        window.console()->showAsDecimal();
        QCOMPARE(typeLine(window, QStringLiteral("3")), (QStringList{">3", "3", ">"}));
        // Signed decimal reads the value at the console's integer size: all 32 bits set in 4 bytes
        // is -1, not 4294967295.
        QCOMPARE(typeLine(window, QStringLiteral("0xFFFFFFFF")), (QStringList{">0xFFFFFFFF", "-1", ">"}));
    }

    // The lines are the names ImmediateDebugger::evaluateInto() knows, and one it does not. The
    // two failing rows expect the exception's text alone, with nothing put before it.
    void valuesThroughTheDebugger_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::newRow("structure") << "s" << "{a=1, b=2}";
        QTest::newRow("empty structure") << "e" << "{}";
        QTest::newRow("unknown symbol") << "nosuch" << "Unknown symbol 'nosuch'";
        QTest::newRow("failure outside the language") << "lost" << "target link lost";
    }
    void valuesThroughTheDebugger()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        Rig rig;
        // State and current debugger go together: with both set the line reaches evaluateInto()
        // and is not taken as a constant expression.
        rig.host.state = 3;
        rig.host.currentDebugger = &rig.debugger;
        DebugImmediateWindow window(QStringLiteral("Immediate"), QIcon(), "DebugImmediateWindow", nullptr);
        // The default radix of 16 would print the members as 0x00000001 and 0x00000002.
        window.console()->setRadix(10);
        QCOMPARE(typeLine(window, line), (QStringList{">" + line, printed, ">"}));
    }

    void longArraysAreCut()
    {
        Rig rig;
        // The limit has to be in place before the line is typed, as it is applied while the array
        // is evaluated.
        environmentSettings->setting(QStringLiteral("Environment/Debugger/Maximum Array Elements Displayed"))
            ->setPropertyValue(QStringLiteral("3"));
        rig.host.state = 3;
        rig.host.currentDebugger = &rig.debugger;
        DebugImmediateWindow window(QStringLiteral("Immediate"), QIcon(), "DebugImmediateWindow", nullptr);
        window.console()->setRadix(10);
        const QStringList added = typeLine(window, QStringLiteral("arr"));
        // However many elements there are, an array takes a single output line between the two
        // prompts.
        QCOMPARE(added.size(), 3);
        // Of the ten elements 0 to 9 the limit of 3 lets the first three through, and the ending
        // checked next marks the cut.
        QVERIFY2(added.at(1).startsWith(QLatin1String("[0, 1, 2")), qPrintable(added.at(1)));
        QVERIFY2(added.at(1).endsWith(QLatin1String(",...]")), qPrintable(added.at(1)));
        // A text the debugger cannot parse prints nothing.
        QCOMPARE(typeLine(window, QStringLiteral("bad")), (QStringList{">bad", ">"}));
    }

    // A busy target without any debugger: the line is a constant
    // expression, no debugger is needed.
    void busyTargetWithoutADebugger()
    {
        Rig rig;
        // The rig's host has no current debugger, so an evaluation that reached for one, or that
        // refused because the target is busy, would fail here.
        rig.host.targetBusy = true;
        rig.host.state = 2;
        DebugImmediateWindow window(QStringLiteral("Immediate"), QIcon(), "DebugImmediateWindow", nullptr);
        // 42 is 0x2a; the digits are printed in lower case and padded to 4 bytes.
        QCOMPARE(typeLine(window, QStringLiteral("6*7")), (QStringList{">6*7", "0x0000002a", ">"}));
    }

    // The base follows the prefix: 0x or 0X for hexadecimal, a leading 0 for octal, otherwise
    // decimal. The whole text must be a number, apart from blanks around it.
    void locateValuesParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint64>("value");
        QTest::newRow("hexadecimal") << "0x1000" << true << quint64(4096);
        QTest::newRow("upper-case prefix") << "0XFF" << true << quint64(255);
        // 1 * 8 + 7 = 15.
        QTest::newRow("octal") << "017" << true << quint64(15);
        QTest::newRow("decimal") << "4096" << true << quint64(4096);
        QTest::newRow("zero") << "0" << true << quint64(0);
        QTest::newRow("blanks around") << " 12 " << true << quint64(12);
        // The largest value that fits. The next row is one more and is refused, not wrapped round
        // to 0.
        QTest::newRow("64 bits") << "0xFFFFFFFFFFFFFFFF" << true << ~quint64(0);
        QTest::newRow("past 64 bits") << "0x10000000000000000" << false << quint64(0);
        QTest::newRow("letters") << "zz" << false << quint64(0);
        // The leading 0 has already chosen octal, so 8 is no digit, and the text is not tried
        // again as decimal.
        QTest::newRow("bad octal digit") << "08" << false << quint64(0);
        QTest::newRow("binary prefix is no number") << "0b101" << false << quint64(0);
        QTest::newRow("prefix alone") << "0x" << false << quint64(0);
        // A register value is unsigned; a minus is refused rather than turned into a huge number.
        QTest::newRow("sign") << "-1" << false << quint64(0);
        QTest::newRow("empty") << "" << false << quint64(0);
    }
    void locateValuesParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint64, value);
        quint64 parsed = 0;
        QCOMPARE(parseLocateValue(text, parsed), ok);
        // For refused text only the return value counts, so the 0 in those rows is not compared.
        if (ok)
            QCOMPARE(parsed, value);
    }

    void locateDialogHandsTheValuesOn()
    {
        Rig rig;
        rig.host.state = 3;
        // Set before the dialog is made, because its constructor asks the debugger for the
        // register names and their values.
        rig.host.currentDebugger = &rig.debugger;
        DebugLocateDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Debug Locate"));
        QCOMPARE(dialog.minimumSize(), QSize(450, 350));
        StudioListView *list = dialog.list();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("r0"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("0x00000020"));
        // Eight digits for the 4-byte value, without a sign carried into the upper half.
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("0xffff0000"));
        // OK with the values as shown hands them back unchanged.
        {
            // A dialog of its own, so the one above stays open and untouched for the refusal
            // below.
            DebugLocateDialog unchanged;
            unchanged.accept();
            // The values are shown as text and parsed back on accept, so this also proves that the
            // shown form is one parseLocateValue() takes.
            QCOMPARE(rig.debugger.located, (QList<QList<quint64>>{{0x20, 0xFFFF0000u}}));
            // Emptied so that the check after the refusal speaks of that attempt alone.
            rig.debugger.located.clear();
        }
        // The first row is valid and the second is not, so the refusal shows that values are
        // handed on all together or not at all.
        dialog.setValueText(0, QStringLiteral("0x1000"));
        dialog.setValueText(1, QStringLiteral("zz"));
        // The dialog has to be visible first, or finding it still open after the refused accept()
        // would prove nothing.
        dialog.show();
        dialog.accept();
        // "zz" is refused: nothing handed on, the row marked, still open.
        QVERIFY(rig.debugger.located.isEmpty());
        QVERIFY(dialog.isVisible());
        // The refused row becomes the current one, which leads the user to the value to correct.
        QCOMPARE(list->currentItem(), list->topLevelItem(1));
        QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("Not a number: zz"));
        // Zero is a proper value and must not be taken for a failed parse.
        dialog.setValueText(1, QStringLiteral("0x0"));
        dialog.accept();
        // One call with both values: the 0x1000 typed before the refusal was kept and arrives as
        // 4096.
        QCOMPARE(rig.debugger.located, (QList<QList<quint64>>{{4096, 0}}));
        // The refused attempt left no trace in the result; the dialog ends as accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

TESSARY_GUI_TEST_MAIN(TestImmediate)
#include "tst_immediate.moc"
