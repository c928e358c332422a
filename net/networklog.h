#pragma once

#include <QString>

// Where the network log's lines go: the GUI installs one that writes them to
// a log view. Without one the lines are dropped.
class NetworkLogSink
{
public:
    virtual ~NetworkLogSink();
    virtual void addNetworkMessage(const QString &text) = 0;
};

// The process-wide sink; null to drop the lines again. Not owned.
void setNetworkLogSink(NetworkLogSink *sink);
NetworkLogSink *networkLogSink();

// One line of the network log, written only while "Environment/Internet/
// Enable Debugging" is on (and a sink is installed). User-interface thread.
void logNetworkMessage(const QString &text);
