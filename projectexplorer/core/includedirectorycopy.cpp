/*
 * Recreates a directory tree below a destination by walking the source and handing its entries to
 * one callback. The callback makes the matching directory or copies the file, then answers whether
 * the walk enters the entry or passes it by. A failure there goes to the log, if there is one, and
 * clears a shared flag that becomes the result, while the walk carries on.
 */
#include "projectexplorer/core/includedirectorycopy.h"

#include "project/buildlogsink.h"
#include "support/directorywalker.h"
#include "support/filesystem.h"

#include <QDir>
#include <QFileInfo>

namespace {

void error(BuildLogSink *log, const QString &text)
{
    if (log)
        log->addError(text);
}

} // namespace

bool copyIncludeDirectory(const QString &source, const QString &destination, BuildLogSink *log)
{
    // A missing source fails isDir, and the short circuit then leaves the destination uncreated.
    if (!QFileInfo(source).isDir() || !makeDirectoryPath(destination))
        return false;
    bool complete = true;
    DirectoryWalker walker(DirectoryWalker::LinkPolicy::SkipLinks);
    walker.setListing(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    const QString target = QFileInfo(destination).absoluteFilePath();
    walker.walk(QFileInfo(source).absoluteFilePath(), [&](const DirectoryWalker::Entry &entry) {
        const QString counterpart = target + QLatin1Char('/') + entry.relativePath;
        // This test must come before the plain directory test: isDir follows links, so a linked
        // directory would pass there too and be entered.
        if (entry.info.isSymLink() && entry.info.isDir()) {
            error(log, QStringLiteral("Not copying %1: a symbolic link to a directory is not followed")
                           .arg(entry.path));
            complete = false;
            return DirectoryWalker::Action::Skip;
        }
        if (entry.info.isDir()) {
            // With the bound of 64, a directory at depth 62 is entered and one at depth 63 is
            // refused with its whole subtree.
            if (entry.depth + 1 >= maximumIncludeCopyDepth) {
                error(log, QStringLiteral("Not copying %1: directories nest deeper than %2 levels")
                               .arg(entry.path)
                               .arg(maximumIncludeCopyDepth));
                complete = false;
                return DirectoryWalker::Action::Skip;
            }
            if (!makeDirectoryPath(counterpart)) {
                error(log, QStringLiteral("Cannot create the directory ") + counterpart);
                complete = false;
                return DirectoryWalker::Action::Skip;
            }
            return DirectoryWalker::Action::Enter;
        }
        if (entry.info.isFile() && !copyFile(entry.info.absoluteFilePath(), counterpart, false)) {
            error(log, QStringLiteral("Cannot copy %1 to %2").arg(entry.info.absoluteFilePath(), counterpart));
            complete = false;
        }
        return DirectoryWalker::Action::Skip;
    });
    return complete;
}
