#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// Pages the system shows or writes as HTML: XHTML files read through the
// definition-file preprocessor into a Qt DOM document and written back out
// with character references. Every failure is an HException.

// What a page is loaded for. For print and html the preprocessor variable
// "output" is "print" or "html", so a page can choose content with an `if`
// on it; plain sets nothing.
enum HtmlOutputKind { HtmlOutputPlain = 0, HtmlOutputPrint = 1, HtmlOutputHtml = 2 };

// Parses and preprocesses the text (undeclared HTML entities read as their
// characters, white-space-only text kept). `fileName` is the current file of
// the walk and names the input in the message of a parse error:
// "Cannot load xml file: <name> - <message> line: L column: C", or without a
// name "Cannot load xml string: <message> line: L column: C".
QDomDocument loadXmlText(const QString &text, int kind, const QString &fileName);
// The file read as UTF-8; "cannot open xml file <path>" when it cannot be read.
QDomDocument loadXmlFile(const QString &path, int kind);

// The document's text with the given indent, ASCII only: the no-break space
// as "&nbsp;", every other character outside ASCII as one decimal character
// reference per code point.
QString htmlText(const QDomDocument &document, int indent);

// Writes htmlText to the file, replacing it whole (a failure leaves the old
// file as it was). A document without a named document type is preceded by
// the HTML 4.01 Strict declaration on a line of its own. Fails with
// "cannot open <path>".
void writeHtmlFile(const QString &path, const QDomDocument &document, int indent);

// Searches `first`, its descendants, then its following siblings with
// theirs, in document order, for an element named `tagName` whose attribute
// `attributeName` (empty when absent) equals `attributeValue`; an empty
// value accepts any such element. The first match goes to `found`; false
// leaves `found` alone.
bool findDomElement(const QDomNode &first, const QString &tagName, const QString &attributeName,
                    const QString &attributeValue, QDomNode &found);
