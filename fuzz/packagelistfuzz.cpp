/*
 * Loads a package list and adds it twice to one table, under a web address and a file address and
 * with different flags, so the second pass meets names already present. The name and title orders
 * are checked after the additions and again after a removal.
 */
#include "fuzz/packagelistfuzz.h"

#include "packages/model/packagelist.h"
#include "packages/model/packagetable.h"
#include "support/hexception.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Names must rise strictly, which also rules out duplicates. Titles may be equal, so there only a
// later title sorting before its predecessor is an error. The size check catches a record held by
// one order and not the other.
void checkOrders(const PackageTable &table)
{
    const PackageSet &names = table.byName();
    check(names.size() == table.byTitle().size());
    for (qsizetype i = 1; i < names.size(); ++i)
        check(names[i - 1]->name < names[i]->name);
    for (qsizetype i = 1; i < table.byTitle().size(); ++i)
        check(!titleLess(table.byTitle()[i], table.byTitle()[i - 1]));
}

} // namespace

int fuzzPackageList(const std::uint8_t *data, std::size_t size)
{
    QDomDocument document;
    try {
        document = readPackageListBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                        QStringLiteral("input"));
    } catch (const HException &error) {
        check(error.text().startsWith(QLatin1String("cannot load packages list file: input - ")));
        return 0;
    }
    PackageTable table;
    addPackageList(table, QUrl(QStringLiteral("https://example.org/repo")), document.documentElement(), true, true);
    addPackageList(table, QUrl(QStringLiteral("file:///repo")), document.documentElement(), false, false);
    checkOrders(table);
    table.chooseVersions(false);
    table.chooseVersions(true);
    // Finds a "<" that does not open or close one of the listed tags: "<td>" and "</p>" pass,
    // "<script>" matches and aborts.
    static const QRegularExpression markup(QStringLiteral("<(?!/?(table|tr|td|h3|h4|p)[ >])"));
    for (PackageSystemPackageInfo *record : table.byName()) {
        check(!record->versions.empty());
        for (const auto &page : std::as_const(record->pages))
            check(!markup.match(page.second).hasMatch());
        PackageSet set;
        table.dependencies(record, 1, true, set);
        table.dependents(record, 0, true, set);
        (void)record->matches(QStringLiteral("a"));
        (void)record->titleWithVersion(true);
    }
    (void)table.missingDependencies();
    // The conditional yields a copy of the name, which stays valid while its record is removed.
    table.remove(table.byName().isEmpty() ? QString() : table.byName().front()->name);
    checkOrders(table);
    return 0;
}
