#pragma once

#include <QString>

class QDomDocument;

// The packages list file ("package.lst"): the document's XML in UTF-8,
// indented by 2 (plain), or behind the magic E0 CF C8 2D the big-endian
// length of the unindented text and its zlib stream (compressed, the form
// of qCompress). Written through a temporary file beside the path
// (PackageArchive::temporaryPathFor), so a failed write leaves an earlier
// file as it was; failures raise HException naming the path.
void writePackagesListFile(const QDomDocument &document, const QString &path, bool compressed);
