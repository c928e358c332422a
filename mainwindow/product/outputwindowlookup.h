#pragma once

#include "build/buildlog.h"
#include "console/outputwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"

// The Output window once its library registered it; null before.
inline OutputWindow *productOutputWindow()
{
    return qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
}

// The Output window's view that target messages go to, and its log: the
// "&Target" view when a target log is shown there, else the "&Build" view
// with the main build log, which the target helper writes to as well (an
// error raised into a view that does not exist would be lost).
class TargetOutputView
{
public:
    explicit TargetOutputView(const OutputWindow *output)
    {
        if (!output)
            return;
        m_log = qobject_cast<BuildLog *>(output->view(QStringLiteral("&Target")));
        if (m_log) {
            m_name = QStringLiteral("&Target");
        } else {
            m_log = registeredBuildLog();
            m_name = QStringLiteral("&Build");
        }
    }

    BuildLog *log() const { return m_log; }
    const QString &name() const { return m_name; }

private:
    BuildLog *m_log = nullptr;
    QString m_name;
};
