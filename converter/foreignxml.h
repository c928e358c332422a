#pragma once

#include "support/inputfile.h"

#include <QByteArray>

class QIODevice;
class QString;

// Foreign workspace files are outside input, and Qt's XML readers take time
// that grows steeply with some shapes of input: the nesting of elements (the
// DOM), the number of attributes of one element and of declarations in a
// document type (both quadratic). A foreign file is therefore read under a
// size limit and checked against the limits below before the DOM sees it;
// real workspaces stay far below all of them.
constexpr qint64 maximumForeignXmlSize = maximumInputFileSize;
constexpr int maximumForeignXmlDepth = 256;
constexpr int maximumForeignXmlAttributes = 128;      // of one element
constexpr qint64 maximumForeignXmlNodes = 1000000;    // elements and attributes
constexpr int maximumForeignXmlDeclarations = 1024;   // of the document type

// The whole contents of the open device, read into `buffer` (its contents
// replaced, its memory used when large enough). Throws HException "<name>:
// file too large" past the size limit, "<name>: " and the device's error
// when a read fails.
QByteArray readForeignXmlBytes(QIODevice &device, const QString &name, QByteArray buffer = QByteArray());
// Throws HException "<name>: " followed by the excess (foreignXmlExcess) when
// the text goes past a limit. Malformed XML passes unreported: the DOM parser
// then reports it with its line and column.
void checkForeignXmlLimits(const QByteArray &xml, const QString &name);

// The first limit the text goes past: "elements nested too deeply", "element
// with too many attributes", "too many elements and attributes", "too many
// declarations"; null when it keeps to all of them. The counts are taken by a
// plain scan of the markup before any XML reader runs, so malformed text may
// count more than a parser would see, never less.
const char *foreignXmlExcess(const QByteArray &xml);
