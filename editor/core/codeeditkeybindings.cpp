/*
 * Turns a fixed table of keys and modifiers into a map from key combination to slot signature. Row
 * entries and modifier columns are joined by index alone, so both must keep the same order.
 * Combinations without a slot do not enter the map.
 */
#include "editor/core/codeeditkeybindings.h"

#include <Qt>

namespace {

// One key with its slots. Control with Alt has no column, so such combinations cannot be bound
// here. Return and Enter are different keys in Qt, as are Tab and Backtab, and need a row each.
struct KeyBindingRow
{
    int key;
    // Slots for no modifier, Shift, Ctrl, Shift+Ctrl, Alt, Shift+Alt; null
    // where the combination is not bound.
    const char *slotNames[6];
};

// Ctrl+Left/Right go to the line's start and end and Alt+Left/Right move by
// words. The keyboard schemes do not reach these bindings.
constexpr KeyBindingRow keyBindingRows[] = {
    {Qt::Key_Left, {"charLeft()", "charLeftExtend()", "lineStartToggle()", "lineStartToggleExtend()", "wordLeft()",
                    "wordLeftExtend()"}},
    {Qt::Key_Right, {"charRight()", "charRightExtend()", "lineEnd()", "lineEndExtend()", "wordRight()",
                     "wordRightExtend()"}},
    {Qt::Key_Up, {"lineUp()", "lineUpExtend()", "documentStart()", "documentStartExtend()", "documentStart()",
                  "documentStartExtend()"}},
    {Qt::Key_Down, {"lineDown()", "lineDownExtend()", "documentEnd()", "documentEndExtend()", "documentEnd()",
                    "documentEndExtend()"}},
    {Qt::Key_Home, {"lineStartToggle()", "lineStartToggleExtend()", "documentStart()", "documentStartExtend()",
                    "topOfWindow()", "topOfWindowExtend()"}},
    {Qt::Key_End, {"lineEnd()", "lineEndExtend()", "documentEnd()", "documentEndExtend()", "bottomOfWindow()",
                   "bottomOfWindowExtend()"}},
    {Qt::Key_PageUp, {"pageUp()", "pageUpExtend()", nullptr, nullptr, nullptr, nullptr}},
    {Qt::Key_PageDown, {"pageDown()", "pageDownExtend()", nullptr, nullptr, nullptr, nullptr}},
    {Qt::Key_Return, {"enter()", "insertLineBelow()", "breakLine()", "insertLineAbove()", nullptr, nullptr}},
    {Qt::Key_Enter, {"enter()", "insertLineBelow()", "breakLine()", "insertLineAbove()", nullptr, nullptr}},
    {Qt::Key_Insert, {"overwriteToggle()", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {Qt::Key_Backspace, {"deleteBack()", "deleteBack()", "deleteWordLeft()", nullptr, nullptr, nullptr}},
    {Qt::Key_Delete, {"deleteForward()", nullptr, "deleteWordRight()", nullptr, nullptr, nullptr}},
    {Qt::Key_Tab, {"tab()", "backtab()", nullptr, nullptr, nullptr, nullptr}},
    {Qt::Key_Backtab, {"backtab()", "backtab()", nullptr, nullptr, nullptr, nullptr}},
};

// Index 3, for example, holds Shift with Control, which for the left key belongs to
// "lineStartToggleExtend()".
constexpr int modifierColumns[6] = {
    0,
    Qt::ShiftModifier,
    Qt::ControlModifier,
    Qt::ShiftModifier | Qt::ControlModifier,
    Qt::AltModifier,
    Qt::ShiftModifier | Qt::AltModifier,
};

} // namespace

QMap<int, QByteArray> codeEditKeyBindings()
{
    QMap<int, QByteArray> bindings;
    for (const KeyBindingRow &row : keyBindingRows) {
        for (int column = 0; column < 6; ++column) {
            // Qt's key codes and modifier flags use separate bits, so the two can be combined into
            // one number without loss. The leading "1" is what Qt's SLOT macro puts before a
            // signature, as string-based connections expect: the left key with Control maps to
            // "1lineStartToggle()".
            if (row.slotNames[column])
                bindings.insert(row.key | modifierColumns[column], QByteArray("1") + row.slotNames[column]);
        }
    }
    return bindings;
}
