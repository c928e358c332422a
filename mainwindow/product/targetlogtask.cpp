#include "mainwindow/product/targetlogtask.h"

#include "build/buildlog.h"
#include "mainwindow/product/lumoratargethelper.h"
#include "project/buildlogmodel.h"

namespace {

// The target's groups: echoed to the text page, bold as "Connecting".
constexpr int taskFlags = LumoraTargetHelper::TargetEntry | LumoraTargetHelper::StatusBold;

// The entry is the group or below it.
bool isWithin(const BuildLogEntry *entry, const BuildLogEntry *group)
{
    for (const BuildLogEntry *up = entry; up; up = up->parent()) {
        if (up == group)
            return true;
    }
    return false;
}

// A row under the log's current group, finished as `finish` says.
BuildLogEntry *addEndRow(BuildLog *log, const QString &text, int flags, void (BuildLogModel::*finish)(BuildLogEntry *))
{
    BuildLogModel *model = log ? log->model() : nullptr;
    if (!model)
        return nullptr;
    BuildLogEntry *parent = model->currentGroup();
    BuildLogEntry *row = model->addMessage(0, parent, text, flags);
    // "Idle" adds nothing and answers the parent.
    if (!row || row == parent)
        return nullptr;
    (model->*finish)(row);
    return row;
}

} // namespace

TargetLogTask::TargetLogTask(BuildLog *log, const QString &title) : m_model(log ? log->model() : nullptr)
{
    if (!m_model)
        return;
    m_group = m_model->beginGroup(title, taskFlags);
    m_removed = QObject::connect(m_model, &BuildLogModel::entryAboutToBeRemoved, m_model, [this](BuildLogEntry *entry) {
        // The group itself or one above it: the group goes with it.
        if (isWithin(m_group, entry))
            forget();
    });
    m_cleared = QObject::connect(m_model, &BuildLogModel::cleared, m_model, [this] { forget(); });
}

TargetLogTask::~TargetLogTask()
{
    BuildLogModel *model = m_model;
    BuildLogEntry *group = m_group;
    forget();
    if (!model || !group)
        return;
    // The open groups of the task end with it, innermost first, cancelled
    // with it; ending the task's own makes its parent current again.
    while (BuildLogEntry *open = model->currentGroup()) {
        if (!isWithin(open, group))
            break;
        if (m_cancelled)
            model->cancelItem(open);
        model->endGroup();
        if (open == group)
            return;
    }
    if (m_cancelled)
        model->cancelItem(group);
    model->endGroup(group);
}

void TargetLogTask::forget()
{
    QObject::disconnect(m_removed);
    QObject::disconnect(m_cleared);
    m_group = nullptr;
}

BuildLogEntry *TargetLogTask::addFailure(BuildLog *log, const QString &text, int flags)
{
    return addEndRow(log, text, flags | BuildLogFlag::Error, &BuildLogModel::failItem);
}

BuildLogEntry *TargetLogTask::addCancellation(BuildLog *log, const QString &text, int flags)
{
    return addEndRow(log, text, flags, &BuildLogModel::cancelItem);
}
