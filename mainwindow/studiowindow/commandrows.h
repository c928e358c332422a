#pragma once

// The commands the refresh sets from the active editor, in the order it
// sets them. With an editor a row asks the editor's command number; without
// one it asks the focus chain for `slot` (with `property` having the last
// word), or is off when the row names no slot. Rows marked focusOnly ask the
// focus chain in both cases. While off, a command says why in its status
// tip: the row's `whyNot`, else that the focus is not where it works.
struct CommandRow
{
    const char *command;
    int code;
    const char *slot = nullptr;
    const char *property = nullptr;
    bool focusOnly = false;
    const char *whyNot = nullptr;
};

namespace CommandRows {

// The fourteen clipboard commands.
extern const CommandRow clipboard[14];
// From EditShowSuggestions down to the find commands.
extern const CommandRow editing[];
extern const int editingCount;
// From FileSave down to ToolTidyDocument.
extern const CommandRow files[];
extern const int filesCount;

} // namespace CommandRows
