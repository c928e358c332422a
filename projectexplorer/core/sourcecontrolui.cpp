/*
 * Stands in for a real user interface by recording each request in public members and answering a
 * message box at once with its default code, so callers never wait for a user.
 */
#include "projectexplorer/core/sourcecontrolui.h"

SourceControlUi::~SourceControlUi() = default;

void RecordingSourceControlUi::registerLog(BuildLogModel *log)
{
    registeredLogs.append(log);
}

void RecordingSourceControlUi::showLog(BuildLogModel *)
{
    ++shownCount;
}

int RecordingSourceControlUi::critical(const QString &caption, const QString &text, const QString &detail,
                                       const QList<Button> &buttons, int defaultCode, int escapeCode)
{
    boxes.append({caption, text, detail, buttons, defaultCode, escapeCode});
    return defaultCode;
}
