/*
 * Flattens both JSON layouts of a workspace edit into one list of files, whose edits and version
 * pointers are borrowed from the JSON value, so that value must outlive the result.
 */
#include "mainwindow/studiowindow/workspacetextedits.h"

#include "support/json.h"

WorkspaceTextEdits::WorkspaceTextEdits(const JSON::Value &workspaceEdit)
{
    if (const JSON::Value *changes = workspaceEdit.member(QStringLiteral("documentChanges"))) {
        hasEdits = true;
        // A documentChanges that is not an array yields no rows, yet hasEdits stays true and
        // changes is not consulted.
        for (const auto &entry : changes->isArray() ? changes->toArray() : JSON::Value::emptyArray()) {
            if (const JSON::Value *kind = entry->member(QStringLiteral("kind"))) {
                operations.append(kind->toString());
                continue;
            }
            files.push_back({entry->stringAt(QStringLiteral("textDocument.uri")), entry->member(QStringLiteral("edits")),
                             entry->member(QStringLiteral("textDocument.version"))});
        }
    } else if (const JSON::Value *changes = workspaceEdit.member(QStringLiteral("changes"))) {
        hasEdits = true;
        for (const auto &[uri, edits] : changes->isObject() ? changes->toObject() : JSON::Value::emptyObject())
            files.push_back({uri, edits.get(), nullptr});
    }
}
