#pragma once

// A small reference reader of the language-server snippet grammar for the
// snippet fuzz target: the plain text a snippet inserts. Written apart from
// the editor's reader, so that the two check each other.

#include <QString>

QString snippetReferenceText(const QString &snippet);
