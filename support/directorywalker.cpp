#include "support/directorywalker.h"

#include "support/path.h"

#include <QSet>

#include <vector>

// One directory being listed: the entry that led to it (empty for the
// start), its real path and the entries not yet handed out.
struct DirectoryWalker::Level
{
    Entry directory;
    QString realPath;
    QFileInfoList entries;
    qsizetype next = 0;
};

namespace {

// The real path of a directory listed in the directory of real path
// `parent`: a link's is resolved, any other's is the parent's and its
// name. Resolving every directory would read each of the path's
// components again, which makes deep trees cost the cube of their depth.
QString realPathBelow(const QString &parent, const QFileInfo &info)
{
    if (info.isSymLink() || parent.isEmpty())
        return info.canonicalFilePath();
    const QString separator = parent.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return parent + separator + info.fileName();
}

} // namespace

DirectoryWalker::DirectoryWalker(LinkPolicy policy, Revisit revisit)
    : m_policy(policy)
    , m_revisit(revisit)
{
}

void DirectoryWalker::setListing(QDir::Filters filters, QDir::SortFlags sorting)
{
    m_filters = filters;
    m_sorting = sorting;
}

void DirectoryWalker::setRoot(const QString &root)
{
    m_root = root;
}

bool DirectoryWalker::isInsideRoot(const QString &realPath) const
{
    if (m_realRoot.isEmpty())
        return false;
    return isSameOrBelowDirectory(realPath, m_realRoot);
}

bool DirectoryWalker::mayEnterDirectory(const QFileInfo &info, const QString &realPath) const
{
    if (realPath.isEmpty()) // gone meanwhile, or a broken chain of links
        return false;
    switch (m_policy) {
    case LinkPolicy::FollowLinks:
        return true;
    case LinkPolicy::SkipLinks:
        return !info.isSymLink();
    case LinkPolicy::StayInsideRoot:
        return isInsideRoot(realPath);
    }
    return false;
}

bool DirectoryWalker::walk(const QString &start, const Visitor &visit, const Leaver &leave)
{
    const QFileInfo startInfo(start);
    if (!startInfo.isDir())
        return true;
    m_realRoot = QFileInfo(m_root.isEmpty() ? start : m_root).canonicalFilePath();
    const QDir::Filters filters = m_filters | QDir::NoDotAndDotDot;
    const auto listing = [&](const QString &directory) {
        return QDir(directory).entryInfoList(filters, m_sorting);
    };

    QSet<QString> entered; // real paths: every directory entered so far
    QSet<QString> open;    // real paths: the directories on the stack
    std::vector<Level> stack;
    Level first;
    first.directory.path = start;
    first.realPath = startInfo.canonicalFilePath();
    first.entries = listing(start);
    entered.insert(first.realPath);
    open.insert(first.realPath);
    stack.push_back(std::move(first));

    while (!stack.empty()) {
        if (stack.back().next == stack.back().entries.size()) {
            const Level done = std::move(stack.back());
            stack.pop_back();
            open.remove(done.realPath);
            if (!stack.empty() && leave)
                leave(done.directory);
            continue;
        }
        Level &level = stack.back();
        Entry entry;
        entry.info = level.entries.at(level.next++);
        entry.name = entry.info.fileName();
        entry.path = level.directory.path + QLatin1Char('/') + entry.name;
        entry.relativePath = level.directory.relativePath.isEmpty()
                                 ? entry.name
                                 : level.directory.relativePath + QLatin1Char('/') + entry.name;
        entry.depth = int(stack.size()) - 1;
        QString realPath;
        if (entry.info.isDir()) {
            realPath = realPathBelow(level.realPath, entry.info);
            entry.isDirectory = mayEnterDirectory(entry.info, realPath);
            entry.isRevisit = entry.isDirectory
                              && (open.contains(realPath)
                                  || (m_revisit == Revisit::Never && entered.contains(realPath)));
        }

        const Action action = visit(entry);
        if (action == Action::Stop)
            return false;
        if (action != Action::Enter || !entry.isDirectory)
            continue;
        if (entry.isRevisit) {
            if (leave)
                leave(entry);
            continue;
        }
        Level next;
        next.directory = entry;
        next.realPath = realPath;
        next.entries = listing(entry.path);
        entered.insert(realPath);
        open.insert(realPath);
        stack.push_back(std::move(next)); // `level` is not used past here
    }
    return true;
}
