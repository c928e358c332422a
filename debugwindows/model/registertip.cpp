/*
 * Builds a position, a value table and a description separately, then joins those that are not
 * empty under the title. Texts taken from the row are escaped where they enter the HTML, so the
 * finished parts are inserted as they are.
 */
#include "debugwindows/model/registertip.h"

#include "debugger/expressions/debugvalue.h"
#include "debugwindows/model/registermodel.h"
#include "debugwindows/model/valuetext.h"
#include "support/texthelpers.h"

namespace {

const QString tableStart = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">");

// A field's position names its register and bits: lowest bit 4 and size 3 in a register titled
// "CR" give "CR[6:4]". Without a register title it is empty, and the tip's title is then centred.
QString positionText(const RegisterTipFields &row)
{
    if (row.isRegister)
        return row.noAddress ? QString() : QStringLiteral("0x") + QString::number(row.position, 16);
    if (!row.registerTitle)
        return QString();
    return htmlEscape(*row.registerTitle) + registermodel::bitRangeText(int(row.position), row.size);
}

QString valueTable(const RegisterTipFields &row)
{
    if (!row.valueKnown)
        return QString();
    // The size counts bytes for a register and bits for a field, so the two are built with
    // different constructors.
    DebugValue shown = row.isRegister ? DebugValue(row.value, row.size) : DebugValue(row.value, 0, row.size);
    if (row.floating)
        shown.setKind(DebugValue::Floating);
    // The table around the rows makes the result non-empty for a known value, so the tip appears
    // even if valueTooltipHtml gives no rows.
    return tableStart + valueTooltipHtml(shown) + QStringLiteral("</table>");
}

} // namespace

QString registerTipHtml(const RegisterTipFields &row)
{
    const QString position = positionText(row);
    const QString values = valueTable(row);
    QString description;
    if (!row.description.isEmpty())
        description = QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"left\"><p>")
                      + htmlEscape(row.description) + QStringLiteral("</p></td></tr>");
    if (position.isEmpty() && values.isEmpty() && description.isEmpty())
        return QString();
    const QString title = htmlEscape(row.title);
    QString html = tableStart;
    if (!position.isEmpty())
        html += QStringLiteral("<tr><td width=\"50%\" align=\"left\"><b>&nbsp;<u>") + title
                + QStringLiteral("</u></b></td><td width=\"50%\" align=\"right\"><b>") + position
                + QStringLiteral("</b>&nbsp;</td></tr>");
    else
        html += QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"center\"><b><u>") + title
                + QStringLiteral("</u></b></td></tr>");
    html += QStringLiteral("<tr><td colspan=\"2\"></td></tr>");
    if (!values.isEmpty())
        html += QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + values + QStringLiteral("</td></tr>");
    return html + description + QStringLiteral("</table><p></p>");
}
