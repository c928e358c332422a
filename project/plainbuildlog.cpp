#include "project/plainbuildlog.h"

#include "project/projectelement.h"

#include <QTextStream>

namespace {

constexpr const char *kindPrefixes[] = {"", "remark: ", "note: ", "warning: ", "error: ", "fatal: "};

QString entryLine(const PlainBuildLog::Entry &entry)
{
    QString line;
    if (entry.builderNumber > 0)
        line += QStringLiteral("[%1] ").arg(entry.builderNumber);
    switch (entry.kind) {
    case PlainBuildLog::Entry::Message:
        if (entry.messageKind() <= BuildLogFlag::Fatal)
            line += QLatin1String(kindPrefixes[entry.messageKind()]);
        line += entry.text;
        break;
    case PlainBuildLog::Entry::Output:
        line += (entry.errorOutput ? QStringLiteral("err: ") : QStringLiteral("out: ")) + entry.text;
        break;
    case PlainBuildLog::Entry::Group:
        line += entry.text;
        if (entry.terminated)
            line += QStringLiteral(" (terminated)");
        if (entry.totalSteps > 0)
            line += QStringLiteral(" (%1/%2 steps)").arg(entry.doneSteps).arg(entry.totalSteps);
        if (entry.animations > 0)
            line += QStringLiteral(" (%1 frames)").arg(entry.animations);
        if (!entry.result.isEmpty())
            line += QStringLiteral(" -> ") + entry.result;
        break;
    }
    return line;
}

void appendLines(const PlainBuildLog::Entry &entry, int depth, QStringList &lines)
{
    for (const auto &child : entry.children) {
        lines.append(QString(depth * 2, QLatin1Char(' ')) + entryLine(*child));
        appendLines(*child, depth + 1, lines);
    }
}

void appendEntries(const PlainBuildLog::Entry &entry, QList<const PlainBuildLog::Entry *> &list)
{
    for (const auto &child : entry.children) {
        list.append(child.get());
        appendEntries(*child, list);
    }
}

} // namespace

PlainBuildLog::PlainBuildLog() = default;
PlainBuildLog::~PlainBuildLog() = default;

void PlainBuildLog::clear()
{
    m_root.children.clear();
    m_current = nullptr;
    m_commands.clear();
    m_progressDone = 0;
    m_progressTotal = 0;
    m_progressReports = 0;
    m_builtElements.clear();
}

// The items handed out are the log's own entries under another name.
PlainBuildLog::Entry *PlainBuildLog::cast(BuildLogEntry *item)
{
    return reinterpret_cast<Entry *>(item);
}

BuildLogEntry *PlainBuildLog::item(Entry *entry)
{
    return reinterpret_cast<BuildLogEntry *>(entry);
}

const PlainBuildLog::Entry *PlainBuildLog::entry(const BuildLogEntry *item)
{
    return reinterpret_cast<const Entry *>(item);
}

PlainBuildLog::Entry *PlainBuildLog::orRoot(BuildLogEntry *item)
{
    return item ? cast(item) : &m_root;
}

PlainBuildLog::Entry *PlainBuildLog::add(Entry::Kind kind, Entry *parent, const QString &text, int flags,
                                         int builderNumber)
{
    auto entry = std::make_unique<Entry>();
    entry->kind = kind;
    entry->text = text;
    entry->flags = flags;
    entry->builderNumber = builderNumber;
    entry->parent = parent == &m_root ? nullptr : parent;
    entry->finished = kind == Entry::Output || (flags & BuildLogFlag::Complete);
    parent->children.push_back(std::move(entry));
    return parent->children.back().get();
}

void PlainBuildLog::beginGroup(const QString &title)
{
    beginGroup(title, 0, -1);
}

void PlainBuildLog::endGroup()
{
    if (!m_current)
        return;
    endGroup(item(m_current), QString(), QString());
    m_current = m_current->parent;
}

void PlainBuildLog::addError(const QString &text)
{
    addMessage(0, currentGroup(), text, BuildLogFlag::Error | BuildLogFlag::Complete);
}

void PlainBuildLog::addWarning(const QString &text)
{
    addMessage(0, currentGroup(), text, BuildLogFlag::Warning | BuildLogFlag::Complete);
}

void PlainBuildLog::addNote(const QString &text)
{
    addMessage(0, currentGroup(), text, BuildLogFlag::Note | BuildLogFlag::Complete);
}

void PlainBuildLog::addMessage(const QString &text)
{
    addMessage(0, currentGroup(), text, 0);
}

BuildLogEntry *PlainBuildLog::processOutput(const QString &line, bool errorOutput)
{
    addOutput(0, nullptr, line, errorOutput, LinePiece::Whole);
    return nullptr;
}

BuildLogEntry *PlainBuildLog::beginGroup(const QString &text, int flags, int builderNumber)
{
    m_current = add(Entry::Group, m_current ? m_current : &m_root, text, flags, builderNumber);
    return item(m_current);
}

BuildLogEntry *PlainBuildLog::beginGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber)
{
    return item(add(Entry::Group, orRoot(parent), text, flags, builderNumber));
}

void PlainBuildLog::endGroup(BuildLogEntry *group, const QString &result, const QString &badge)
{
    Entry *entry = cast(group);
    if (!entry)
        return;
    entry->finished = true;
    if (!result.isEmpty())
        entry->result = result;
    if (!badge.isNull())
        entry->badge = QString(badge).replace(QStringLiteral("%1"), QString::number(entry->children.size()));
}

BuildLogEntry *PlainBuildLog::currentGroup()
{
    return item(m_current);
}

BuildLogEntry *PlainBuildLog::addMessage(int builderNumber, BuildLogEntry *parent, const QString &text, int flags)
{
    if (text == QLatin1String("Idle"))
        return parent;
    return item(add(Entry::Message, orRoot(parent), text, flags, builderNumber));
}

void PlainBuildLog::commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments)
{
    m_commands.append({builderNumber, workingDirectory, arguments});
}

void PlainBuildLog::addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                              LinePiece)
{
    Entry *parent = stepItem ? cast(stepItem) : (m_current ? m_current : &m_root);
    add(Entry::Output, parent, line, 0, builderNumber)->errorOutput = errorOutput;
}

void PlainBuildLog::terminateItem(BuildLogEntry *target)
{
    Entry *entry = cast(target);
    if (!entry || entry->finished)
        return;
    entry->terminated = true;
    entry->finished = true;
    entry->flags |= BuildLogFlag::Terminated;
}

void PlainBuildLog::animateItem(BuildLogEntry *target)
{
    if (Entry *entry = cast(target))
        ++entry->animations;
}

void PlainBuildLog::setTotalSteps(BuildLogEntry *target, int count)
{
    if (Entry *entry = cast(target))
        entry->totalSteps = count;
}

void PlainBuildLog::setDoneSteps(BuildLogEntry *target, int count)
{
    if (Entry *entry = cast(target))
        entry->doneSteps = count;
}

void PlainBuildLog::stepDone(BuildLogEntry *target)
{
    Entry *entry = cast(target);
    if (entry && entry->doneSteps < entry->totalSteps)
        ++entry->doneSteps;
}

void PlainBuildLog::buildProgress(int done, int total)
{
    m_progressDone = done;
    m_progressTotal = total;
    ++m_progressReports;
}

void PlainBuildLog::elementBuilt(ProjectElement *element, const QString &configuration)
{
    m_builtElements.append((element ? element->displayName() : QStringLiteral("-")) + QStringLiteral(" [")
                           + configuration + QLatin1Char(']'));
}

QList<const PlainBuildLog::Entry *> PlainBuildLog::entries() const
{
    QList<const Entry *> list;
    appendEntries(m_root, list);
    return list;
}

QStringList PlainBuildLog::lines() const
{
    QStringList result;
    appendLines(m_root, 0, result);
    return result;
}

void PlainBuildLog::write(QTextStream &stream) const
{
    for (const QString &line : lines())
        stream << line << '\n';
}
