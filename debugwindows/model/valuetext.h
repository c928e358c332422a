#pragma once

#include <QString>

#include <memory>

class DebugValue;
class XMLElement;

// The texts the variable views show for values: a value in a display format,
// the HTML of their tool tips, and the expressions their commands evaluate.
// Display formats are coded 1 character, 2 binary, 8 octal, 10 decimal, 11
// unsigned decimal, 16 hexadecimal and -1 for the default.

// The radix code of a "Default Variable Display Mode" text: "Hexadecimal" 16,
// "Decimal" 10, "Binary" 2, "Unsigned Decimal" 11, "ASCII" 1, any other 8.
int displayRadixOfModeText(const QString &modeText);
// The code of "Environment/Debugger/Default Variable Display Mode" (8 without
// loaded settings, as for an unknown text).
int defaultDisplayRadix();

// The value in a display format; -1 is decimal for floating values and the
// default radix otherwise. With `digitSeparator` the digits of octal and
// decimal texts are grouped by 3, those of binary and hexadecimal texts by 4.
// Floating values take the "Floating Point Format Display" setting's format.
QString formatDebugValue(const DebugValue &value, int format, bool digitSeparator);

// Whether any of the six "Extended Tooltip Display Mode" settings is on.
bool anyTooltipFormatEnabled();
// One row of a tip's table: the label right-aligned in bold, then the text.
QString tooltipRowHtml(const QString &label, const QString &text);
// The rows of a number in each format whose tip setting is on (Decimal,
// Hexadecimal, Binary, Octal, ASCII, Unsigned), their texts escaped; other
// kinds give their decimal text as plain text.
QString valueTooltipHtml(const DebugValue &value);
// The Address, Size and Type rows of a variable's tip, each only when it has
// something to say; "<" and ">" in the address and type texts are escaped.
QString tooltipInformationRowsHtml(const QString &addressText, int size, const QString &typeText);
// The whole tip of a variable: its expression as the heading, then the value
// rows, a spacer row when both kinds are present, and the information rows.
QString variableTooltipHtml(const QString &expression, const QString &valueRows, const QString &informationRows);

// The expression a row's edits and data commands write to: the expression up
// to its first "#" (the suffix chooses how the value is shown).
QString editTargetExpression(const QString &expression);

enum class DataCommand { SetToZero, SetToOne, Increment, Decrement, Invert, Negate };
// The assignment a data command evaluates. The target is the edit target,
// parenthesised unless it is a plain identifier path ("a.b", "p->n"), so that
// "a+b" never reads as an assignment to b.
QString dataCommandText(DataCommand command, const QString &expression);

// The description with which the debugger walks a pointer as a linked list
// through the member `nextField`: an element "List" with Head, Data and Next
// expressions, and a Length of at most `maximumNodes` so that a circular list
// stops.
std::unique_ptr<XMLElement> listDescriptionElement(const QString &nextField, int maximumNodes);
// Whether a text names a member to link list nodes through: an identifier,
// or a path of them joined by "." ("link.next"). The name becomes part of
// an expression the debugger evaluates at every node, so nothing else (an
// assignment, a call, a macro reference) may reach it.
bool isListMemberName(const QString &name);
// "Environment/Debugger/Maximum Array Elements Displayed" (256 when unset).
int maximumArrayElementsDisplayed();
