#pragma once

// The filling of the requests' params templates, shared by every request
// the client sends: placeholders %1 to %9 filled in one pass (a placed
// text is never searched for placeholders again), numbers unsigned, texts
// JSON-escaped.

#include <QString>

#include <initializer_list>

namespace LanguageServer {

struct Range;

QString fillTemplate(const char *format, std::initializer_list<QString> values);
// Positions and counts go out as unsigned decimal numbers.
QString unsignedText(int number);
QString escaped(const QString &text);
// The params {"textDocument":{"uri":...}} of a request about a document.
QString documentParams(const QString &uri);
// {"textDocument":...,"range":{"end":...,"start":...}} with `tail` (a
// JSON member list, may be empty) after the range.
QString documentRangeParams(const QString &uri, const Range &range, const QString &tail = QString());

} // namespace LanguageServer
