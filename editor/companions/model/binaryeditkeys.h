#pragma once

#include "editor/companions/model/binaryeditcore.h"

#include <Qt>

// The binary editor's key table: a key combination (the Qt key code or-ed
// with the held Shift, Ctrl and Alt bits; Meta and keypad do not count) to
// the operation it runs, in the order the editor fills it.
struct BinaryEditKeyRow
{
    int combination;
    BinaryEditOperation operation;
};

const BinaryEditKeyRow *binaryEditKeyRows(int &count);
int binaryEditKeyCombination(int key, Qt::KeyboardModifiers modifiers);
// False when the combination runs nothing.
bool binaryEditKeyOperation(int combination, BinaryEditOperation &operation);
