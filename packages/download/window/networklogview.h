#pragma once

#include "net/networklog.h"

#include <QPointer>

class BuildLog;
class QWidget;

// The network log of the GUI: one build log, made on the first message that
// finds the Output window (the host says), with links highlighted in its
// text page and registered there as "&Network Log"; it then takes every
// message as a plain one. While it is installed it is the process's sink.
class NetworkLogView : public NetworkLogSink
{
public:
    // The log's parent: the main window.
    explicit NetworkLogView(QWidget *parent);
    ~NetworkLogView() override;

    void addNetworkMessage(const QString &text) override;
    BuildLog *log() const { return m_log.data(); }

private:
    QWidget *m_parent;
    QPointer<BuildLog> m_log;
    bool m_made = false;
};
