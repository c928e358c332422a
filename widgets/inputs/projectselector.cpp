/*
 * Offers the host's projects as a searchable list and reports the one clicked. ProjectIterator
 * turns the project system's raw entries into matches for the typed filter, and ProjectSelector
 * shows them and moves to the active project's row. The raw entry travels along as the match's
 * value; it is what gets compared with the active project and emitted, while the display text
 * serves only the user.
 */
#include "widgets/inputs/projectselector.h"

#include "icons/images.h"
#include "project/projectsystem.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/itemviews/studiolistbox.h"

namespace projectselector {

// The raw entry of the host's active project, empty without one.
QString activeEntry(const ProjectSystem *system)
{
    return system->configurationName(guiHost()->activeProject());
}

} // namespace projectselector

// "App(Libs,Core)" gives the name "App" and the display text "App in Libs > Core". Only the first
// group counts, so "App(A)(B)" shows "App in A"; an entry without '(' is used whole for both.
ProjectIterator::EntryParts ProjectIterator::splitEntry(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    if (open < 0)
        return {entry, entry};
    const qsizetype next = entry.indexOf(QLatin1Char('('), open + 1);
    QString folders = entry.mid(open + 1, next < 0 ? -1 : next - open - 1);
    folders.remove(QLatin1Char(')'));
    folders.replace(QLatin1Char(','), QStringLiteral(" > "));
    const QString name = entry.left(open);
    return {name, name + QStringLiteral(" in ") + folders};
}

QList<MatchIterator::Match> ProjectIterator::matches(const QString &filter)
{
    const ProjectSystem *system = guiHost()->projectSystem();
    if (!system)
        return {};
    const QString needle = filter.toLower();
    const QString active = projectselector::activeEntry(system);
    const QStringList &entries = system->projectNames();

    QList<Match> result;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        const EntryParts parts = splitEntry(entry);
        // The folders are not searched: the display text begins with the
        // name, so the range marks the same characters in both.
        const qsizetype at = parts.name.toLower().indexOf(needle);
        if (at < 0)
            continue;
        Match match;
        // The filter "pp" on the name "App" marks start 1, length 2. An empty filter is found at 0
        // in each name, so it lists all projects with an empty range.
        match.ranges.append({int(at), int(needle.size())});
        match.text = parts.display;
        match.value = entry;
        match.icon = *projectPixmap();
        // The position in projectNames(), not in the filtered result.
        match.index = i;
        if (!active.isEmpty() && entry == active)
            match.badge = QStringLiteral("Active");
        result.append(match);
    }
    return result;
}

ProjectSelector::ProjectSelector(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new ProjectIterator, parent, name, flags, true)
{
    // Fonts and sizes final before the rows are measured.
    ensurePolished();
    searchBox()->setHintText(QStringLiteral("Search Projects"));
    // The rows must exist before selectActiveProject() can search them.
    refresh(true);
    selectActiveProject();
}

void ProjectSelector::selectActiveProject()
{
    const ProjectSystem *system = guiHost()->projectSystem();
    if (!system)
        return;
    const QString active = projectselector::activeEntry(system);
    if (active.isEmpty())
        return;
    for (int i = 0; i < listBox()->count(); ++i) {
        const MatchIterator::Match *match = matchOf(listBox()->item(i));
        if (match && match->value == active) {
            listBox()->setCurrentItem(i);
            // The qualified call yields the QListWidgetItem that scrollToItem() takes.
            if (QListWidgetItem *row = listBox()->QListWidget::item(i))
                listBox()->scrollToItem(row);
            return;
        }
    }
}

void ProjectSelector::itemClicked(QTx::ListBoxItem *item)
{
    // A row without a match is ignored and the chooser stays open.
    const MatchIterator::Match *match = matchOf(item);
    if (!match)
        return;
    // Copied first: closing may delete this chooser's rows.
    const QString entry = match->value;
    close();
    Q_EMIT projectSelected(entry);
}
