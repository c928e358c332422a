#include "widgets/actions/multiaction.h"

#include "framework/guibuilder/objectnames.h"

MultiAction::MultiAction(QObject *parent, const char *name)
    : StudioAction(parent, name)
{
    registerName(name);
    connect(this, &StudioAction::activated, this, &MultiAction::activateSelected);
}

MultiAction::MultiAction(QObject *parent, const char *name, StudioAction *first)
    : StudioAction(parent, name)
{
    registerName(name);
    follow(first);
    actionEnableChanged();
    select(first);
    connect(this, &StudioAction::activated, this, &MultiAction::activateSelected);
}

void MultiAction::registerName(const char *name)
{
    if (name)
        registerObjectName(this);
}

void MultiAction::follow(StudioAction *member)
{
    if (!member)
        return;
    m_members.append(member);
    connect(member, &StudioAction::enableChanged, this, &MultiAction::actionEnableChanged);
}

void MultiAction::addAction(StudioAction *member)
{
    follow(member);
    actionEnableChanged();
}

void MultiAction::setPreferredAction(StudioAction *member)
{
    m_preferred = member;
    actionEnableChanged();
}

QList<StudioAction *> MultiAction::members() const
{
    QList<StudioAction *> live;
    for (const QPointer<StudioAction> &member : m_members) {
        if (member)
            live.append(member.data());
    }
    return live;
}

void MultiAction::actionEnableChanged()
{
    const QList<StudioAction *> live = members();
    for (StudioAction *member : live) {
        if (member->isEnabled()) {
            select(member);
            return;
        }
    }
    // With no member and no preferred one there is nothing to stand for.
    if (m_preferred)
        select(m_preferred);
    else if (!live.isEmpty())
        select(live.constFirst());
}

void MultiAction::select(StudioAction *member)
{
    m_selected = member;
    if (!member)
        return;
    setIconSet(member->icon());
    setIconText(member->iconText());
    setMenuText(member->text());
    setToolTip(member->toolTip());
    setStatusTip(member->statusTip());
    setWhatsThis(member->whatsThis());
    setAccel(member->shortcut());
    setEnabled(member->isEnabled());
}

void MultiAction::activateSelected()
{
    if (m_selected && m_selected->isEnabled())
        m_selected->activate();
}
