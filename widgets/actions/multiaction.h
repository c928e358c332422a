#pragma once

// A command standing for one of several member commands: it shows the texts,
// icon, key and enabled state of the first enabled member (or, with none
// enabled, of the preferred one, else the first) and fires that member when
// it is fired itself. Members are not owned.

#include "widgets/actions/studioaction.h"

#include <QList>
#include <QPointer>

class MultiAction : public StudioAction
{
    Q_OBJECT

public:
    MultiAction(QObject *parent, const char *name);
    MultiAction(QObject *parent, const char *name, StudioAction *first);

    void addAction(StudioAction *member);
    void setPreferredAction(StudioAction *member);
    StudioAction *selectedAction() const { return m_selected; }
    StudioAction *preferredAction() const { return m_preferred; }
    QList<StudioAction *> members() const;

public Q_SLOTS:
    // Nothing while the selected member is missing or disabled.
    void activateSelected();
    void actionEnableChanged();

private:
    void registerName(const char *name);
    void follow(StudioAction *member);
    void select(StudioAction *member);

    QPointer<StudioAction> m_selected;
    QPointer<StudioAction> m_preferred;
    QList<QPointer<StudioAction>> m_members;
};
