#pragma once

#include "projectexplorer/core/sourcecontrolui.h"

#include <QPointer>

class StudioWindow;

// The main window's own answer to the source-control services until the
// Project window's library brings its own: failure boxes are
// StudioMessageBoxes over the window, and the "Version Control" log goes to
// the Output window (when one is registered) as the view of that title.
class StudioSourceControlUi : public SourceControlUi
{
public:
    static constexpr const char *logTitle = "Version Control";

    explicit StudioSourceControlUi(StudioWindow *window);

    void registerLog(BuildLogModel *log) override;
    void showLog(BuildLogModel *log) override;
    int critical(const QString &caption, const QString &text, const QString &detail, const QList<Button> &buttons,
                 int defaultCode, int escapeCode) override;

    // The log registered last; null before the first.
    BuildLogModel *log() const { return m_log; }

private:
    QPointer<StudioWindow> m_window;
    BuildLogModel *m_log = nullptr;
};
