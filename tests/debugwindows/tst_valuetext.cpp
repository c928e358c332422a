// The texts of the variable views that need no widget: values in each
// display format, the tool-tip HTML under the six tip settings, and the
// expressions the edit and data commands write to.

#include "debugger/expressions/debugvalue.h"
#include "debugwindows/model/valuetext.h"
#include "support/xmldocument.h"
#include "tests/editor/editorsettings.h"

#include <QTest>

namespace {

// These strings serve twice: as the last part of each setting's key and as the words a test row
// lists to switch a format on. They must match the keys letter for letter. They are not the labels
// shown in the tip, where the "Unsigned Decimal" setting produces a row labelled "Unsigned".
const char *const tipSettingNames[] = {"Decimal", "Hexadecimal", "Binary", "Octal", "ASCII", "Unsigned Decimal"};

// Writes all six settings on every call, Yes for the listed names and No for the rest, so a row
// never depends on a default value. Only membership counts, not the order of onNames, and a name
// missing from tipSettingNames is ignored without notice.
void setTipSettings(const QStringList &onNames)
{
    for (const char *name : tipSettingNames) {
        const QByteArray key = QByteArrayLiteral("Environment/Debugger/Extended Tooltip Display Mode/") + name;
        editortest::setSetting(key.constData(),
                               onNames.contains(QLatin1String(name)) ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data, which supplies its rows.
// The _data slot runs once, before init, while init and cleanup run around every single row.
// Settings therefore have to be written in the test body; a _data slot may only describe them in
// columns.
class TestValueText : public QObject
{
    Q_OBJECT

private:
    // Exists only between init and cleanup, so each data row gets a fresh object and no row builds
    // on the settings object of another.
    std::unique_ptr<editortest::TemporarySettings> m_settings;

private Q_SLOTS:
    void init() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanup() { m_settings.reset(); }

    // The radix doubles as a format code: 16, 10, 8 and 2 are real bases, while 11 selects
    // unsigned decimal and 1 the character form. The same codes are passed as the format in
    // formatValue.
    void defaultRadix_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("radix");
        QTest::newRow("hexadecimal") << "Hexadecimal" << 16;
        QTest::newRow("decimal") << "Decimal" << 10;
        QTest::newRow("binary") << "Binary" << 2;
        QTest::newRow("unsigned") << "Unsigned Decimal" << 11;
        QTest::newRow("ascii") << "ASCII" << 1;
        QTest::newRow("octal") << "Octal" << 8;
        // Text that matches no mode falls back to 8, so a passing octal row alone does not prove
        // that "Octal" was recognised.
        QTest::newRow("unknown text") << "Roman" << 8;
        QTest::newRow("case matters") << "hexadecimal" << 8;
    }
    // Checks the mapping twice, first directly from the text and then through the stored setting,
    // so both routes must agree on the same radix, including the fallback.
    void defaultRadix()
    {
        QFETCH(QString, mode);
        QFETCH(int, radix);
        QCOMPARE(displayRadixOfModeText(mode), radix);
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", mode);
        QCOMPARE(defaultDisplayRadix(), radix);
    }

    // A format of -1 asks for the default display, and other formats are the radix codes of
    // defaultRadix. The separator flag requests grouping with apostrophes, and floatFormat is a
    // printf pattern, where empty gives the plain form.
    void formatValue_data()
    {
        QTest::addColumn<DebugValue>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("defaultMode");
        QTest::addColumn<QString>("floatFormat");
        QTest::addColumn<QString>("text");
        // The second argument is the size in bytes and sets the padding: 1234567 is 0x12d687,
        // which four bytes widen to 8 hexadecimal or 32 binary digits. Octal gets a leading 0
        // followed by 11 digits, enough for 32 bits.
        const DebugValue sint(qint64(1234567), 4);
        // Two bytes matter for the unsigned rows: -5 wraps to 65536 - 5 = 65531, not to a 32-bit
        // number.
        const DebugValue negative(qint64(-5), 2);
        const DebugValue uint(quint64(0xABCDEF), 4);
        const DebugValue letter(quint64(65), 1);
        // For a floating value the size comes first and the number second, the reverse of the
        // integer constructors.
        const DebugValue real(8, 2.5);
        const DebugValue flag(true);
        const QString hex = QStringLiteral("Hexadecimal");
        const QString dec = QStringLiteral("Decimal");
        QTest::newRow("signed default follows the setting") << sint << -1 << false << hex << "" << "0x0012d687";
        // The empty mode text is unknown to the mapping, so it takes the fallback radix 8.
        QTest::newRow("signed default unknown mode is octal") << sint << -1 << false << "" << "" << "000004553207";
        QTest::newRow("signed character") << letter << 1 << true << dec << "" << "A";
        QTest::newRow("signed binary") << sint << 2 << false << dec << ""
                                       << "0b00000000000100101101011010000111";
        // Groups are counted from the right, and the 0b prefix stays outside them.
        QTest::newRow("signed binary grouped by 4") << sint << 2 << true << dec << ""
                                                    << "0b0000'0000'0001'0010'1101'0110'1000'0111";
        // The leading 0 that marks octal is part of the leftmost group, giving 12 characters in
        // four groups of three.
        QTest::newRow("signed octal grouped by 3") << sint << 8 << true << dec << "" << "000'004'553'207";
        QTest::newRow("signed decimal") << sint << 10 << false << dec << "" << "1234567";
        QTest::newRow("signed decimal grouped by 3") << sint << 10 << true << dec << "" << "1'234'567";
        QTest::newRow("negative decimal") << negative << 10 << false << dec << "" << "-5";
        QTest::newRow("negative as unsigned") << negative << 11 << false << dec << "" << "65531";
        QTest::newRow("negative as unsigned grouped") << negative << 11 << true << dec << "" << "65'531";
        QTest::newRow("signed hexadecimal grouped by 4") << sint << 16 << true << dec << "" << "0x0012'd687";
        QTest::newRow("unsigned default decimal") << uint << -1 << false << dec << "" << "11259375";
        QTest::newRow("unsigned hexadecimal") << uint << 16 << false << dec << "" << "0x00abcdef";
        QTest::newRow("unsigned unsigned grouped") << uint << 11 << true << dec << "" << "11'259'375";
        QTest::newRow("unsigned character") << letter << 1 << false << hex << "" << "A";
        // Unlike integers, a floating value ignores the default mode: Hexadecimal is set here, yet
        // -1 still yields decimal text.
        QTest::newRow("float default is decimal") << real << -1 << false << hex << "" << "2.5";
        QTest::newRow("float takes the format setting") << real << -1 << true << hex << "%.3f" << "2.500";
        QTest::newRow("float decimal") << real << 10 << false << dec << "%.1e" << "2.5e+00";
        // An explicit 16 shows the stored bits and bypasses the float format. 2.5 is 1.25 times 2,
        // so the double has exponent field 0x400 and a fraction starting with 4, hence
        // 0x4004000000000000.
        QTest::newRow("float hexadecimal is its bits") << real << 16 << false << dec << "%.3f"
                                                       << "0x4004000000000000";
        // From here on, neither the format, the separator nor the default mode changes a boolean:
        // it is the word true or false.
        QTest::newRow("boolean default") << flag << -1 << true << hex << "" << "true";
        QTest::newRow("boolean binary") << flag << 2 << true << dec << "" << "true";
        QTest::newRow("boolean character") << flag << 1 << false << dec << "" << "true";
        QTest::newRow("boolean octal") << DebugValue(false) << 8 << false << dec << "" << "false";
        QTest::newRow("boolean unsigned") << flag << 11 << true << dec << "" << "true";
        QTest::newRow("boolean hexadecimal") << flag << 16 << true << dec << "" << "true";
    }
    // Both settings are stored before the call, because formatDebugValue receives neither the
    // default mode nor the float format as an argument.
    void formatValue()
    {
        QFETCH(DebugValue, value);
        QFETCH(int, format);
        QFETCH(bool, separator);
        QFETCH(QString, defaultMode);
        QFETCH(QString, floatFormat);
        QFETCH(QString, text);
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", defaultMode);
        editortest::setSetting("Environment/Debugger/Floating Point Format Display", floatFormat);
        QCOMPARE(formatDebugValue(value, format, separator), text);
    }

    void valueTip_data()
    {
        QTest::addColumn<DebugValue>("value");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QString>("html");
        const DebugValue letter(qint64(65), 1);
        // Builds one expected table row. The text goes in as it is, so a row expecting markup
        // characters must pass them already escaped.
        const auto row = [](const char *label, const char *text) {
            return QStringLiteral("<tr><td align=\"right\"><b>%1:&nbsp;</b></td><td>%2</td></tr>")
                .arg(QLatin1String(label), QLatin1String(text));
        };
        // The order of these rows is part of the expectation: decimal, hexadecimal, binary, octal,
        // character, unsigned.
        const QString all = row("Decimal", "65") + row("Hexadecimal", "0x41") + row("Binary", "0b01000001")
                            + row("Octal", "0101") + row("ASCII", "A") + row("Unsigned", "65");
        // The names are listed alphabetically on purpose of contrast with the result: the tip
        // keeps its own fixed order.
        QTest::newRow("all six in order")
            << letter << QStringList{"ASCII", "Binary", "Decimal", "Hexadecimal", "Octal", "Unsigned Decimal"}
            << all;
        QTest::newRow("decimal alone") << letter << QStringList{"Decimal"} << row("Decimal", "65");
        QTest::newRow("hexadecimal alone") << letter << QStringList{"Hexadecimal"} << row("Hexadecimal", "0x41");
        QTest::newRow("binary alone") << letter << QStringList{"Binary"} << row("Binary", "0b01000001");
        QTest::newRow("octal alone") << letter << QStringList{"Octal"} << row("Octal", "0101");
        QTest::newRow("ascii alone") << letter << QStringList{"ASCII"} << row("ASCII", "A");
        // Character 60 is the less-than sign, which would open a tag if it reached the HTML
        // unescaped.
        QTest::newRow("ascii markup escaped") << DebugValue(qint64(60), 1) << QStringList{"ASCII"}
                                              << row("ASCII", "&lt;");
        // A signed -1 in one byte reads as 255 when unsigned.
        QTest::newRow("unsigned alone") << DebugValue(qint64(-1), 1) << QStringList{"Unsigned Decimal"}
                                        << row("Unsigned", "255");
        QTest::newRow("none on") << letter << QStringList{} << "";
        QTest::newRow("no grouping") << DebugValue(quint64(1234567), 4) << QStringList{"Decimal"}
                                     << row("Decimal", "1234567");
        // The float pattern set in the test turns 1.5 into 1.50 but leaves the hexadecimal row
        // alone. In four bytes 1.5 has the bits 0x3fc00000.
        QTest::newRow("float decimal takes the format, hexadecimal its bits")
            << DebugValue(4, 1.5) << QStringList{"Decimal", "Hexadecimal"}
            << row("Decimal", "1.50") + row("Hexadecimal", "0x3fc00000");
        // A boolean yields the bare word with no table row around it, even though a format is
        // enabled.
        QTest::newRow("boolean is plain text") << DebugValue(true) << QStringList{"Decimal"} << "true";
    }
    // The last check ties the enabled query to the row's list. It holds only while every listed
    // name is a real setting name; a misspelt one would leave all six off with a list that is not
    // empty.
    void valueTip()
    {
        QFETCH(DebugValue, value);
        QFETCH(QStringList, on);
        QFETCH(QString, html);
        setTipSettings(on);
        editortest::setSetting("Environment/Debugger/Floating Point Format Display", QStringLiteral("%.2f"));
        QCOMPARE(valueTooltipHtml(value), html);
        QCOMPARE(anyTooltipFormatEnabled(), !on.isEmpty());
    }

    // Rows appear in the order address, size, type, and a part that is empty or zero is left out
    // altogether rather than shown blank.
    void informationRows_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("html");
        QTest::newRow("all three, angles escaped")
            << "0x20000000 <buf>" << 4 << "list<int>"
            << "<tr><td align=\"right\"><b>Address:&nbsp;</b></td><td>0x20000000 &lt;buf&gt;</td></tr>"
               "<tr><td align=\"right\"><b>Size:&nbsp;</b></td><td>4</td></tr>"
               "<tr><td align=\"right\"><b>Type:&nbsp;</b></td><td>list&lt;int&gt;</td></tr>";
        QTest::newRow("size zero and no address") << "" << 0 << "int"
                                                  << "<tr><td align=\"right\"><b>Type:&nbsp;</b></td><td>int</td></tr>";
        QTest::newRow("nothing") << "" << 0 << "" << "";
    }
    void informationRows()
    {
        QFETCH(QString, address);
        QFETCH(int, size);
        QFETCH(QString, type);
        QFETCH(QString, html);
        QCOMPARE(tooltipInformationRowsHtml(address, size, type), html);
    }

    void wholeTip_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("rows");
        QTest::newRow("both kinds with a spacer") << "V" << "I" << "V<tr><td/><td/></tr>I";
        QTest::newRow("information only") << "" << "I" << "I";
        QTest::newRow("values only") << "V" << "" << "V";
    }
    // The rows column holds only the inside of the table; the heading with the name and the
    // surrounding frame are the same for each case and are added here.
    void wholeTip()
    {
        QFETCH(QString, values);
        QFETCH(QString, information);
        QFETCH(QString, rows);
        QCOMPARE(variableTooltipHtml(QStringLiteral("count"), values, information),
                 QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>count</u>&nbsp;&nbsp;&nbsp;</b></center><p><table "
                                "border=\"0\" cellpadding=\"0\" cellspacing=\"0\">")
                     + rows + QStringLiteral("</table></p><p></p>"));
    }

    // The commands travel as int and are cast back in the test, since a column of the enum type
    // would need that type known to Qt's metatype system. The rows fix two rules: text from the
    // hash on is dropped, and anything beyond names joined by dots or arrows is put in
    // parentheses.
    void commandTexts_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        const int zero = int(DataCommand::SetToZero), one = int(DataCommand::SetToOne);
        const int inc = int(DataCommand::Increment), dec = int(DataCommand::Decrement);
        const int inv = int(DataCommand::Invert), neg = int(DataCommand::Negate);
        QTest::newRow("invert") << inv << "x" << "x=~x";
        QTest::newRow("increment") << inc << "x" << "x++";
        QTest::newRow("decrement") << dec << "s.count" << "s.count--";
        QTest::newRow("zero through a pointer") << zero << "p->next" << "p->next=0";
        QTest::newRow("one") << one << "flag" << "flag=1";
        QTest::newRow("negate") << neg << "x" << "x=-x";
        QTest::newRow("display suffix cut") << zero << "count#3" << "count=0";
        QTest::newRow("sum parenthesised") << zero << "a+b" << "(a+b)=0";
        // Both uses need the parentheses: ~a+b would invert a alone and then add b.
        QTest::newRow("sum inverted") << inv << "a+b" << "(a+b)=~(a+b)";
        // The suffix goes first and the parentheses follow, so #x ends up neither inside nor after
        // them. An index is enough to trigger parentheses.
        QTest::newRow("element parenthesised") << inc << "buf[2]#x" << "(buf[2])++";
        QTest::newRow("dereference negated") << neg << "*p" << "(*p)=-(*p)";
    }
    void commandTexts()
    {
        QFETCH(int, command);
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QCOMPARE(dataCommandText(DataCommand(command), expression), text);
    }

    // The cut is at the first hash, so a#b#c becomes a and not a#b.
    void editTarget_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("target");
        QTest::newRow("suffix cut") << "count#3" << "count";
        QTest::newRow("first hash only") << "a#b#c" << "a";
        QTest::newRow("no suffix") << "s.x" << "s.x";
        // With nothing before the hash the result is empty, so a caller can receive an expression
        // with no text.
        QTest::newRow("hash first") << "#3" << "";
    }
    void editTarget()
    {
        QFETCH(QString, expression);
        QFETCH(QString, target);
        QCOMPARE(editTargetExpression(expression), target);
    }

    // An accepted name is one or more identifiers joined by dots. The list description places the
    // name directly after a dot inside an expression, as listDescription shows, so next=0 there
    // would turn a read into an assignment, and $(E) would read as a macro reference like the $(T)
    // beside it.
    void listMemberNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("identifier") << "next" << true;
        QTest::newRow("underscore and digits") << "_link2" << true;
        QTest::newRow("member path") << "link.next" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("assignment") << "next=0" << false;
        QTest::newRow("increment") << "next++" << false;
        QTest::newRow("closing the expression") << "next) + (x" << false;
        QTest::newRow("macro reference") << "$(E)" << false;
        QTest::newRow("leading digit") << "2next" << false;
        QTest::newRow("trailing dot") << "link." << false;
        // Only dots may join the parts of a path; an arrow is refused here although the data
        // commands leave one as it is.
        QTest::newRow("arrow") << "p->next" << false;
    }
    void listMemberNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(isListMemberName(name), accepted);
    }

    // The list walk's description is bounded by the displayed-elements
    // setting, so that a circular list ends.
    void listDescription()
    {
        // The caller owns the returned element. The limit is passed in as 5 and must come back as
        // the text of Length, while the member name ends up only in Next. The $(T) markers stay in
        // the attributes unexpanded.
        const std::unique_ptr<XMLElement> list = listDescriptionElement(QStringLiteral("link"), 5);
        // Wrapping both sides in QByteArray compares the characters rather than pointers.
        QCOMPARE(QByteArray(list->name()), QByteArray("List"));
        QCOMPARE(QByteArray(list->attribute("Head")), QByteArray("*($(T)*)HEAD"));
        QCOMPARE(QByteArray(list->attribute("Data")), QByteArray("*($(T))CURRENT"));
        QCOMPARE(QByteArray(list->attribute("Next")), QByteArray("(*($(T))CURRENT).link"));
        QCOMPARE(QByteArray(list->attribute("Length")), QByteArray("5"));
    }
};

// The guiless main creates only a core application, so nothing tested here may construct a widget.
// The moc include after it is needed because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
