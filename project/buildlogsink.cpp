#include "project/buildlogsink.h"

BuildLogSink::~BuildLogSink() = default;

// A sink that keeps no flags still opens the group, so that the endGroup()
// that follows closes this one and not the group around it.
BuildLogItem *BuildLogSink::beginGroup(const QString &text, int, int)
{
    beginGroup(text);
    return currentGroup();
}

BuildLogItem *BuildLogSink::beginGroup(BuildLogItem *, const QString &, int, int)
{
    return nullptr;
}

void BuildLogSink::endGroup(BuildLogItem *, const QString &, const QString &) {}

BuildLogItem *BuildLogSink::currentGroup()
{
    return nullptr;
}

BuildLogItem *BuildLogSink::addMessage(int, BuildLogItem *, const QString &, int)
{
    return nullptr;
}

void BuildLogSink::commandStarted(int, const QString &, const QStringList &) {}
void BuildLogSink::addOutput(int, BuildLogItem *, const QString &, bool) {}
void BuildLogSink::terminateItem(BuildLogItem *) {}
void BuildLogSink::animateItem(BuildLogItem *) {}
void BuildLogSink::setTotalSteps(BuildLogItem *, int) {}
void BuildLogSink::setDoneSteps(BuildLogItem *, int) {}
void BuildLogSink::stepDone(BuildLogItem *) {}
void BuildLogSink::buildProgress(int, int) {}
void BuildLogSink::elementBuilt(ProjectElement *, const QString &) {}
