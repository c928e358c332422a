#pragma once

// Holds back the deferred deletion of an editor widget (the editor, its
// suggestion popup) while the host reports nested event processing of its
// own: the deletion is asked again after a short pause, one retry at a time,
// so it neither spins the nested loop nor gets lost. The guard is a member of
// the object it guards.

class QObject;

class NestedDeletionGuard
{
public:
    // Called with a deferred-delete event for `object`. True when the
    // deletion was held back (the event counts as handled); `alsoHold` holds
    // it back for a reason of the caller's own as well.
    bool holdBack(QObject &object, bool alsoHold = false);

private:
    bool m_waiting = false;
};
