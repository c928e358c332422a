#pragma once

#include "debugwindows/model/memoryviewtypes.h"

#include <QString>

#include <cstdint>

// The rules by which typed keys edit an entry of a memory view: a character
// in the text area, a digit overwriting the digit under the cursor, or a
// whole decimal number typed key by key. Each answers whether the key is
// taken and the value to write; the view writes it (asking the target) and
// moves the cursor.
namespace MemoryEntryEditor {

using ViewType = MemoryViewTypes::ViewType;

// A key as the editor needs it.
struct Key
{
    QString text;
    bool backspace = false;
    bool controlOrAlt = false;
};

// The entry being edited and how.
struct Entry
{
    uint64_t value = 0;
    ViewType type = MemoryViewTypes::Hexadecimal;
    uint32_t unitSize = 1;
    uint64_t valueMask = 0xFF;
    uint32_t digits = 2;
    uint32_t cursorDigit = 0;
};

struct Result
{
    bool accepted = false;  // false: the key is ignored
    uint64_t value = 0;     // the value to write (zero-extended to the unit)
    bool moveRight = false; // the cursor moves on after the write
    QString editText;       // whole-number entry: the number typed so far
};

// Whether decimal bases edit by whole numbers.
inline bool wholeNumberEntry(ViewType type)
{
    return type == MemoryViewTypes::UnsignedDecimal || type == MemoryViewTypes::SignedDecimal;
}

// A key in the text area: its first UTF-16 code is the new value.
Result textKey(const Key &key, const Entry &entry);
// A key in the data area: digit entry for binary, octal and hexadecimal,
// whole-number entry (with `editText`, the number typed so far) for the
// decimal bases.
Result dataKey(const Key &key, const Entry &entry, const QString &editText);

} // namespace MemoryEntryEditor
