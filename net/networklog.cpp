#include "net/networklog.h"

#include "settings/environment/environmentsettings.h"

namespace {

NetworkLogSink *installedSink = nullptr;

} // namespace

NetworkLogSink::~NetworkLogSink() = default;

void setNetworkLogSink(NetworkLogSink *sink)
{
    installedSink = sink;
}

NetworkLogSink *networkLogSink()
{
    return installedSink;
}

void logNetworkMessage(const QString &text)
{
    // The setting is read at each call: turning debugging on or off takes
    // effect at once, also for running downloads.
    if (!environmentSettingOn(QStringLiteral("Environment/Internet/Enable Debugging")))
        return;
    if (installedSink)
        installedSink->addNetworkMessage(text);
}
