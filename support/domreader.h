#pragma once

#include <QDomDocument>
#include <QString>

// Parses XML text into a Qt DOM document and keeps every text node, also one
// that holds only white space. Qt 6's own DOM parser drops such nodes, and
// with them the blank between two inline elements of a page
// ("<b>a</b> <i>b</i>"). Comments, processing instructions, CDATA sections
// and the document type (with its internal subset) are kept as well;
// namespaces are not processed (prefixed names stay as written).
//
// On failure the document is left as it was and the parser's message and
// position are given back.
bool readDomDocument(QDomDocument &document, const QString &text, QString *errorMessage = nullptr,
                     int *errorLine = nullptr, int *errorColumn = nullptr);

// Reads and parses an XML file (no document-type check). Throws HException
// with errorText followed by the path when the file cannot be read, and with
// the parser's message and " line: %d column: %d" when it does not parse.
void readXmlDocument(QDomDocument &document, const QString &path, const QString &errorText);
