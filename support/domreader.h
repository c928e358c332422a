#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Parses XML text into a Qt DOM document and keeps every text node, also one
// that holds only white space. Qt 6's own DOM parser drops such nodes, and
// with them the blank between two inline elements of a page
// ("<b>a</b> <i>b</i>"). Comments, processing instructions, CDATA sections
// and the document type (with its internal subset) are kept as well;
// namespaces are not processed (prefixed names stay as written).
//
// Elements nest at most maximumXmlDepth levels: the start tag of a deeper
// one stops the read with xmlNestingMessage() at its position, so a hostile
// document costs no more than its first levels (and no deep recursion later
// walks the tree).
//
// On failure the document is left as it was and the parser's message and
// position are given back.
inline constexpr int maximumXmlDepth = 256;
QString xmlNestingMessage();

bool readDomDocument(QDomDocument &document, const QString &text, QString *errorMessage = nullptr,
                     int *errorLine = nullptr, int *errorColumn = nullptr);
// The same from the bytes of a file: the encoding is the one the document
// declares (or its byte-order mark shows), UTF-8 when it names none.
bool readDomDocument(QDomDocument &document, const QByteArray &bytes, QString *errorMessage = nullptr,
                     int *errorLine = nullptr, int *errorColumn = nullptr);

// The nesting check alone, for text that goes to another parser (Qt's own
// DOM parser): false with the message and position of the first element
// nested too deep. Reads no further than that element. The bytes of a file
// are decoded as the document declares, as Qt's parser decodes them.
bool checkXmlNesting(const QString &text, QString *errorMessage = nullptr, int *errorLine = nullptr,
                     int *errorColumn = nullptr);
bool checkXmlNesting(const QByteArray &bytes, QString *errorMessage = nullptr, int *errorLine = nullptr,
                     int *errorColumn = nullptr);

// Qt's own DOM parser (text that is only white space dropped, namespaces
// not processed) behind the nesting check, for the readers of files that
// travel with a project or come from the network: a document nested deeper
// than maximumXmlDepth is refused at its first element past the limit, in
// time that grows with that limit and not with the rest of the document.
// On failure the document is left as it was.
bool setBoundedXmlContent(QDomDocument &document, const QByteArray &bytes, QString *errorMessage = nullptr,
                          int *errorLine = nullptr, int *errorColumn = nullptr);
bool setBoundedXmlContent(QDomDocument &document, const QString &text, QString *errorMessage = nullptr,
                          int *errorLine = nullptr, int *errorColumn = nullptr);

// A read failure as the readers report it: "<file>: <message> line: <n>
// column: <n>".
QString xmlReadErrorText(const QString &fileName, const QString &message, int line, int column);

// Reads and parses an XML file and, when documentType is not empty, checks
// that the document's DOCTYPE names that type (a file without one fails).
// Throws HException with "Cannot open <file> for reading" when the file
// cannot be read, "<file>: " with the parser's message and
// " line: %d column: %d" when it does not parse, and "Cannot load
// <file>.<p>The document is not of type <type>." when the type differs. The
// document is only filled when nothing was thrown.
void readXmlDocument(QDomDocument &document, const QString &fileName, const QString &documentType);
