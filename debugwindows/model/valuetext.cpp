/*
 * Produces the strings that variable views show and the expressions they send for evaluation.
 * Settings are looked up by path at each call and nothing is cached here, so a changed setting
 * counts from the next call. Display codes 1 and 11 are not real radixes and are translated into
 * flags before a value is formatted. A tip is built in stages: value rows and information rows are
 * made separately, then variableTooltipHtml joins them inside one table.
 */
#include "debugwindows/model/valuetext.h"

#include "debugger/expressions/debugvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/xmldocument.h"

#include <QRegularExpression>

namespace {

EnvironmentPropertyValue *valueTextSetting(const QString &key)
{
    return environmentSetting(key);
}

QString valueTextSettingText(const char *key)
{
    const EnvironmentPropertyValue *value = valueTextSetting(QLatin1String(key));
    // A missing setting reads as empty text, which displayRadixOfModeText then turns into 8.
    return value ? value->propertyValue() : QString();
}

QString floatFormatSetting()
{
    return valueTextSettingText("Environment/Debugger/Floating Point Format Display");
}

// The tip's number rows in their order: label, setting name, radix, and
// whether the number is shown unsigned or as a character.
struct TooltipFormat
{
    // Already HTML, so it goes into the row without escaping.
    const char *label;
    const char *settingName;
    int radix;
    bool asUnsigned;
    bool asCharacter;
};

// The array order is the row order in the tip. Decimal, ASCII and Unsigned share radix 10 and
// differ only in their flags.
constexpr TooltipFormat tooltipFormats[] = {
    {"Decimal:&nbsp;", "Decimal", 10, false, false},
    {"Hexadecimal:&nbsp;", "Hexadecimal", 16, false, false},
    {"Binary:&nbsp;", "Binary", 2, false, false},
    {"Octal:&nbsp;", "Octal", 8, false, false},
    {"ASCII:&nbsp;", "ASCII", 10, false, true},
    {"Unsigned:&nbsp;", "Unsigned Decimal", 10, true, false},
};

QString tooltipFormatKey(const TooltipFormat &format)
{
    return QStringLiteral("Environment/Debugger/Extended Tooltip Display Mode/") + QLatin1String(format.settingName);
}

// Keeps type names from being read as tags: "vector<int>" becomes "vector&lt;int&gt;". Other
// characters, the ampersand included, pass through as they are.
QString escapeAngles(QString text)
{
    return text.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

int displayRadixOfModeText(const QString &modeText)
{
    static const struct
    {
        const char *text;
        int radix;
    } modes[] = {{"Hexadecimal", 16}, {"Decimal", 10}, {"Binary", 2}, {"Unsigned Decimal", 11}, {"ASCII", 1}};
    for (const auto &mode : modes)
        if (modeText == QLatin1String(mode.text))
            return mode.radix;
    // Octal has no table entry: its own name, an unknown text and an empty one all end here.
    return 8;
}

int defaultDisplayRadix()
{
    return displayRadixOfModeText(valueTextSettingText("Environment/Debugger/Default Variable Display Mode"));
}

QString formatDebugValue(const DebugValue &value, int format, bool digitSeparator)
{
    // Only -1 is resolved here. A floating value skips the default mode setting, so a hexadecimal
    // default does not affect it.
    if (format == -1)
        format = value.kind() == DebugValue::Floating ? 10 : defaultDisplayRadix();
    int groupSize = 0;
    // The character format gets 0, which means no grouping.
    if (digitSeparator)
        groupSize = (format == 8 || format == 10 || format == 11) ? 3 : (format == 2 || format == 16) ? 4 : 0;
    // Code 11 becomes radix 10 with the unsigned flag, and code 1 becomes radix 10 with the
    // character flag; the flags below still test the original code.
    const int radix = (format == 11 || format == 1) ? 10 : format;
    return value.toString(radix, format == 11, format == 1, floatFormatSetting(), groupSize);
}

bool anyTooltipFormatEnabled()
{
    for (const TooltipFormat &format : tooltipFormats)
        if (environmentSettingOn(tooltipFormatKey(format)))
            return true;
    return false;
}

QString tooltipRowHtml(const QString &label, const QString &text)
{
    // One arg call fills both places, so a "%2" inside the label is not taken for a placeholder.
    // The text goes in as it is, so callers escape it first.
    return QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td></tr>").arg(label, text);
}

QString valueTooltipHtml(const DebugValue &value)
{
    const DebugValue::Kind kind = value.kind();
    // Values that are not numbers come back without row markup and whatever the tip settings say,
    // so the result is not always a set of table rows.
    if (kind != DebugValue::Signed && kind != DebugValue::Unsigned && kind != DebugValue::Floating)
        return value.toString(10, false, false, QString(), 0);
    QString rows;
    for (const TooltipFormat &format : tooltipFormats) {
        if (!environmentSettingOn(tooltipFormatKey(format)))
            continue;
        // Only the decimal row follows the user's floating-point format.
        const QString floatFormat = format.radix == 10 && !format.asUnsigned && !format.asCharacter
                                        ? floatFormatSetting()
                                        : QString();
        // Escaped: the character row of 60 is "<".
        rows += tooltipRowHtml(
            QLatin1String(format.label),
            value.toString(format.radix, format.asUnsigned, format.asCharacter, floatFormat, 0).toHtmlEscaped());
    }
    // Empty when all six settings are off.
    return rows;
}

QString tooltipInformationRowsHtml(const QString &addressText, int size, const QString &typeText)
{
    QString rows;
    if (!addressText.isEmpty())
        rows += tooltipRowHtml(QStringLiteral("Address:&nbsp;"), escapeAngles(addressText));
    // A size of 0 stands for nothing to report and gives no row.
    if (size != 0)
        rows += tooltipRowHtml(QStringLiteral("Size:&nbsp;"), QString::number(size));
    if (!typeText.isEmpty())
        rows += tooltipRowHtml(QStringLiteral("Type:&nbsp;"), escapeAngles(typeText));
    return rows;
}

QString variableTooltipHtml(const QString &expression, const QString &valueRows, const QString &informationRows)
{
    QString rows = valueRows;
    if (!valueRows.isEmpty() && !informationRows.isEmpty())
        rows += QStringLiteral("<tr><td/><td/></tr>");
    rows += informationRows;
    return QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + expression
           + QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                            "cellspacing=\"0\">")
           + rows + QStringLiteral("</table></p><p></p>");
}

QString editTargetExpression(const QString &expression)
{
    const qsizetype hash = expression.indexOf(QLatin1Char('#'));
    return hash < 0 ? expression : expression.left(hash);
}

QString dataCommandText(DataCommand command, const QString &expression)
{
    // Matches names joined by "." or "->" only. An index is not part of it, so "a[0]" gets
    // parentheses too.
    static const QRegularExpression plainPath(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(?:(?:\\.|->)[A-Za-z_][A-Za-z0-9_]*)*$"));
    // The "#" suffix goes before the test; left in, it would make a plain name fail the pattern
    // and end up inside the expression. "p->n#x" set to zero gives "p->n=0".
    QString target = editTargetExpression(expression).trimmed();
    if (!plainPath.match(target).hasMatch())
        target = QLatin1Char('(') + target + QLatin1Char(')');
    switch (command) {
    case DataCommand::SetToZero:
        return target + QStringLiteral("=0");
    case DataCommand::SetToOne:
        return target + QStringLiteral("=1");
    case DataCommand::Increment:
        return target + QStringLiteral("++");
    case DataCommand::Decrement:
        return target + QStringLiteral("--");
    case DataCommand::Invert:
        // The parentheses also make the operator cover the whole target: "a+b" gives
        // "(a+b)=~(a+b)", where a bare "~a+b" would invert only a.
        return target + QStringLiteral("=~") + target;
    case DataCommand::Negate:
        return target + QStringLiteral("=-") + target;
    }
    // Reached only by a value outside the enumeration; the target then comes back with no
    // operator.
    return target;
}

std::unique_ptr<XMLElement> listDescriptionElement(const QString &nextField, int maximumNodes)
{
    auto list = std::make_unique<XMLElement>(QByteArrayLiteral("List"));
    list->setAttribute(QByteArrayLiteral("Head"), QByteArrayLiteral("*($(T)*)HEAD"));
    list->setAttribute(QByteArrayLiteral("Data"), QByteArrayLiteral("*($(T))CURRENT"));
    // Only the member name is filled in here: "next" gives "(*($(T))CURRENT).next". $(T), HEAD and
    // CURRENT stay in the attributes as literal text.
    list->setAttribute(QByteArrayLiteral("Next"),
                       QStringLiteral("(*($(T))CURRENT).%1").arg(nextField).toUtf8());
    list->setAttribute(QByteArrayLiteral("Length"), QByteArray::number(maximumNodes));
    return list;
}

bool isListMemberName(const QString &name)
{
    // Stricter than the pattern in dataCommandText: "link.next" passes but "link->next" does not.
    static const QRegularExpression memberPath(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return memberPath.match(name).hasMatch();
}

int maximumArrayElementsDisplayed()
{
    const EnvironmentPropertyValue *value =
        valueTextSetting(QStringLiteral("Environment/Debugger/Maximum Array Elements Displayed"));
    // A missing setting counts as 0 and so takes the same way to 256 as a stored zero or negative
    // number.
    const int count = value ? value->intValue() : 0;
    return count > 0 ? count : 256;
}
