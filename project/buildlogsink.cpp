/*
 * Gives the optional sink operations defaults that keep nothing, so a sink can implement the
 * simple operations alone. Defaults that answer an entry answer null, which the other operations
 * accept as item or parent. Opening a group under the current one, failing an item and cancelling
 * it are forwarded to other virtual operations instead.
 */
#include "project/buildlogsink.h"

BuildLogSink::~BuildLogSink() = default;

// A sink that keeps no flags still opens the group, so that the endGroup()
// that follows closes this one and not the group around it.
BuildLogEntry *BuildLogSink::beginGroup(const QString &text, int, int)
{
    beginGroup(text);
    // Null unless the sink overrides currentGroup() too.
    return currentGroup();
}

BuildLogEntry *BuildLogSink::beginGroup(BuildLogEntry *, const QString &, int, int)
{
    return nullptr;
}

void BuildLogSink::endGroup(BuildLogEntry *, const QString &, const QString &) {}

BuildLogEntry *BuildLogSink::currentGroup()
{
    return nullptr;
}

BuildLogEntry *BuildLogSink::addMessage(int, BuildLogEntry *, const QString &, int)
{
    return nullptr;
}

void BuildLogSink::commandStarted(int, const QString &, const QStringList &) {}
void BuildLogSink::addOutput(int, BuildLogEntry *, const QString &, bool, LinePiece) {}
void BuildLogSink::terminateItem(BuildLogEntry *) {}
void BuildLogSink::failItem(BuildLogEntry *item)
{
    // The call is virtual, so a sink that overrides terminateItem() alone handles failed items as
    // well.
    terminateItem(item);
}
void BuildLogSink::cancelItem(BuildLogEntry *item)
{
    terminateItem(item);
}
void BuildLogSink::animateItem(BuildLogEntry *) {}
void BuildLogSink::setTotalSteps(BuildLogEntry *, int) {}

void BuildLogSink::setTargetText(BuildLogEntry *, const QString &) {}
void BuildLogSink::setDoneSteps(BuildLogEntry *, int) {}
void BuildLogSink::stepDone(BuildLogEntry *) {}
void BuildLogSink::buildProgress(int, int) {}
void BuildLogSink::elementBuilt(ProjectElement *, const QString &) {}
