#include "packages/model/packagerecord.h"

#include "packages/model/packagedocumentation.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/compressedfile.h"
#include "support/texthelpers.h"

#include <QFileInfo>

#include <QDomElement>
#include <QDomNodeList>

#include <algorithm>

namespace {

QString recordAttribute(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name));
}

// As the C library's case-insensitive comparison in the C locale: bytes,
// only ASCII letters folded.
int compareAsciiCaseInsensitive(const QByteArray &a, const QByteArray &b)
{
    const auto fold = [](char c) {
        return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An unsigned hexadecimal text, "0x" in either case allowed; 0 otherwise.
quint32 hexChecksum(QString text)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    return ok ? quint32(value) : 0;
}

void formTexts(PackageSystemPackageInfo &record)
{
    const QString board = record.boardManufacturer + QLatin1Char(' ') + record.boardName;
    const QString cpu = record.cpuManufacturer + QLatin1Char(' ') + record.cpuName;
    if (record.kind == PackageSystemPackageInfo::BoardSupport) {
        if (record.title.isEmpty())
            record.title = board + (record.boardName.endsWith(QLatin1String("board"), Qt::CaseInsensitive)
                                        ? QStringLiteral(" Support Package")
                                        : QStringLiteral(" Board Support Package"));
        if (record.description.isEmpty())
            record.description = QStringLiteral("This package contains project templates, system files and example "
                                                "programs for the <b>")
                                 + board + QStringLiteral("</b>.");
    } else if (record.kind == PackageSystemPackageInfo::CpuSupport) {
        if (record.title.isEmpty())
            record.title = cpu + QStringLiteral(" CPU Support Package");
        if (record.description.isEmpty())
            record.description = QStringLiteral("This package contains project templates and system files for the <b>")
                                 + cpu + QStringLiteral("</b>.");
    }
}

struct ReleaseNotesEntry {
    Version version;
    QString html;
};

ReleaseNotesEntry releaseNotesEntry(const QDomElement &version)
{
    ReleaseNotesEntry entry;
    entry.version = Version::fromText(version.attribute(QStringLiteral("name")));
    entry.html = QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + versionToString(entry.version, true, false, false)
                 + QStringLiteral("</h4></td><td></td></tr>");
    for (QDomNode node = version.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == QLatin1String("description"))
            entry.html += QStringLiteral("<tr><td></td><td>") + packageMarkup(node.toElement())
                          + QStringLiteral("</td></tr>");
    }
    return entry;
}

} // namespace

PackageSystemPackageInfo::PackageSystemPackageInfo() = default;

PackageSystemPackageInfo::~PackageSystemPackageInfo() = default;

int packageKindOfType(const QString &type, bool boardNamed)
{
    static const char *const keys[] = {"cpu", "board", "library", "core", "staging", "os"};
    if (type.isEmpty())
        return boardNamed ? PackageSystemPackageInfo::BoardSupport : PackageSystemPackageInfo::CpuSupport;
    for (int kind = 0; kind < 6; ++kind)
        if (type == QLatin1String(keys[kind]))
            return kind;
    return PackageSystemPackageInfo::Other;
}

void PackageSystemPackageInfo::fillFromElement(const QDomElement &package)
{
    title = recordAttribute(package, "title");
    description = recordAttribute(package, "description");
    companyName = recordAttribute(package, "company_name");
    cpuManufacturer = recordAttribute(package, "cpu_manufacturer");
    cpuName = recordAttribute(package, "cpu_name");
    cpuFamily = recordAttribute(package, "cpu_family");
    boardManufacturer = recordAttribute(package, "board_manufacturer");
    boardName = recordAttribute(package, "board_name");
    badge = recordAttribute(package, "badge");
    if (boardManufacturer.isEmpty())
        boardManufacturer = cpuManufacturer;
    if (cpuName.isEmpty())
        cpuName = cpuFamily;
    kind = packageKindOfType(recordAttribute(package, "type"), !boardName.isEmpty());
    formTexts(*this);
    author = recordAttribute(package, "author");
    const QString words = recordAttribute(package, "keywords");
    keywords = words.isEmpty() ? QStringList() : words.split(QLatin1Char(';'));
    deprecated = recordAttribute(package, "deprecated") == QLatin1String("true");
}

void PackageSystemPackageInfo::readHistory(const QDomElement &package)
{
    const QDomNodeList histories = package.elementsByTagName(QStringLiteral("history"));
    if (histories.isEmpty())
        return;
    std::vector<ReleaseNotesEntry> entries;
    for (QDomNode node = histories.at(0).firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == QLatin1String("version"))
            entries.push_back(releaseNotesEntry(node.toElement()));
    }
    // Stable, so that versions the order cannot tell apart keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const ReleaseNotesEntry &a, const ReleaseNotesEntry &b) {
        return versionLessThan(a.version, b.version);
    });
    releaseNotes = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td "
                                  "colspan=\"2\"><h3>Release Notes</h3></td></tr>");
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        releaseNotes += it->html;
    releaseNotes += QStringLiteral("</table>");
}

void PackageSystemPackageInfo::readDocumentation(const QDomNode &package)
{
    documentation.clear();
    pages.clear();
    PackageSystem *system = PackageSystem::instance();
    PackageDocumentationSource source;
    source.name = name;
    source.installationDirectory = installationDirectory;
    source.installedFiles = installedFiles.keys();
    source.macros = packageMacroTable();
    if (source.macros)
        source.allowedDirectories = {source.macros->expandMacros(QStringLiteral("$(PackagesDir)")),
                                     source.macros->expandMacros(QStringLiteral("$(StudioDir)"))};
    source.runningVersion = runningProductVersion();
    source.trademarks = trademarks;
    if (system)
        source.announce = [this, system](const QString &link, const QString &title, const QString &group) {
            Q_EMIT system->documentedFileInstalled(this, link, title, group);
        };
    source.documentationSections = readDocumentationSections;
    QStringList devices;
    collectPackageDocumentation(package.firstChild(), documentation, QString(), pages, devices, source);
    trademarks = source.trademarks;
    keywords += devices;
    const QString section = QStringLiteral("Package Documentation");
    for (const auto &extra : std::as_const(pages)) {
        const QString link = packageDocumentationLink(name, extra.first);
        documentation[section] += packageDocumentationRow(link, extra.first);
        if (system)
            Q_EMIT system->documentedFileInstalled(this, link, extra.first, section);
    }
}

void PackageSystemPackageInfo::addPage(const QString &title, const QString &html)
{
    pages.append({title, html});
}

QString PackageSystemPackageInfo::page(const QString &title) const
{
    for (const auto &entry : pages)
        if (entry.first == title)
            return entry.second;
    return QString();
}

void PackageSystemPackageInfo::readInstalledFiles(const QDomElement &package)
{
    const QDomNodeList files = package.elementsByTagName(QStringLiteral("installed_file"));
    for (int i = 0; i < files.count(); ++i) {
        const QDomElement file = files.at(i).toElement();
        installedFiles[recordAttribute(file, "file_name")] = hexChecksum(recordAttribute(file, "crc32"));
    }
}

PackageVersionEntry *PackageSystemPackageInfo::addAvailableVersion(
    const Version &version, const ProductRequirement &requirement, const QStringList &dependencies,
    const QStringList &dependents, const QStringList &dependentTypes, const QStringList &uninstalls,
    const QStringList &notes, const QUrl &url, const QString &md5, const QDateTime &date)
{
    auto entry = std::make_unique<PackageVersionEntry>(PackageVersionEntry {
        version, requirement, dependencies, dependents, dependentTypes, uninstalls, notes, url, md5, date});
    // Before the first entry that is not newer than the new one.
    const auto place = std::partition_point(versions.begin(), versions.end(),
                                            [&version](const std::unique_ptr<PackageVersionEntry> &existing) {
                                                return versionGreater(existing->version, version);
                                            });
    return versions.insert(place, std::move(entry))->get();
}

PackageVersionEntry *PackageSystemPackageInfo::setInstalledVersion(const Version &version,
                                                                   const ProductRequirement &requirement,
                                                                   const QStringList &dependencies,
                                                                   const QStringList &dependents,
                                                                   const QStringList &dependentTypes,
                                                                   const QStringList &uninstalls)
{
    installed = std::make_unique<PackageVersionEntry>(
        PackageVersionEntry {version, requirement, dependencies, dependents, dependentTypes, uninstalls, {}, {}, {}, {}});
    return installed.get();
}

void PackageSystemPackageInfo::clearInstalledVersion()
{
    installed.reset();
}

bool PackageSystemPackageInfo::selectVersion(const Version &version)
{
    for (const auto &entry : versions) {
        if (versionsMatch(entry->version, version)) {
            selected = entry.get();
            return true;
        }
    }
    return false;
}

PackageVersionEntry *PackageSystemPackageInfo::versionEntry(int mode) const
{
    PackageVersionEntry *newest = versions.empty() ? nullptr : versions.front().get();
    switch (mode) {
    case 0:
        return installed ? installed.get() : (selected ? selected : newest);
    case 1:
        return selected ? selected : (newest ? newest : installed.get());
    case 2:
        return newest ? newest : installed.get();
    default:
        return nullptr;
    }
}

bool PackageSystemPackageInfo::isUpdateAvailable() const
{
    return installed && !versions.empty() && versionLessThan(installed->version, versions.front()->version);
}

QString PackageSystemPackageInfo::titleWithVersion(bool onlyWhenAmbiguous) const
{
    if (onlyWhenAmbiguous && titleUnique)
        return title;
    const PackageVersionEntry *entry = versionEntry(0);
    return title + QStringLiteral(" v") + QString::number(entry ? versionMajor(entry->version) : -1);
}

QString PackageSystemPackageInfo::titleWithLegacyNote() const
{
    if ((deprecated || !replacedBy.isEmpty()) && !titleUnique)
        return title + QStringLiteral(" (Legacy Package)");
    return title;
}

bool nameLess(const PackageSystemPackageInfo *record, const QString &name)
{
    return record->name < name;
}

bool nameLess(const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b)
{
    return a->name < b->name;
}

bool titleLess(const PackageSystemPackageInfo *record, const QString &title)
{
    return compareAsciiCaseInsensitive(record->title.toUtf8(), title.toUtf8()) < 0;
}

bool titleLess(const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b)
{
    return titleLess(a, b->title);
}

namespace {

QList<PackageSystemPackageInfo *>::const_iterator namePlace(const QList<PackageSystemPackageInfo *> &list,
                                                            const QString &name)
{
    return std::lower_bound(list.cbegin(), list.cend(), name, [](const PackageSystemPackageInfo *a, const QString &n) {
        return nameLess(a, n);
    });
}

} // namespace

bool insertSorted(QList<PackageSystemPackageInfo *> &list, PackageSystemPackageInfo *record)
{
    const auto place = namePlace(list, record->name);
    if (place != list.cend() && (*place)->name == record->name)
        return false;
    list.insert(place - list.cbegin(), record);
    return true;
}

PackageSystemPackageInfo *findByName(const QList<PackageSystemPackageInfo *> &list, const QString &name)
{
    const auto place = namePlace(list, name);
    return place != list.cend() && (*place)->name == name ? *place : nullptr;
}

PackageSystemPackageInfo::PackageStatus PackageSystemPackageInfo::status() const
{
    if (isUpdateAvailable())
        return UpdateAvailable;
    return installed ? Installed : NotInstalled;
}

QString PackageSystemPackageInfo::statusText() const
{
    static const char *const texts[] = {"Not Installed", "Installed", "Update Available"};
    return QLatin1String(texts[status()]);
}

QString PackageSystemPackageInfo::kindKey() const
{
    static const char *const keys[] = {"cpu", "board", "library", "core", "staging", "os", "other"};
    return QLatin1String(kind >= 0 && kind < 6 ? keys[kind] : keys[6]);
}

QString PackageSystemPackageInfo::kindTitleOf(int kind)
{
    static const char *const titles[] = {"CPU Support Package", "Board Support Package", "Library Package",
                                         "Core Support Package", "Staging Package", "Operating System Package",
                                         "Package"};
    return QLatin1String(kind >= 0 && kind < 6 ? titles[kind] : titles[6]);
}

QString PackageSystemPackageInfo::actionTextOf(int code)
{
    static const char *const texts[] = {"No Action", "Install", "Remove", "Update", "Download Only", "Reinstall"};
    return QLatin1String(code >= 0 && code < 6 ? texts[code] : "Unknown");
}

QString PackageSystemPackageInfo::updateVersionText() const
{
    if (!isUpdateAvailable() || !selected)
        return QString();
    return versionToString(selected->version, true, false, false);
}

QString PackageSystemPackageInfo::vendor() const
{
    if (!companyName.isEmpty())
        return companyName;
    return boardManufacturer.isEmpty() ? cpuManufacturer : boardManufacturer;
}

bool PackageSystemPackageInfo::matches(const QString &word) const
{
    const auto in = [&word](const QString &text) { return text.contains(word, Qt::CaseInsensitive); };
    if (in(title) || in(name))
        return true;
    if (!keywords.isEmpty() && keywords.contains(word.toLower()))
        return true;
    if (in(releaseNotes))
        return true;
    if (kind == CpuSupport && (in(cpuName) || in(cpuManufacturer) || in(cpuFamily)))
        return true;
    if (kind == BoardSupport
        && (in(boardName) || in(boardManufacturer) || in(cpuName) || in(cpuManufacturer) || in(cpuFamily)))
        return true;
    return std::any_of(pages.cbegin(), pages.cend(), [&in](const auto &entry) { return in(entry.second); });
}

bool PackageSystemPackageInfo::matchesWords(const QStringList &words, bool any) const
{
    const auto match = [this](const QString &word) { return matches(word); };
    return any ? std::any_of(words.cbegin(), words.cend(), match) : std::all_of(words.cbegin(), words.cend(), match);
}

QStringList PackageSystemPackageInfo::modifiedFiles() const
{
    QString directory = installationDirectory.isEmpty() ? QStringLiteral("$(PackagesDir)") : installationDirectory;
    if (const MacroTable *macros = packageMacroTable())
        directory = macros->expandMacros(directory);
    QStringList modified;
    for (auto it = installedFiles.cbegin(); it != installedFiles.cend(); ++it) {
        const QString path = directory + QLatin1Char('/') + it.key();
        if (path.endsWith(QLatin1String("_package.xml")) || !QFileInfo::exists(path))
            continue;
        uint32_t crc = 0;
        if (!fileCrc32(path, &crc))
            crc = 0;
        if (crc != it.value())
            modified.append(it.key());
    }
    return modified;
}
