#include "project/buildlogsink.h"

BuildLogSink::~BuildLogSink() = default;

BuildLogItem *BuildLogSink::beginGroup(const QString &, int, int)
{
    return nullptr;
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
void BuildLogSink::stepDone(BuildLogItem *) {}
void BuildLogSink::buildProgress(int, int) {}
void BuildLogSink::elementBuilt(ProjectElement *, const QString &) {}
