#include "packages/model/packagelist.h"

#include "packages/model/packagedocumentation.h"
#include "packages/model/packagetable.h"
#include "settings/macros/xmlpp.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/texthelpers.h"

#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace {

constexpr qsizetype containerHeader = 8;
constexpr qsizetype inflateStep = 64 * 1024;

QString listAttribute(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name));
}

bool isCompressedList(const QByteArray &bytes)
{
    static const char magic[] = {char(0xE0), char(0xCF), char(0xC8), char(0x2D)};
    return bytes.size() >= 11 && memcmp(bytes.constData(), magic, 4) == 0 && uchar(bytes[8]) == 0x78;
}

// The zlib stream after the header, never more than `length` bytes; false
// when it is damaged, gives more, or ends before its end mark.
bool inflateList(const QByteArray &bytes, qint64 length, QByteArray *out)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData() + containerHeader));
    stream.avail_in = uInt(bytes.size() - containerHeader);
    int result = Z_OK;
    while (result == Z_OK) {
        const qsizetype done = out->size();
        // One byte beyond the length shows a stream that gives too much.
        const qsizetype step = qsizetype(std::min<qint64>(inflateStep, length + 1 - done));
        out->resize(done + step);
        stream.next_out = reinterpret_cast<Bytef *>(out->data() + done);
        stream.avail_out = uInt(step);
        result = inflate(&stream, Z_NO_FLUSH);
        out->resize(done + step - qsizetype(stream.avail_out));
        if (out->size() > length)
            result = Z_DATA_ERROR;
        else if (result == Z_BUF_ERROR && stream.avail_out > 0)
            result = Z_DATA_ERROR; // the input ended before the end mark
        else if (result == Z_BUF_ERROR)
            result = Z_OK;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

QStringList listItems(const QDomElement &element, const char *name)
{
    return splitSemicolonList(listAttribute(element, name));
}

QUrl archiveUrl(const QUrl &source, const QString &path)
{
    return QUrl(source.toString() + QLatin1Char('/') + path);
}

QStringList notesOf(const QDomElement &version)
{
    QStringList notes;
    for (QDomElement note = version.firstChildElement(QStringLiteral("note")); !note.isNull();
         note = note.nextSiblingElement(QStringLiteral("note"))) {
        const QString text = note.text();
        if (!text.isEmpty())
            notes.append(text);
    }
    return notes;
}

PackageSystemPackageInfo *newListRecord(PackageTable &table, const QString &name, const QDomElement &package,
                                        bool supportedTargets)
{
    auto record = std::make_unique<PackageSystemPackageInfo>();
    record->name = name;
    record->fillFromElement(package);
    const QDomElement devices = package.firstChildElement(QStringLiteral("devs"));
    if (supportedTargets && !devices.isNull()) {
        QString html = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td "
                                      "colspan=\"2\"><h3>Supported Targets</h3></td></tr>");
        QStringList names;
        appendSupportedTargets(devices.firstChild(), html, names);
        html += QStringLiteral("</table>");
        record->addPage(QStringLiteral("Supported Targets"), html);
        record->keywords += names;
    }
    return table.insert(std::move(record));
}

void addSubPackage(PackageTable &table, PackageSystemPackageInfo *parent, const QDomElement &package,
                   const QDomElement &sub, const QUrl &source, const PackageVersionEntry &version)
{
    const QString name = listAttribute(sub, "name");
    if (name.isEmpty())
        return;
    PackageSystemPackageInfo *record = table.find(name);
    if (!record) {
        auto created = std::make_unique<PackageSystemPackageInfo>();
        created->name = name;
        created->fillFromElement(package);
        created->title = listAttribute(sub, "title");
        created->description = listAttribute(sub, "description");
        created->base = parent;
        record = table.insert(std::move(created));
    }
    record->addAvailableVersion(version.version, version.requirement, listItems(sub, "dependencies"), {}, {}, {},
                                version.notes, archiveUrl(source, listAttribute(sub, "path")),
                                listAttribute(sub, "md5"), version.date);
}

void addVersions(PackageTable &table, const QUrl &source, const QDomElement &package, bool compatibleOnly,
                 bool supportedTargets)
{
    const QString name = listAttribute(package, "name");
    PackageSystemPackageInfo *record = nullptr;
    const QDomElement versions = package.firstChildElement(QStringLiteral("vers"));
    for (QDomElement ver = versions.firstChildElement(QStringLiteral("ver")); !ver.isNull();
         ver = ver.nextSiblingElement(QStringLiteral("ver"))) {
        const ProductRequirement requirement = makeRequirement(listAttribute(ver, "studio-versions"));
        if (compatibleOnly && !isRequirementMet(requirement))
            continue;
        if (!record) {
            record = table.find(name);
            if (!record)
                record = newListRecord(table, name, package, supportedTargets);
        }
        const PackageVersionEntry *entry = record->addAvailableVersion(
            Version::fromText(listAttribute(ver, "name")), requirement, listItems(ver, "dependencies"),
            listItems(ver, "dependents"), listItems(ver, "dependent_types"), listItems(ver, "uninstalls"),
            notesOf(ver), archiveUrl(source, listAttribute(ver, "path")), listAttribute(ver, "md5"),
            QDateTime::fromString(listAttribute(ver, "date"), Qt::ISODate));
        for (QDomElement sub = ver.firstChildElement(QStringLiteral("sub")); !sub.isNull();
             sub = sub.nextSiblingElement(QStringLiteral("sub")))
            addSubPackage(table, record, package, sub, source, *entry);
    }
}

} // namespace

QDomDocument readPackageListFile(const QString &path)
{
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty())
        throw HException(QStringLiteral("cannot open packages list file: ") + path
                         + (QFileInfo::exists(path) ? QStringLiteral(" (") + refused + QLatin1Char(')') : QString()));
    return readPackageListBytes(bytes, path);
}

QDomDocument readPackageListBytes(const QByteArray &bytes, const QString &path)
{
    QByteArray text;
    if (isCompressedList(bytes)) {
        const auto *header = reinterpret_cast<const uchar *>(bytes.constData() + 4);
        const qint64 length = (qint64(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        if (length > maxCompressedListLength || !inflateList(bytes, length, &text))
            throw HException(QStringLiteral("cannot load packages list file: ") + path
                             + QStringLiteral(" - invalid compressed data"));
    } else {
        text = bytes;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The parse bounds the depth of a downloaded list (XmlPP::setContent).
    if (!XmlPP::setContent(document, decodeUtf8WithReplacement(text), &message, &line, &column))
        throw HException(QStringLiteral("cannot load packages list file: %1 - %2 %3:%4")
                             .arg(path, message)
                             .arg(column)
                             .arg(line));
    return document;
}

void addPackageList(PackageTable &table, const QUrl &source, const QDomNode &list, bool compatibleOnly,
                    bool supportedTargets)
{
    for (QDomElement package = list.firstChildElement(QStringLiteral("pkg")); !package.isNull();
         package = package.nextSiblingElement(QStringLiteral("pkg"))) {
        if (!listAttribute(package, "name").isEmpty())
            addVersions(table, source, package, compatibleOnly, supportedTargets);
    }
    for (QDomElement package = list.firstChildElement(QStringLiteral("pkg")); !package.isNull();
         package = package.nextSiblingElement(QStringLiteral("pkg")))
        table.linkReplacements(listAttribute(package, "name"), listItems(package, "replaces"));
}

void appendSupportedTargets(const QDomNode &node, QString &html, QStringList &names)
{
    targetRows(node, html, names, {"dev", "alt", "grp"});
}
