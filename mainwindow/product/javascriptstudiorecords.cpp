#include "mainwindow/product/javascriptstudiorecords.h"

#include "help/historymanager.h"
#include "help/historysortkeys.h"
#include "packages/model/packagerecord.h"
#include "settings/macros/version.h"
#include "support/bookmark.h"
#include "support/datetext.h"
#include "support/installation.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace studiorecords {

namespace {

// The history is cut to this many items before records are made.
constexpr int historyLimit = 9999;
// Scanning resumes this far after a row's "</a>": the length of the
// "</a></p></td></tr>" that ends each row of a documentation group.
constexpr int rowEndLength = 18;

// A filter that must match the whole text; an empty one passes all.
class WholeTextFilter
{
public:
    explicit WholeTextFilter(const QString &pattern)
        : m_empty(pattern.isEmpty()), m_expression(QRegularExpression::anchoredPattern(pattern))
    {
    }
    bool passes(const QString &text) const { return m_empty || m_expression.match(text).hasMatch(); }

private:
    bool m_empty;
    QRegularExpression m_expression;
};

QString versionOf(const PackageVersionEntry *entry)
{
    return entry ? versionToString(entry->version, true, false, false) : QString();
}

QString firstAvailableVersion(const PackageSystemPackageInfo &package)
{
    return package.versions.empty() ? QString() : versionOf(package.versions.front().get());
}

QString kindName(int kind)
{
    switch (kind) {
    case PackageSystemPackageInfo::CpuSupport: return QStringLiteral("cpu");
    case PackageSystemPackageInfo::BoardSupport: return QStringLiteral("board");
    case PackageSystemPackageInfo::Library: return QStringLiteral("library");
    case PackageSystemPackageInfo::CoreSupport: return QStringLiteral("core");
    case PackageSystemPackageInfo::Staging: return QStringLiteral("staging");
    default: return QStringLiteral("other");
    }
}

// The links of one group's rows; false once the count is complete.
bool scanGroup(const QString &html, const QString &packageName, const WholeTextFilter &urls,
               const WholeTextFilter &titles, RecordCounter &counter, QVariantList &records)
{
    qsizetype position = 0;
    for (;;) {
        const qsizetype href = html.indexOf(QLatin1String("href="), position);
        if (href < 0)
            return true;
        const qsizetype linkStart = href + 6; // behind '=' and the opening '"'
        const qsizetype close = html.indexOf(QLatin1String("\">"), linkStart);
        if (close < 0)
            return true;
        const QString link = html.mid(linkStart, close - linkStart);
        if (!urls.passes(link)) {
            position = close;
            continue;
        }
        const qsizetype end = html.indexOf(QLatin1String("</a>"), linkStart);
        if (end < 0)
            return true;
        const qsizetype titleStart = close + 2;
        const QString title = end > titleStart ? html.mid(titleStart, end - titleStart) : QString();
        if (!titles.passes(title)) {
            position = end;
            continue;
        }
        const QUrl url(link);
        records.append(QVariantMap{{QStringLiteral("url"), url.isLocalFile() ? url.toLocalFile() : QString()},
                                   {QStringLiteral("title"), title},
                                   {QStringLiteral("package"), packageName}});
        if (!counter.counted())
            return false;
        position = end + rowEndLength;
    }
}

} // namespace

bool RecordCounter::counted()
{
    if (m_left == 1)
        return false;
    if (m_left != -1)
        --m_left;
    return true;
}

QVariantMap historyRecord(const Bookmark &item, HistoryKind kind)
{
    const QDateTime date = kind == HistoryKind::News ? item.published() : item.lastVisited();
    const QString title = kind == HistoryKind::RecentFiles ? QFileInfo(item.url()).fileName() : item.title();
    return QVariantMap{{QStringLiteral("url"), item.url()},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("date"), date},
                       {QStringLiteral("coarse_date"), dateGroupName(date.date())}};
}

QVariantList historyRecords(const HistoryManager *history, HistoryKind kind, int maximumItems)
{
    QVariantList records;
    if (!history)
        return records;
    const int field = kind == HistoryKind::News ? PublishedField : LastVisitedField;
    RecordCounter counter(maximumItems);
    for (const Bookmark &item : history->items(HistorySortKeys{field, 0, 0}, historyLimit)) {
        records.append(historyRecord(item, kind));
        if (!counter.counted())
            break;
    }
    return records;
}

QString versionText(const PackageSystemPackageInfo &package, bool installed)
{
    return installed ? versionOf(package.installed.get()) : firstAvailableVersion(package);
}

QVariantList packageUpdateRecords(const QList<PackageSystemPackageInfo *> &packages, int maximumItems)
{
    QVariantList records;
    RecordCounter counter(maximumItems);
    for (const PackageSystemPackageInfo *package : packages) {
        if (!package || !package->isUpdateAvailable())
            continue;
        records.append(QVariantMap{{QStringLiteral("name"), package->name},
                                   {QStringLiteral("title"), package->title},
                                   {QStringLiteral("version_available"), versionText(*package, false)},
                                   {QStringLiteral("version_installed"), versionText(*package, true)}});
        if (!counter.counted())
            break;
    }
    return records;
}

QVariantList packageFileRecords(const QList<PackageSystemPackageInfo *> &packages, int maximumItems,
                                const QString &groupFilter, const QString &urlFilter, const QString &titleFilter)
{
    const WholeTextFilter groups(groupFilter), urls(urlFilter), titles(titleFilter);
    QVariantList records;
    RecordCounter counter(maximumItems);
    for (const PackageSystemPackageInfo *package : packages) {
        if (!package || !package->installed)
            continue;
        for (auto group = package->documentation.cbegin(); group != package->documentation.cend(); ++group) {
            if (groups.passes(group.key()) && !scanGroup(group.value(), package->name, urls, titles, counter, records))
                return records;
        }
    }
    return records;
}

QVariantMap packageDetails(const PackageSystemPackageInfo *package)
{
    QVariantMap record;
    if (!package)
        return record;
    record.insert(QStringLiteral("name"), package->name);
    record.insert(QStringLiteral("title"), package->title);
    record.insert(QStringLiteral("description"), package->description);
    record.insert(QStringLiteral("type"), kindName(package->kind));
    if (package->kind == PackageSystemPackageInfo::CpuSupport) {
        record.insert(QStringLiteral("cpu_manufacturer"), package->cpuManufacturer);
        record.insert(QStringLiteral("cpu_name"), package->cpuName);
        record.insert(QStringLiteral("cpu_family"), package->cpuFamily);
    } else if (package->kind == PackageSystemPackageInfo::BoardSupport) {
        record.insert(QStringLiteral("board_manufacturer"), package->boardManufacturer);
        record.insert(QStringLiteral("board_name"), package->boardName);
    }
    if (package->installed) {
        record.insert(QStringLiteral("version_installed"), versionText(*package, true));
        if (package->isUpdateAvailable())
            record.insert(QStringLiteral("update_version_available"), versionText(*package, false));
    }
    return record;
}

QVariantList macAddressRecords(const QList<EthernetInterface> &interfaces, bool globallyUnique)
{
    QVariantList records;
    for (const EthernetInterface &interface : interfaces) {
        const unsigned char *a = interface.address;
        if (globallyUnique && (a[0] & 0x02))
            continue;
        records.append(QVariantMap{
            {QStringLiteral("address"), QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3],
                                                          a[4], a[5])},
            {QStringLiteral("name"), interface.name.left(255)}});
    }
    return records;
}

} // namespace studiorecords
