#pragma once

// The records the studio object hands pages for its lists (recent items,
// news, package updates, package files, package details, network
// interfaces), built from plain inputs so that each rule is seen alone.

#include <QList>
#include <QString>
#include <QVariant>

class Bookmark;
class HistoryManager;
struct EthernetInterface;
struct PackageSystemPackageInfo;

namespace studiorecords {

// The list cut of the item lists: `maximumItems` of 1 or more stops after
// that many records, 0 and negative counts give every record.
class RecordCounter
{
public:
    explicit RecordCounter(int maximumItems) : m_left(maximumItems) {}
    // Counts one record made; false when the list is complete.
    bool counted();

private:
    int m_left;
};

// History items (newest first by `sortField`, at most 9999) as records of
// "url", "title", "date", "coarse_date"; recent files are titled by the last
// component of their URL text, news dated by publication.
enum class HistoryKind { RecentSolutions, RecentFiles, News };
QVariantList historyRecords(const HistoryManager *history, HistoryKind kind, int maximumItems);
QVariantMap historyRecord(const Bookmark &item, HistoryKind kind);

// "version_available" as pages read it: major, minor and revision.
QString versionText(const PackageSystemPackageInfo &package, bool installed);
QVariantList packageUpdateRecords(const QList<PackageSystemPackageInfo *> &packages, int maximumItems);
// The links of the installed packages' documentation groups passing the
// three filters (whole-text regular expressions; empty passes all).
QVariantList packageFileRecords(const QList<PackageSystemPackageInfo *> &packages, int maximumItems,
                                const QString &groupFilter, const QString &urlFilter, const QString &titleFilter);
QVariantMap packageDetails(const PackageSystemPackageInfo *package);

// "address" ("%02X-%02X-%02X-%02X-%02X-%02X") and "name" of each interface;
// globally unique leaves out the locally administered addresses (bit 0x02
// of the first byte).
QVariantList macAddressRecords(const QList<EthernetInterface> &interfaces, bool globallyUnique);

} // namespace studiorecords
