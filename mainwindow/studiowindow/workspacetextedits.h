#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace JSON {
class Value;
}

// The text edits of one file in a workspace edit.
struct FileTextEdits
{
    QString uri;
    const JSON::Value *edits = nullptr;   // the array of text edits; null for none
    const JSON::Value *version = nullptr; // "textDocument.version" of "documentChanges"; else null
};

// A workspace edit's text edits, as a rename answer or a server's edit
// request gives them: "documentChanges" in order (its resource operations,
// entries with a "kind", listed apart), else "changes" in key order.
struct WorkspaceTextEdits
{
    explicit WorkspaceTextEdits(const JSON::Value &workspaceEdit);

    bool hasEdits = false; // it has "documentChanges" or "changes"
    std::vector<FileTextEdits> files;
    QStringList operations; // the kinds of the resource operations
};
