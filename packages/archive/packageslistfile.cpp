/*
 * Turns an XML document into bytes, plain or compressed, and puts them in place through an
 * AtomicFile. The bytes are complete before a directory or file is touched.
 */
#include "packages/archive/packageslistfile.h"

#include "packages/archive/packagearchive.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QDomDocument>
#include <QFileInfo>

void writePackagesListFile(const QDomDocument &document, const QString &path, bool compressed)
{
    QByteArray bytes;
    // For 300 bytes of text, the four bytes after the magic are 00 00 01 2C.
    if (compressed) {
        // Offsets 4 onwards are exactly what qCompress makes.
        bytes = QByteArray::fromHex("e0cfc82d") + qCompress(document.toString(-1).toUtf8());
    } else {
        bytes = document.toString(2).toUtf8();
    }
    makeDirectoryPath(QFileInfo(path).absolutePath());
    AtomicFile file(path);
    file.setTemporaryPath(PackageArchive::temporaryPathFor(path));
    if (!file.open())
        throw HException(QString(QStringLiteral("cannot open packages list file for writing: ") + path));
    // A failed write skips the commit.
    if (!file.write(bytes) || !file.commit())
        throw HException(QString(QStringLiteral("cannot write packages list file: ") + path));
}
