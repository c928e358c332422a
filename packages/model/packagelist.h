#pragma once

// The package list file ("package.lst") of a package source: read from its
// plain or compressed container, and added to the package table with its
// packages, versions, sub-packages, supported targets and replacements.
//
// The compressed container is E0 CF C8 2D, the length of the document as
// 32-bit big-endian and one zlib stream. The length comes from a downloaded
// file: one above maxCompressedListLength is refused, and the stream is
// inflated in bounded steps that stop as soon as it gives more than the
// length or ends before its end mark, so no length in a header decides an
// allocation.

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QUrl>

class PackageTable;
class QDomNode;

constexpr qint64 maxCompressedListLength = qint64(64) << 20;

// Plain or compressed, decoded as UTF-8 and parsed (undeclared HTML
// entities read as their characters). Throws HException with "cannot open
// packages list file: <path>", "cannot load packages list file: <path> -
// invalid compressed data", or "cannot load packages list file: <path> -
// <message> <column>:<line>".
QDomDocument readPackageListFile(const QString &path);
// The same for bytes already read; `path` names them in messages.
QDomDocument readPackageListBytes(const QByteArray &bytes, const QString &path);

// Pass 1 adds records and available versions (with compatibleOnly only the
// versions whose requirement this IDE meets; with supportedTargets the
// Supported Targets page of new records), pass 2 the replacements. Only
// adds: records already in the table keep their fields.
void addPackageList(PackageTable &table, const QUrl &source, const QDomNode &list, bool compatibleOnly,
                    bool supportedTargets);
// The rows of a "devs" element's children: device names as comma-separated
// paragraphs under group headings, escaped; the device and alternative
// names lower-cased into `names`.
void appendSupportedTargets(const QDomNode &node, QString &html, QStringList &names);
