#pragma once

#include "support/path.h"

#include <QString>

// Translations between the protocol's numbers and texts, and between file
// paths and the "file://" URIs by which the server knows documents.
namespace LanguageServer {

// The language name sent when a document is opened: 1 "c", 2 "cpp", 3 "c";
// an empty text for any other code.
QString languageIdName(int languageCode);
// 1 "Error", 2 "Warning", 3 "Information", 4 "Hint"; "None" otherwise.
QString diagnosticSeverityName(int severity);

// The protocol's 26 symbol-kind names, 1 "File" to 26 "TypeParameter";
// "Unknown" otherwise.
QString symbolKindName(int kind);
// The group the symbol windows list a kind under ("Namespaces", "Classes",
// "Functions", "Variables", "Enumerations", "Macros", "Structs"); an empty
// text for kinds they do not group.
QString symbolKindGroupName(int kind);

// "file://" and the absolute path's UTF-8 bytes, every byte but letters,
// digits, '-', '.', '_', '~', '/' and ':' written as '%' and two upper-case
// hexadecimal digits: the form servers echo, so URIs compare exactly.
QString pathToUri(const Path &path);
// The path of a "file://" URI (the scheme compared case-sensitively), its
// percent escapes decoded as UTF-8; an empty Path for any other text. A '%'
// with fewer than two characters after it stays as it is.
Path uriToPath(const QString &uri);

} // namespace LanguageServer
