/*
 * Reads "package" elements into the package table in up to three passes over one node list. The
 * first finds or creates a record for each element it accepts and fills in the installed data; the
 * second, run on request, gathers dependencies that no record provides; the third links
 * replacements. The passes are separate so that an element can refer to a package that comes later
 * in the list. New records are handed over to the table, and the pointers returned are the table's
 * own.
 */
#include "packages/model/installedpackages.h"

#include "packages/model/packagetable.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/texthelpers.h"

#include <QDomElement>

namespace {

QString installedAttribute(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name));
}

QStringList installedItems(const QDomElement &element, const char *name)
{
    return splitSemicolonList(installedAttribute(element, name));
}

PackageSystemPackageInfo *readInstalledElement(PackageTable &table, const QDomElement &element,
                                               bool checkRequirements, bool readDocumentation)
{
    const QString versions = installedAttribute(element, "lumora_versions");
    const ProductRequirement requirement = makeRequirement(versions);
    // An element without "lumora_versions" is read even when requirements are checked. The refusal
    // comes before the table is touched, so a passed-over element creates no record.
    if (!versions.isEmpty() && checkRequirements && !isRequirementMet(requirement))
        return nullptr;
    const QString name = installedAttribute(element, "name");
    if (name.isEmpty())
        return nullptr;
    QString filetype = installedAttribute(element, "filetype");
    // The default matters only when a record is created below, where "kwq" does not count as a
    // packaged solution.
    if (filetype.isEmpty())
        filetype = QStringLiteral("kwq");
    PackageSystemPackageInfo *record = table.find(name);
    // Only a new record takes its name, its packagedSolution flag and what fillFromElement reads.
    // One already in the table keeps those and receives just the installed data further down.
    if (!record) {
        auto created = std::make_unique<PackageSystemPackageInfo>();
        created->name = name;
        created->packagedSolution = isPackagedSolutionType(filetype);
        created->fillFromElement(element);
        record = table.insert(std::move(created));
    }
    const QString base = installedAttribute(element, "base");
    // The base is looked up at this moment: when the table has no record of that name yet,
    // record->base keeps its former value.
    if (!base.isEmpty())
        if (PackageSystemPackageInfo *baseRecord = table.find(base))
            record->base = baseRecord;
    record->readHistory(element);
    record->setInstalledVersion(Version::fromText(installedAttribute(element, "version")), requirement,
                                installedItems(element, "dependencies"), installedItems(element, "dependents"),
                                installedItems(element, "dependent_types"), installedItems(element, "uninstalls"));
    record->readInstalledFiles(element);
    record->installationDirectory = installedAttribute(element, "installation_directory");
    if (readDocumentation)
        record->readDocumentation(element);
    return record;
}

// Names are expanded before the lookup, so the list holds expanded names; without a macro table
// the raw item is used. The contains test lists a dependency shared by two packages once, and also
// respects names the caller had already put in the list.
void collectMissing(const PackageTable &table, const QDomElement &element, QStringList &missing)
{
    const MacroTable *macros = packageMacroTable();
    for (const QString &item : installedItems(element, "dependencies")) {
        const QString name = macros ? macros->expandMacros(item) : item;
        if (!table.find(name) && !missing.contains(name))
            missing.append(name);
    }
}

// Only ASCII letters fold, as the C library's comparison does.
QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

} // namespace

PackageSystemPackageInfo *addInstalledPackage(PackageTable &table, const QDomDocument &document,
                                              bool checkRequirements, bool readDocumentation,
                                              QStringList *missingDependencies)
{
    return addInstalledPackageElements(table, document.elementsByTagName(QStringLiteral("package")),
                                       checkRequirements, readDocumentation, missingDependencies);
}

PackageSystemPackageInfo *addInstalledPackageElements(PackageTable &table, const QDomNodeList &elements,
                                                      bool checkRequirements, bool readDocumentation,
                                                      QStringList *missingDependencies)
{
    PackageSystemPackageInfo *result = nullptr;
    for (int i = 0; i < elements.count(); ++i)
        if (PackageSystemPackageInfo *record =
                readInstalledElement(table, elements.at(i).toElement(), checkRequirements, readDocumentation))
            result = record;
    // This has to wait until all elements are read. If A depends on B and B comes after A, B's
    // record exists by now and is not reported as missing.
    if (missingDependencies)
        for (int i = 0; i < elements.count(); ++i)
            collectMissing(table, elements.at(i).toElement(), *missingDependencies);
    for (int i = 0; i < elements.count(); ++i)
        table.linkReplacements(installedAttribute(elements.at(i).toElement(), "name"),
                               installedItems(elements.at(i).toElement(), "replaces"));
    return result;
}

bool isPackagedSolutionType(const QString &filetype)
{
    const QString lower = asciiLower(filetype);
    return lower == QLatin1String("kwr") || lower == QLatin1String("qxarchive");
}
