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

// "file://" and the absolute path's UTF-8 bytes, with the bytes that would
// confuse a URI reader (blank, '#', '%', '@', ... and every byte above 0x7F)
// written as '%' and two upper-case hexadecimal digits.
QString pathToUri(const Path &path);
// The path of a "file://" URI (the scheme compared case-sensitively), its
// percent escapes decoded as UTF-8; an empty Path for any other text. A '%'
// with fewer than two characters after it stays as it is.
Path uriToPath(const QString &uri);

} // namespace LanguageServer
