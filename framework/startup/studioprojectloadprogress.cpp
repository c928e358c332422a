#include "framework/startup/studioprojectloadprogress.h"

#include "project/buildlogsink.h"

#include <QCoreApplication>

#include <cstdio>
#include <iterator>

namespace {

// Flag bits of load groups beyond the ones the build engine names: the
// group's row layout and the unit its rate is counted in.
constexpr int loadGroup = 0x10402800;     // echoed, timed, uncounted
constexpr int outermostGroup = 0x4000;    // the outermost task's timing text
constexpr int filesRate = 0x20000;
constexpr int projectsRate = 0x40000;
constexpr int foldersRate = 0x80000;

} // namespace

StudioProjectLoadProgress::StudioProjectLoadProgress(BuildLogSink *log) : m_log(log) {}

int StudioProjectLoadProgress::groupFlags(bool outermost, int kind)
{
    if (!outermost)
        return loadGroup;
    static const int rates[] = {projectsRate, 0, filesRate, foldersRate};
    // Unsigned, so that a negative kind takes the default.
    const int rate = unsigned(kind) < std::size(rates) ? rates[kind] : 0;
    return loadGroup | outermostGroup | rate;
}

void StudioProjectLoadProgress::begin(const QString &text, int kind)
{
    const bool outermost = m_depth == 0;
    ++m_depth;
    if (!m_log)
        return;
    BuildLogEntry *group = m_log->beginGroup(text, groupFlags(outermost, kind), -1);
    if (outermost) {
        m_topGroup = group;
        m_total = 0;
        m_done = 0;
    }
}

void StudioProjectLoadProgress::end()
{
    // An unpaired end must not leave the count negative: the next begin
    // would then open a nested group without an outermost one.
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_log)
        m_log->endGroup();
}

void StudioProjectLoadProgress::message(const QString &text)
{
    if (m_log)
        m_log->addMessage(0, m_log->currentGroup(), text, 0);
    m_messageList.append(text);
}

void StudioProjectLoadProgress::warning(const QString &text)
{
    // At the top level: the load's groups close folded and count nothing,
    // so a row inside them would go unseen.
    if (m_log)
        m_log->addMessage(0, nullptr, text, BuildLogFlag::Warning | BuildLogFlag::Complete);
    m_messageList.append(text);
    // Also for whoever started the IDE from a shell or a script, which no
    // window reaches.
    std::fprintf(stderr, "%s: warning: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void StudioProjectLoadProgress::setProgress(int done, int total)
{
    if (!m_topGroup)
        return;
    if (total != m_total) {
        m_total = total;
        m_log->setTotalSteps(m_topGroup, total);
    }
    if (done != m_done) {
        m_done = done;
        m_log->setDoneSteps(m_topGroup, done);
    }
}

void StudioProjectLoadProgress::processEvents()
{
    QCoreApplication::processEvents();
}
