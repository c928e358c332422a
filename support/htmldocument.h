#pragma once

#include <QString>

class QDomDocument;

// The HTML pages of packages as DOM documents: the file read as XML with the
// entity fix of the XML reader (readXmlDocument); false when it cannot be
// read or is not well-formed, so an HTML page that is no XML has no title.
bool loadHtmlDocument(QDomDocument &document, const QString &path);
// The simplified text of the document's first "title" element; empty when
// there is none.
QString htmlPageTitle(const QDomDocument &document);
