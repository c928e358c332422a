#pragma once

#include <QDomNode>
#include <QString>

// How characters outside ASCII are written in text and attribute values.
enum class DomCharacters {
    AsIs,             // as they are (the caller encodes the text as UTF-8)
    References,       // one numeric character reference per code point ("&#233;")
    HtmlReferences,   // the same, but the no-break space as "&nbsp;" (HTML output only)
};

// The node and everything below it as XML text, laid out the way Qt's
// QDomNode::save lays it out: with an indent of 0 or more every element
// starts on a line of its own, indented by the indent per level, except where
// it stands next to text, so that mixed content keeps exactly its own
// characters; with -1 nothing is added. A document writes its document type
// first, on a line of its own.
//
// Unlike Qt's writer it gives the same text on every run: attributes are
// written in name order (Qt 6's DOM keeps them in hash order), it never
// recurses (any depth of nesting is fine), and it writes a character outside
// the Basic Multilingual Plane as one reference, not as two surrogates.
// Names are written as they are.
QString domText(const QDomNode &node, int indent, DomCharacters characters = DomCharacters::AsIs);
