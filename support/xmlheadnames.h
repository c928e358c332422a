#pragma once

#include <QByteArray>

// Quick looks at the head of an XML text, without parsing it: what kind of
// document it is before the parser builds a tree.

// The name the DOCTYPE declaration gives: at the first '<' that is not
// followed by '?', when "!DOCTYPE " follows, the run of letters, digits and
// underscores after it (leading white space skipped). Empty when there is
// none. Reads at most `length` bytes.
QByteArray xmlDocTypeName(const char *text, qsizetype length);

// The first element's tag name, skipping processing instructions ("<?" to
// the next '?'), comments ("<!--" to "-->") and the DOCTYPE declaration (to
// the next '>'); a closing tag's name counts too. Empty when there is none.
QByteArray xmlRootElementName(const char *text, qsizetype length);
