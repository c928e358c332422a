// The Breakpoints window's session element: its groups, the active group,
// every breakpoint row and the enabled exceptions of each exception group.

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"

#include <QDomDocument>
#include <QDomElement>

void BreakpointWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    guarded([&] {
        QStringList ordinary;
        QList<QPair<QString, QStringList>> sets;
        for (BreakpointGroupItem *group : groups()) {
            if (!group->isExceptionGroup()) {
                ordinary << group->name();
                continue;
            }
            QStringList enabled;
            for (BreakpointListItem *row : group->rows())
                if (!row->record().isBreakpoint && row->state() == BreakpointEnabled)
                    enabled << row->record().expression;
            sets.append({group->name(), enabled});
        }
        writeBreakpointGroups(element, ordinary, activeGroup()->name());
        for (BreakpointListItem *row : allRows())
            if (row->record().isBreakpoint)
                writeBreakpointElement(document, element, row->record(), row->groupName(), directory);
        writeExceptionSets(document, element, sets);
    });
}

void BreakpointWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &directory)
{
    if (element.isNull())
        return;
    guarded([&] {
        // Nothing is removed first: the file's groups and rows join the
        // window's.
        const BreakpointSessionContents contents = readBreakpointSession(element, m_exceptionSets);
        BreakpointGroupItem *active = nullptr;
        for (const QString &name : contents.groups) {
            BreakpointGroupItem *group = createGroup(name);
            if (name == contents.activeGroup)
                active = group;
        }
        for (const auto &[rowElement, groupName] : contents.breakpoints) {
            auto *row = new BreakpointListItem(createGroup(groupName), true);
            // The state is applied as soon as it is read, before the rest.
            readBreakpointElement(rowElement, directory, row->record(),
                                  [row](int state) { row->setState(BreakpointState(state)); });
            row->updateText();
        }
        // The default group is found again (or made) and made active, then
        // the stored active group, when there was one, takes over.
        if (m_activeGroup)
            m_activeGroup->setBold(false);
        m_defaultGroup = nullptr;
        m_activeGroup = nullptr;
        defaultGroup();
        if (active)
            setActiveGroup(active);
    });
}
