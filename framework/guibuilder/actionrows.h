#pragma once

// The rows of the command table (see actions.h), kept apart from the code
// that builds commands from them.

#include <QtGlobal>

#include <span>

namespace actiontable {

enum class CommandKind : quint8 {
    Plain,
    Deferred, // a DeferredStudioAction
    Property, // a PropertyAction bound to the setting named by `text`
};

enum CommandFlag : quint8 {
    Checkable = 0x01,
    OutlineGroup = 0x02,      // member of the exclusive outline-view group
    TextSizeGroup = 0x04,     // member of the exclusive browser text-size group
    FocusOwner = 0x08,        // its dock window takes the focus on activation
    ArgumentSlot = 0x10,      // `code` is its digit among EditSetArgument0 to 9
    SourceControlSlot = 0x20, // `code` is its source-control code
};

struct CommandRow
{
    const char *name;
    CommandKind kind;
    const char *image; // null: created without an image; "": an empty icon
    int flags;
    const char *text;  // the menu-text argument, or the setting of a property toggle
    int code;
};

struct ShiftPair
{
    int command;
    int shiftCommand;
};

std::span<const CommandRow> commandRows();
// Pairs beside those of the source-control codes (k -> k + 32 and
// k + 16 -> k + 48), which the builder derives from the codes.
std::span<const ShiftPair> shiftPairs();

} // namespace actiontable
