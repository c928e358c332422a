/*
 * Turns a delete event that comes too early into a timer that asks for the deletion again, with
 * one flag keeping a second timer from starting.
 */
#include "editor/core/nesteddeletionguard.h"

#include "editor/core/editorhost.h"

#include <QObject>
#include <QTimer>

namespace {

constexpr int RetryMs = 20;

} // namespace

bool NestedDeletionGuard::holdBack(QObject &object, bool alsoHold)
{
    if (!alsoHold && editorHost()->nestedEventDepth() <= 0)
        return false;
    if (!m_waiting) {
        m_waiting = true;
        QObject *target = &object;
        // The target is the timer's context, so the call is dropped if the object dies first; the
        // guard, its member, is then never touched.
        QTimer::singleShot(RetryMs, target, [this, target] {
            // Cleared first, so that the new delete event can be held back again.
            m_waiting = false;
            target->deleteLater();
        });
    }
    return true;
}
