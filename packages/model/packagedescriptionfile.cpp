/*
 * Holds one package description as a DOM document together with a cached handle to its "package"
 * element. The attribute accessors go through root(), which searches the document once and then
 * reuses the element until a load clears the cache. Because DOM handles share their nodes, setting
 * an attribute on a root found this way changes the document that save() writes. Loading from a
 * path or an archive ends in loadText(), the one place where text is parsed.
 */
#include "packages/model/packagedescriptionfile.h"

#include "packages/archive/packagearchive.h"
#include "settings/macros/xmlpp.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/texthelpers.h"

#include <QFile>
#include <QFileInfo>

struct PackageDescriptionFile::Private {
    QDomDocument document;
    QDomElement root;
    // Tells "not looked up yet" from "looked up and absent", which a null root alone cannot. A
    // document without a "package" element is therefore searched only once.
    bool rootKnown = false;
};

PackageDescriptionFile::PackageDescriptionFile() : d(std::make_unique<Private>())
{
}

PackageDescriptionFile::PackageDescriptionFile(const QDomElement &element) : d(std::make_unique<Private>())
{
    setRoot(element);
}

PackageDescriptionFile::~PackageDescriptionFile() = default;

void PackageDescriptionFile::setRoot(const QDomElement &element)
{
    // Counts as known even when the element is null, so root() will not search the document.
    // save() still writes the document, so changes to an element from another document do not
    // reach the file.
    d->root = element;
    d->rootKnown = true;
}

QDomElement &PackageDescriptionFile::root()
{
    if (!d->rootKnown) {
        const QDomNodeList packages = d->document.elementsByTagName(QStringLiteral("package"));
        d->root = packages.isEmpty() ? QDomElement() : packages.at(0).toElement();
        d->rootKnown = true;
    }
    return d->root;
}

QDomDocument &PackageDescriptionFile::document()
{
    return d->document;
}

void PackageDescriptionFile::setDocument(const QDomDocument &document)
{
    // The copy shares its nodes with the caller's document, so edits through either one show in
    // both.
    d->document = document;
}

void PackageDescriptionFile::load(const QString &path)
{
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    // The reason is added in parentheses only when the path exists; for a missing file the message
    // ends with the path.
    if (!refused.isEmpty())
        throw HException(QStringLiteral("cannot open package description file: ") + path
                         + (QFileInfo::exists(path) ? QStringLiteral(" (") + refused + QLatin1Char(')') : QString()));
    loadText(decodeUtf8WithReplacement(bytes), path);
}

void PackageDescriptionFile::load(PackageArchive &archive, PackageArchiveFile *entry)
{
    if (!entry)
        entry = archive.packageDescriptionFile();
    if (!entry) {
        // The document stays, but the next root() searches it again, so an element given to
        // setRoot() is no longer used.
        d->rootKnown = false;
        return;
    }
    loadText(decodeUtf8WithReplacement(archive.fileContents(entry)), entry->name());
}

void PackageDescriptionFile::loadText(const QString &text, const QString &source)
{
    // Whatever happens, the next access looks the root up again.
    d->rootKnown = false;
    d->root = QDomElement();
    QString message;
    int line = 0;
    int column = 0;
    QDomDocument parsed;
    if (!XmlPP::setContent(parsed, text, &message, &line, &column, true))
        throw HException(QStringLiteral("cannot load package description file: %1 - %2 %3:%4")
                             .arg(source, message)
                             .arg(column)
                             .arg(line));
    d->document = parsed;
}

void PackageDescriptionFile::save(const QString &path, bool overwrite)
{
    const QFileInfo target(path);
    if (target.exists() && !overwrite)
        throw HException(QStringLiteral("cannot overwrite package description file ") + path);
    makeDirectoryPath(target.absolutePath());
    // Beside the target under a known name, renamed over it once complete.
    AtomicFile file(path);
    file.setTemporaryPath(PackageArchive::temporaryPathFor(path));
    // The checks stop at the first failure, so commit() is not reached after a failed open or
    // write.
    if (!file.open() || !file.write(d->document.toString(2).toUtf8()) || !file.commit())
        throw HException(QStringLiteral("cannot write package description file ") + path);
}

QString PackageDescriptionFile::supportedVersions(const QDomElement &element)
{
    return element.attribute(QStringLiteral("lumora_versions"));
}

QStringList PackageDescriptionFile::dependencies()
{
    return splitSemicolonList(attribute("dependencies"));
}

void PackageDescriptionFile::setDependencies(const QStringList &list)
{
    // An item that itself contains ';' comes back from dependencies() as two items.
    setAttribute("dependencies", list.join(QLatin1Char(';')));
}

QDateTime PackageDescriptionFile::date()
{
    return QDateTime::fromString(attribute("date"), Qt::ISODate);
}

void PackageDescriptionFile::setDate(const QDateTime &value)
{
    // Qt::ISODate carries whole seconds, so milliseconds are lost in a round trip.
    setAttribute("date", value.toString(Qt::ISODate));
}

QString PackageDescriptionFile::attribute(const char *name)
{
    return root().attribute(QLatin1String(name));
}

void PackageDescriptionFile::setAttribute(const char *name, const QString &value)
{
    if (!root().isNull())
        root().setAttribute(QLatin1String(name), value);
}
