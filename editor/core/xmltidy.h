#pragma once

#include <QString>

// The XML text laid out again the way the system writes its own XML files:
// `indent` blanks a level, one element a line, and the attributes of a tag
// on lines of their own once the tag with all of them would pass
// `wrapWidth` columns (at least two attributes; 0: never). The text is read
// and written as characters, so nothing is lost whatever encoding the
// declaration names; the declaration keeps its version and encoding.
// Elements holding text keep their content as it is (no blank is added
// where text is significant); white space between elements is made anew.
// Null when the text is not well-formed.
QString tidyXmlText(const QString &text, int indent, int wrapWidth);

// Text as XML character data or, with inAttribute, as an attribute value:
// '&', '<', '>' and '"' as entities and control characters as character
// references; tabs and line ends stay in character data but not in an
// attribute value, where a parser would turn them into blanks.
QString xmlEscaped(const QString &text, bool inAttribute);
