#pragma once

#include <QString>

class DebugValue;

// The value rows of the debug tool tips: which formats the user turned on
// ("Environment/Debugger/Extended Tooltip Display Mode/..."), the rows of a
// value in those formats, and the radix of values shown without a format of
// their own. Shared by the debug windows' tips and the editor's data tips.
namespace ValueTooltips {

// The radix code of plain values (1 character, 2, 8, 10, 11 unsigned, 16).
int defaultDisplayRadix();
// At least one of the six format rows is on.
bool anyTooltipFormatEnabled();
// "<tr><td align="right"><b>label</b></td><td>text</td></tr>"; both are
// HTML already.
QString tooltipRowHtml(const QString &label, const QString &text);
// One row per enabled format for signed, unsigned and floating values (the
// texts escaped); other kinds give their decimal text, escaped.
QString valueTooltipHtml(const DebugValue &value);

} // namespace ValueTooltips
