/*
 * Drives the filter and marking rules over one package table that is built once and shared by all
 * inputs of the process. A run resets the records, matches the filter text and, if a line break
 * follows, feeds byte pairs to step(), which calls PackageMarking. FuzzRows and FuzzQuestions
 * stand in for the visible list and the user, so no window is needed. Because the records outlive
 * a run, the reset has to come before anything else.
 */
#include "fuzz/packagefilterfuzz.h"

#include "packages/model/installedpackages.h"
#include "packages/model/packagelist.h"
#include "packages/model/packagemarking.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QUrl>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

PackageTable &fixtureTable()
{
    // Never deleted, so record pointers stay valid from one input to the next. A fixture that
    // cannot be opened aborts here, because step() takes remainders by the table's size and needs
    // at least one package.
    static PackageTable *table = [] {
        auto *made = new PackageTable;
        const QString directory = QStringLiteral(PACKAGE_MARKING_FIXTURE);
        QFile installed(directory + QStringLiteral("/installed.xml"));
        check(installed.open(QIODevice::ReadOnly));
        QDomDocument document;
        document.setContent(installed.readAll());
        addInstalledPackage(*made, document, false, false);
        const QDomDocument list = readPackageListFile(directory + QStringLiteral("/package.lst"));
        addPackageList(*made, QUrl(QStringLiteral("https://example.org/repo")), list.documentElement(), false, false);
        return made;
    }();
    return *table;
}

class FuzzRows : public PackageMarkingRows
{
public:
    QSet<const PackageSystemPackageInfo *> withRows;

    bool hasRow(const PackageSystemPackageInfo *package) const override { return withRows.contains(package); }
    void setAction(PackageSystemPackageInfo *package, int code) override
    {
        check(code >= 0 && code <= 5);
        package->setAction(code);
    }
    // Skips children without a row, so a row taken away by step() also vanishes from its base
    // package's children. The result keeps the order of byTitle().
    QList<PackageSystemPackageInfo *> subPackages(const PackageSystemPackageInfo *package) const override
    {
        QList<PackageSystemPackageInfo *> children;
        for (PackageSystemPackageInfo *candidate : fixtureTable().byTitle())
            if (candidate->base == package && hasRow(candidate))
                children.append(candidate);
        return children;
    }
    void showVersionText(PackageSystemPackageInfo *, const QString &) override {}
};

class FuzzQuestions : public PackageMarkingQuestions
{
public:
    explicit FuzzQuestions(std::uint8_t bits) : m_bits(bits) {}
    int asked = 0;

    // Bit n of the byte answers question n, counted from 0, and the ninth question starts again at
    // bit 0. With 5 (binary 101) the first and third questions get yes and the second gets no.
    bool ask(int kind, const QString &title, const QStringList &titles) override
    {
        check(kind >= 0 && kind <= 2 && !titles.isEmpty());
        check(packageMarkingQuestionText(kind, title, titles).contains(titles.first()));
        return (m_bits >> (asked++ % 8)) & 1;
    }

private:
    std::uint8_t m_bits;
};

// Up to three packages chosen by the byte's bits.
PackageMarking::Rows chosenPackages(const PackageSet &all, std::uint8_t which)
{
    PackageMarking::Rows rows;
    // The shifts are 0, 3 and 6, and each is also added to the index to spread the picks. A zero
    // byte picks 0, 3 and 6 from a table of seven or more, but index 0 three times from a table of
    // three, so the rows can repeat.
    for (int shift = 0; shift < 8 && rows.size() < 3; shift += 3)
        rows.append(all[((which >> shift) + shift) % all.size()]);
    return rows;
}

// Three values in four name a real version of the package. The others, and a package without
// versions, give a bare number from 0 to 4 that need not match a version: 7 gives "2".
QString versionText(const PackageSystemPackageInfo &package, std::uint8_t which)
{
    if (!package.versions.empty() && which % 4 != 3)
        return versionToString(package.versions[which % package.versions.size()]->version, true, false, false);
    return QString::number(which % 5);
}

void step(PackageMarking &marking, FuzzRows &rows, std::uint8_t op, std::uint8_t arg)
{
    const PackageSet &all = fixtureTable().byName();
    PackageSystemPackageInfo *one = all[arg % all.size()];
    // The op byte serves twice: its remainder picks the step, while case 3 also reads its top bit
    // and case 7 its upper four bits. For example, 135 leaves 3 and has the top bit set, so it is
    // an update with the flag on. Remainder 10 falls to the default.
    switch (op % 11) {
    case 0:
        marking.toggleAction(one);
        break;
    case 1:
        marking.markInstall(chosenPackages(all, arg));
        break;
    case 2:
        marking.markRemove(chosenPackages(all, arg));
        break;
    case 3:
        marking.markUpdate(chosenPackages(all, arg), op & 0x80);
        break;
    case 4:
        marking.markReinstall(chosenPackages(all, arg));
        break;
    case 5:
        marking.markDownloadOnly(chosenPackages(all, arg));
        break;
    case 6:
        marking.cancelActions(chosenPackages(all, arg));
        break;
    case 7: {
        const QString text = versionText(*one, op >> 4);
        // The marking hears of a version only after the record has accepted the text.
        if (selectVersionText(*one, text))
            marking.versionChosen(one, text);
        break;
    }
    case 8:
        marking.setClickAction(arg % 6);
        break;
    case 9:
        marking.markMissingDependencies();
        break;
    default:
        // Only the row goes; the record stays in the table, so later steps can still pick a
        // package that has no row.
        rows.withRows.remove(one);
        break;
    }
}

} // namespace

int fuzzPackageFilter(const std::uint8_t *data, std::size_t size)
{
    PackageTable &table = fixtureTable();
    // Actions left by the previous input would otherwise make a result depend on the order of
    // inputs.
    for (PackageSystemPackageInfo *record : table.byName())
        record->setAction(0);
    table.chooseVersions(true);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = bytes.indexOf('\n');
    const QString filter = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    for (const PackageSystemPackageInfo *record : table.byName()) {
        (void)packageMatchesFilter(table, *record, filter);
        (void)packageKeptByStatus(*record, record->status(), record->action());
    }
    if (end < 0)
        return 0;
    FuzzRows rows;
    for (const PackageSystemPackageInfo *record : table.byName())
        rows.withRows.insert(record);
    // The byte after the line break holds the answers; without it every question gets no. The
    // pairs start one byte later, so with the break at index 1 the answers are at 2 and the first
    // pair at 3 and 4. An odd last byte is ignored.
    FuzzQuestions questions(size > std::size_t(end + 1) ? data[end + 1] : 0);
    PackageMarking marking(table, rows, questions);
    for (std::size_t at = std::size_t(end) + 2; at + 1 < size; at += 2) {
        step(marking, rows, data[at], data[at + 1]);
        for (const PackageSystemPackageInfo *record : table.byName())
            check(record->action() >= 0 && record->action() <= 5);
    }
    // Matches again because the steps may have changed actions and chosen versions.
    for (const PackageSystemPackageInfo *record : table.byName())
        (void)packageMatchesFilter(table, *record, filter);
    return 0;
}
