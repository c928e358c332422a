/*
 * Builds the HTML rows that show one debug value in several number formats at once. One fixed
 * table of formats drives both the test whether a format is on and the building of the rows. The
 * settings are read again on each call, so a changed option counts from the next tip on. The rows
 * come back without an enclosing table element.
 */
#include "debugwindows/valuetooltips.h"

#include "debugger/expressions/debugvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

namespace {

const QString formatKeyPrefix = QStringLiteral("Environment/Debugger/Extended Tooltip Display Mode/");

// The rows in the order they are shown.
struct FormatRow
{
    const char *label;
    const char *setting;
    int radix;
    bool asUnsigned;
    bool asCharacter;
};

// The labels are inserted as HTML without escaping, which is what lets the non-breaking spaces
// work.
constexpr FormatRow formatRows[] = {
    {"Decimal:&nbsp;", "Decimal", 10, false, false},
    {"Hexadecimal:&nbsp;", "Hexadecimal", 16, false, false},
    {"Binary:&nbsp;", "Binary", 2, false, false},
    {"Octal:&nbsp;", "Octal", 8, false, false},
    {"ASCII:&nbsp;", "ASCII", 10, false, true},
    {"Unsigned:&nbsp;", "Unsigned Decimal", 10, true, false},
};

QString settingText(const QString &key)
{
    const EnvironmentPropertyValue *value = environmentSettings ? environmentSettings->setting(key) : nullptr;
    return value ? value->propertyValue() : QString();
}

// Off unless the setting reads exactly "Yes": absent settings or an unknown key give an empty
// text, which does not match.
bool formatEnabled(const FormatRow &row)
{
    return settingText(formatKeyPrefix + QLatin1String(row.setting)) == QLatin1String("Yes");
}

} // namespace

namespace ValueTooltips {

int defaultDisplayRadix()
{
    return 10;
}

bool anyTooltipFormatEnabled()
{
    for (const FormatRow &row : formatRows) {
        if (formatEnabled(row))
            return true;
    }
    return false;
}

QString tooltipRowHtml(const QString &label, const QString &text)
{
    // Both arguments go in with one call, so a "%1" or "%2" inside the label or text is not
    // replaced again.
    return QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td></tr>").arg(label, text);
}

QString valueTooltipHtml(const DebugValue &value)
{
    if (!value.isNumeric())
        return value.toString(10, false, false, QString(), 0).toHtmlEscaped();
    const bool floating = value.kind() == DebugValue::Floating;
    // The ASCII and Unsigned rows have radix 10 as well, so the decimal row is recognised below by
    // radix and both flags together.
    const QString floatFormat =
        floating ? settingText(QStringLiteral("Environment/Debugger/Floating Point Format Display")) : QString();
    QString rows;
    for (const FormatRow &row : formatRows) {
        if (!formatEnabled(row))
            continue;
        // Only the decimal row formats floating values with the setting.
        const QString text = value.toString(row.radix, row.asUnsigned, row.asCharacter,
                                            row.radix == 10 && !row.asUnsigned && !row.asCharacter ? floatFormat : QString(), 0);
        rows += tooltipRowHtml(QLatin1String(row.label), text.toHtmlEscaped());
    }
    return rows;
}

} // namespace ValueTooltips
