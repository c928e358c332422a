/*
 * Takes the bytes along two routes. First they are a file on disk that a PackageSystem loads as an
 * installed package; then they are decoded and parsed directly, and the root element fills a
 * PackageSystemPackageInfo whose fields are checked. A description that parsed is finally saved,
 * loaded again and compared by its root attributes. A broken rule aborts.
 */
#include "fuzz/packagedescriptionfuzz.h"

#include "packages/model/packagedescriptionfile.h"
#include "packages/model/packagerecord.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Lists the attributes as sorted name=value strings, because QDomNamedNodeMap keeps no particular
// order and the comparison must not depend on one.
QStringList rootAttributes(PackageDescriptionFile &file)
{
    QStringList list;
    const QDomNamedNodeMap attributes = file.root().attributes();
    for (int i = 0; i < attributes.count(); ++i)
        list.append(attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue());
    list.sort();
    return list;
}

// The bytes as the one installed description of a packages directory, read
// as at start: read into the table, or left out with a text that names the
// file.
void readAsInstalled(const std::uint8_t *data, std::size_t size)
{
    struct Installed
    {
        QTemporaryDir root;
        // Members are initialized in declaration order: macros must stand before system, and root
        // before file, whose initializers use them.
        MacroTable macros;
        PackageSystem system{nullptr, macros};
        QString file = root.filePath(QStringLiteral("packages/fuzz_package.xml"));
        Installed()
        {
            // QFile does not create missing directories, so the packages directory must exist
            // before the first write.
            QDir().mkpath(root.filePath(QStringLiteral("packages")));
            system.setDestinationDirectory(root.path(), true);
        }
    };
    static Installed installed;
    QFile file(installed.file);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closed before loading, so that the package system sees all the bytes.
    file.close();
    // The same system object loads again for each input, so refusals left from an earlier input
    // would break the checks below.
    const bool read = installed.system.loadInstalledPackages();
    const QStringList &refused = installed.system.refusedDescriptions();
    check(read == refused.isEmpty());
    for (const QString &text : refused)
        check(text.startsWith(installed.file + QLatin1Char(':')));
}

} // namespace

int fuzzPackageDescription(const std::uint8_t *data, std::size_t size)
{
    readAsInstalled(data, size);
    PackageDescriptionFile file;
    try {
        file.loadText(decodeUtf8WithReplacement(QByteArrayView(data, qsizetype(size))), QStringLiteral("input"));
    } catch (const HException &error) {
        // The name given to loadText must appear in the message, so that a user can tell which
        // file was refused.
        check(error.text().startsWith(QLatin1String("cannot load package description file: input - ")));
        return 0;
    }
    PackageSystemPackageInfo record;
    record.name = file.name();
    record.fillFromElement(file.root());
    record.readHistory(file.root());
    record.readInstalledFiles(file.root());
    record.readDocumentation(file.root());
    check(record.kind >= 0 && record.kind <= 6);
    // Release notes may be absent; if present they must be wrapped in a table, and no script tag
    // from the input may survive in any letter case.
    if (!record.releaseNotes.isEmpty()) {
        check(record.releaseNotes.startsWith(QLatin1String("<table width=\"100%\"")));
        check(record.releaseNotes.endsWith(QLatin1String("</table>")));
        check(!record.releaseNotes.contains(QLatin1String("<script"), Qt::CaseInsensitive));
    }
    for (const auto &page : std::as_const(record.pages))
        check(!page.second.contains(QLatin1String("<script"), Qt::CaseInsensitive));
    (void)file.dependencies();
    (void)file.date();
    (void)PackageSystemPackageInfo().titleWithLegacyNote();

    // What is saved reads back with the same root attributes.
    if (file.root().isNull())
        return 0;
    // The directory is made once, and kept_package.xml is overwritten by each input that gets
    // here.
    static QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("kept_package.xml"));
    file.save(path, true);
    PackageDescriptionFile again;
    // Nothing here catches an exception from save or load, so a saved file that cannot be read
    // back ends the run as a failure.
    again.load(path);
    check(rootAttributes(again) == rootAttributes(file));
    return 0;
}
