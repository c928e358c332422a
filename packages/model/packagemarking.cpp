#include "packages/model/packagemarking.h"

namespace {

// Which version a dependency check reads: the installed one, else the
// selected, else the newest; or the selected, else the newest.
constexpr int installedChoice = 0;
constexpr int selectedChoice = 1;

PackageVersionEntry *selectedOrNewest(const PackageSystemPackageInfo &package)
{
    if (package.selected)
        return package.selected;
    return package.versions.empty() ? nullptr : package.versions.front().get();
}

PackageVersionEntry *newestOffered(const PackageSystemPackageInfo &package)
{
    return package.versions.empty() ? nullptr : package.versions.front().get();
}

bool either(int a, int b)
{
    return a < 0 || b < 0;
}

bool textStarts(const QString &text, const QString &start, Qt::CaseSensitivity sensitivity)
{
    return text.startsWith(start, sensitivity);
}

} // namespace

PackageMarkingRows::~PackageMarkingRows() = default;

void PackageMarkingRows::saveAction(PackageSystemPackageInfo *, int) {}

PackageMarkingQuestions::~PackageMarkingQuestions() = default;

QString packageMarkingQuestionText(int kind, const QString &title, const QStringList &titles)
{
    static const char *const opening[] = {"You are removing the package ",
                                          "You are cancelling the installation of the package ",
                                          "You are cancelling the removal of the package "};
    static const char *const reason[] = {
        "This package is required by the following installed packages:",
        "This package is required by the following packages you have selected to install:",
        "This package is dependent on the following packages you have marked for removal:"};
    static const char *const question[] = {"Do you want to remove these packages as well?",
                                           "Do you want to cancel the installation of these packages as well?",
                                           "Do you want cancel the removal these packages as well?"};
    static const char *const choice[] = {
        "Click Yes to remove the dependent packages or click No to cancel removal of package.",
        "Click Yes to cancel the installation of the dependent packages or click No continue installation of "
        "package.",
        "Click Yes to cancel the removal of the dependent packages or click No to remove package."};
    const int at = kind >= 0 && kind < 3 ? kind : 0;
    QString text = QLatin1String(opening[at]) + QLatin1Char('"') + title + QStringLiteral("\".\n")
                   + QLatin1String(reason[at]) + QStringLiteral("\n\n");
    for (const QString &listed : titles)
        text += QStringLiteral("  \"") + listed + QStringLiteral("\"\n");
    text += QLatin1Char('\n') + QLatin1String(question[at]) + QStringLiteral("\n\n") + QLatin1String(choice[at]);
    return text;
}

PackageMarking::PackageMarking(const PackageTable &table, PackageMarkingRows &rows,
                               PackageMarkingQuestions &questions)
    : m_table(table), m_rows(rows), m_questions(questions)
{
}

int PackageMarking::nextClickCode(const PackageSystemPackageInfo &package, int clickAction)
{
    const int code = package.action();
    if (clickAction != NoAction) {
        // Only a removal can be marked for a package nobody can download.
        if (code == clickAction || (clickAction != RemoveAction && package.versions.empty()))
            return NoAction;
        return clickAction;
    }
    if (!package.installed)
        return code == NoAction ? InstallAction : NoAction;
    switch (code) {
    case NoAction:
        return package.isUpdateAvailable() ? UpdateAction : RemoveAction;
    case RemoveAction:
        return package.versions.empty() ? NoAction : ReinstallAction;
    case UpdateAction:
        return RemoveAction;
    default:
        return NoAction;
    }
}

void PackageMarking::toggleAction(PackageSystemPackageInfo *package)
{
    const int next = nextClickCode(*package, m_clickAction);
    if (next != package->action())
        applyAction(next, {package});
}

void PackageMarking::applyAction(int code, const Rows &rows)
{
    switch (code) {
    case NoAction:
        cancelActions(rows);
        break;
    case InstallAction:
        markInstall(rows);
        break;
    case RemoveAction:
        markRemove(rows);
        break;
    case UpdateAction:
        markUpdate(rows, false);
        break;
    case DownloadOnlyAction:
        markDownloadOnly(rows);
        break;
    case ReinstallAction:
        markReinstall(rows);
        break;
    default:
        break;
    }
}

PackageSet PackageMarking::rowsOf(const PackageSet &packages) const
{
    PackageSet withRows;
    for (PackageSystemPackageInfo *package : packages)
        if (m_rows.hasRow(package))
            withRows.append(package);
    return withRows;
}

void PackageMarking::markInstall(const Rows &rows)
{
    for (PackageSystemPackageInfo *package : rows)
        if (!package->installed)
            setCode(package, InstallAction);
    const auto addUninstalled = [this](PackageSet &removal, const PackageVersionEntry *version) {
        if (!version)
            return;
        for (const QString &name : version->uninstalls)
            if (PackageSystemPackageInfo *found = m_table.find(name))
                PackageTable::insertByName(removal, found);
    };
    for (PackageSystemPackageInfo *package : rows) {
        if (package->installed)
            continue;
        PackageSet removal;
        addUninstalled(removal, selectedOrNewest(*package));
        PackageSet needed;
        m_table.dependencies(package, selectedChoice, true, needed);
        for (PackageSystemPackageInfo *dependency : std::as_const(needed)) {
            if (!m_rows.hasRow(dependency) || dependency->installed || dependency->action() == InstallAction)
                continue;
            setCode(dependency, InstallAction);
            addUninstalled(removal, selectedOrNewest(*dependency));
        }
        for (PackageSystemPackageInfo *removed : std::as_const(removal))
            if (m_rows.hasRow(removed) && removed->installed && removed->action() != RemoveAction)
                setCode(removed, RemoveAction);
    }
}

void PackageMarking::askAbout(PackageSystemPackageInfo *package, int kind, const PackageSet &related, int yesCode,
                              int noCode)
{
    if (related.isEmpty())
        return;
    QStringList titles;
    for (const PackageSystemPackageInfo *listed : related)
        titles.append(listed->title);
    if (m_questions.ask(kind, package->title, titles)) {
        for (PackageSystemPackageInfo *listed : related)
            setCode(listed, yesCode);
    } else {
        setCode(package, noCode);
    }
}

void PackageMarking::markRemove(const Rows &rows)
{
    for (PackageSystemPackageInfo *package : rows)
        if (package->installed)
            setCode(package, RemoveAction);
    for (PackageSystemPackageInfo *package : rows) {
        if (!package->installed)
            continue;
        PackageSet dependents;
        m_table.dependents(package, installedChoice, true, dependents);
        PackageSet collected;
        for (PackageSystemPackageInfo *dependent : rowsOf(dependents))
            if (dependent->installed && dependent->action() != RemoveAction)
                collected.append(dependent);
        askAbout(package, PackageMarkingQuestions::RemoveDependents, collected, RemoveAction, NoAction);
    }
}

void PackageMarking::selectNewest(PackageSystemPackageInfo *package)
{
    package->selected = newestOffered(*package);
    if (package->selected)
        m_rows.showVersionText(package, versionToString(package->selected->version, true, false, false));
}

void PackageMarking::updateRelated(const PackageSet &related)
{
    for (PackageSystemPackageInfo *package : rowsOf(related)) {
        if (package->installed && package->isUpdateAvailable() && package->action() != UpdateAction) {
            setCode(package, UpdateAction);
            selectNewest(package);
        }
    }
}

// An update the user asks for without naming a version (a click, the
// context menu, a preset, Update Packages) goes to the newest version
// offered: the selection a refresh makes for an installed package is its
// installed version, and updating to that would only install it again.
// A forced update comes from the user's own version choice, which stays.
void PackageMarking::markUpdate(const Rows &rows, bool force)
{
    for (PackageSystemPackageInfo *package : rows) {
        if (!force && !package->isUpdateAvailable())
            continue;
        setCode(package, package->installed ? UpdateAction : InstallAction);
        if (!force)
            selectNewest(package);
        PackageSet needed;
        m_table.dependencies(package, selectedChoice, true, needed);
        updateRelated(needed);
        for (PackageSystemPackageInfo *dependency : rowsOf(needed))
            if (!dependency->installed && dependency->action() != InstallAction)
                setCode(dependency, InstallAction);
        PackageSet dependents;
        m_table.dependents(package, selectedChoice, true, dependents);
        updateRelated(dependents);
    }
}

void PackageMarking::markReinstall(const Rows &rows)
{
    for (PackageSystemPackageInfo *package : rows)
        if (package->installed)
            setCode(package, ReinstallAction);
}

void PackageMarking::markDownloadOnly(const Rows &rows)
{
    for (PackageSystemPackageInfo *package : rows)
        setCode(package, DownloadOnlyAction);
}

void PackageMarking::cancelActions(const Rows &rows)
{
    QList<int> saved;
    for (PackageSystemPackageInfo *package : rows) {
        saved.append(package->action());
        m_rows.saveAction(package, package->action());
        setCode(package, NoAction);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (saved[i] != InstallAction)
            continue;
        PackageSet dependents;
        m_table.dependents(rows[i], selectedChoice, true, dependents);
        PackageSet collected;
        for (PackageSystemPackageInfo *dependent : rowsOf(dependents))
            if (dependent->action() == InstallAction)
                collected.append(dependent);
        askAbout(rows[i], PackageMarkingQuestions::CancelDependentInstalls, collected, NoAction, InstallAction);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (saved[i] != RemoveAction)
            continue;
        PackageSet needed;
        m_table.dependencies(rows[i], selectedChoice, true, needed);
        PackageSet collected;
        for (PackageSystemPackageInfo *dependency : rowsOf(needed))
            if (dependency->installed && dependency->action() == RemoveAction)
                collected.append(dependency);
        askAbout(rows[i], PackageMarkingQuestions::CancelDependencyRemovals, collected, NoAction, RemoveAction);
    }
}

void PackageMarking::versionChosen(PackageSystemPackageInfo *package, const QString &text)
{
    const QList<PackageSystemPackageInfo *> children = m_rows.subPackages(package);
    if (!package->installed) {
        markInstall({package});
        for (PackageSystemPackageInfo *child : children) {
            if (PackageVersionEntry *match = matchingVersion(*child, text)) {
                child->selected = match;
                m_rows.showVersionText(child, text);
            }
        }
        return;
    }
    if (!package->selected || !versionsDiffer(package->installed->version, package->selected->version))
        return;
    markUpdate({package}, true);
    Rows removals;
    for (PackageSystemPackageInfo *child : children) {
        if (child->installed) {
            if (PackageVersionEntry *match = matchingVersion(*child, text)) {
                child->selected = match;
                if (versionsDiffer(match->version, child->installed->version))
                    markUpdate({child}, true);
            } else {
                removals.append(child);
            }
        }
        // A child that is not installed keeps its selection; only its
        // chooser follows.
        m_rows.showVersionText(child, text);
    }
    if (!removals.isEmpty())
        markRemove(removals);
}

bool PackageMarking::markMissingDependencies()
{
    bool changed = false;
    for (PackageSystemPackageInfo *missing : m_table.missingDependencies()) {
        if (m_rows.hasRow(missing) && missing->action() != InstallAction) {
            setCode(missing, InstallAction);
            changed = true;
        }
    }
    return changed;
}

PackageVersionEntry *matchingVersion(const PackageSystemPackageInfo &package, const QString &text)
{
    int major = -1;
    int minor = -1;
    int revision = -1;
    int build = -1;
    QString suffix;
    parseVersion(text, &major, &minor, &revision, &suffix, &build);
    for (const auto &entry : package.versions) {
        const Version &v = entry->version;
        if (v.major() != major)
            continue;
        if (minor < 0)
            return entry.get();
        if (revision < 0) {
            if (v.minor() < 0 || v.minor() == minor)
                return entry.get();
            continue;
        }
        if (v.minor() < 0)
            return entry.get();
        if (v.minor() == minor
            && (v.revision() < 0
                || (v.revision() == revision && (either(build, v.buildId()) || build == v.buildId()))))
            return entry.get();
    }
    return nullptr;
}

bool selectVersionText(PackageSystemPackageInfo &package, const QString &text)
{
    const PackageVersionEntry *before = package.selected;
    if (PackageVersionEntry *match = matchingVersion(package, text))
        package.selected = match;
    return package.selected != before;
}

bool versionsDiffer(const Version &a, const Version &b)
{
    const bool same = a.major() == b.major()
                      && (either(a.minor(), b.minor())
                          || (a.minor() == b.minor()
                              && (either(a.revision(), b.revision())
                                  || (a.revision() == b.revision()
                                      && (either(a.buildId(), b.buildId()) || a.buildId() == b.buildId())))));
    return !same;
}

QStringList packageFilterWords(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

bool packageMatchesFilter(const PackageTable &table, const PackageSystemPackageInfo &package,
                          const QString &filter)
{
    const auto prefixed = [&filter](const char *prefix) {
        return filter.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (prefixed("Status:"))
        return textStarts(package.statusText(), filter.mid(7), Qt::CaseInsensitive);
    if (prefixed("Type:"))
        return textStarts(package.kindTitle(), filter.mid(5), Qt::CaseInsensitive);
    if (prefixed("Action:"))
        return textStarts(package.actionText(), filter.mid(7), Qt::CaseInsensitive);
    if (prefixed("Title:"))
        return textStarts(package.title, filter.mid(6), Qt::CaseInsensitive);
    if (prefixed("Depends:")) {
        const QString start = filter.mid(8);
        PackageSet needed;
        table.dependencies(const_cast<PackageSystemPackageInfo *>(&package), installedChoice, false, needed);
        return std::any_of(needed.cbegin(), needed.cend(), [&start](const PackageSystemPackageInfo *dependency) {
            return textStarts(dependency->title, start, Qt::CaseSensitive);
        });
    }
    return filter.isEmpty() || package.matchesWords(packageFilterWords(filter), false);
}

bool packageKeptByStatus(const PackageSystemPackageInfo &package, int status, int clickAction)
{
    const int own = package.status();
    if (own != status && !(status == PackageSystemPackageInfo::Installed
                           && own == PackageSystemPackageInfo::UpdateAvailable))
        return false;
    return clickAction == NoAction || clickAction == RemoveAction || !package.versions.empty();
}

bool packageHiddenAsLegacy(const PackageSystemPackageInfo &package)
{
    return !package.installed && (package.deprecated || !package.replacedBy.isEmpty());
}

QString packageTypeColumnText(int kind)
{
    return PackageSystemPackageInfo::kindTitleOf(kind).remove(QStringLiteral(" Package"), Qt::CaseSensitive);
}

QString packageGroupVendor(const PackageSystemPackageInfo &package)
{
    const QString vendor = package.vendor();
    return vendor.isEmpty() ? QStringLiteral("Generic") : vendor;
}
