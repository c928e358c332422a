#include "widgets/actions/commandavailability.h"

#include <QAction>
#include <QVariant>

namespace {

// The command's own status tip while a reason stands in its place.
constexpr const char *ownTipProperty = "commandOwnStatusTip";
constexpr const char *reasonProperty = "commandUnavailableReason";

} // namespace

void setCommandAvailable(QAction *command, bool available, const QString &whyNot)
{
    if (!command)
        return;
    const QVariant own = command->property(ownTipProperty);
    if (available) {
        if (own.isValid()) {
            command->setStatusTip(own.toString());
            command->setProperty(ownTipProperty, QVariant());
            command->setProperty(reasonProperty, QVariant());
        }
        command->setEnabled(true);
        return;
    }
    if (!own.isValid())
        command->setProperty(ownTipProperty, command->statusTip());
    command->setProperty(reasonProperty, whyNot);
    if (command->statusTip() != whyNot)
        command->setStatusTip(whyNot);
    command->setEnabled(false);
}

QString commandUnavailableReason(const QAction *command)
{
    return command && !command->isEnabled() ? command->property(reasonProperty).toString() : QString();
}
