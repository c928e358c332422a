/*
 * Turns a key press into an editor operation in two steps: the key code and held modifiers are
 * packed into one int, then that int is looked up in a constant table. Nothing here runs the
 * operation; the caller gets its value.
 */
#include "editor/companions/model/binaryeditkeys.h"

#include <iterator>

namespace {

using O = BinaryEditOperation;
// Qt::SHIFT and Qt::CTRL carry the same bits as the keyboard modifiers of those names, so rows
// match what binaryEditKeyCombination builds.
constexpr int S = Qt::SHIFT;
constexpr int C = Qt::CTRL;

constexpr BinaryEditKeyRow keyRows[] = {
    {Qt::Key_Backspace, O::DeleteBack},
    {Qt::Key_Delete, O::Delete},
    {C | Qt::Key_Down, O::ScrollUp},
    {C | Qt::Key_Up, O::ScrollDown},
    {Qt::Key_Home, O::LineStart},
    {S | Qt::Key_Home, O::LineStartExtend},
    {Qt::Key_End, O::LineEnd},
    {S | Qt::Key_End, O::LineEndExtend},
    {C | Qt::Key_Home, O::DocumentStart},
    {C | S | Qt::Key_Home, O::DocumentStartExtend},
    {C | Qt::Key_End, O::DocumentEnd},
    {C | S | Qt::Key_End, O::DocumentEndExtend},
    {C | Qt::Key_Left, O::WordLeft},
    {C | S | Qt::Key_Left, O::WordLeftExtend},
    {C | Qt::Key_Right, O::WordRight},
    {C | S | Qt::Key_Right, O::WordRightExtend},
    {Qt::Key_Left, O::CharLeft},
    {S | Qt::Key_Left, O::CharLeftExtend},
    {Qt::Key_Right, O::CharRight},
    {S | Qt::Key_Right, O::CharRightExtend},
    {Qt::Key_Up, O::LineUp},
    {S | Qt::Key_Up, O::LineUpExtend},
    {Qt::Key_Down, O::LineDown},
    {S | Qt::Key_Down, O::LineDownExtend},
    {Qt::Key_PageUp, O::PageUp},
    {S | Qt::Key_PageUp, O::PageUpExtend},
    {C | Qt::Key_PageUp, O::SectorUp},
    {C | S | Qt::Key_PageUp, O::SectorUpExtend},
    {Qt::Key_PageDown, O::PageDown},
    {S | Qt::Key_PageDown, O::PageDownExtend},
    {C | Qt::Key_PageDown, O::SectorDown},
    {C | S | Qt::Key_PageDown, O::SectorDownExtend},
    {Qt::Key_Insert, O::ToggleOverwrite},
};

} // namespace

// The rows are static: the pointer stays valid and must not be freed.
const BinaryEditKeyRow *binaryEditKeyRows(int &count)
{
    count = int(std::size(keyRows));
    return keyRows;
}

int binaryEditKeyCombination(int key, Qt::KeyboardModifiers modifiers)
{
    // Alt is kept though no row has it: Alt+Left then differs from Left and finds nothing.
    return key | int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// Only an exact match counts; on false, operation is left as it was.
bool binaryEditKeyOperation(int combination, BinaryEditOperation &operation)
{
    for (const BinaryEditKeyRow &row : keyRows) {
        if (row.combination == combination) {
            operation = row.operation;
            return true;
        }
    }
    return false;
}
