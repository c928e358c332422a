/*
 * Applies a provider's answer to an item's record and derives from that record the two icons, the
 * repository paths and the property list. The raw provider texts are copied into strings on the
 * way in, so the record does not depend on the provider's memory. Both icon methods work purely
 * from the stored state and flags, so those must be up to date before an icon is asked for. The
 * path helpers work on plain strings with '/' as separator.
 */
#include "projectexplorer/core/sourcecontrolstatus.h"

#include "projectexplorer/core/sourcecontrol.h"

#include <QMutexLocker>

namespace {

QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QString yesNo(bool set)
{
    return set ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

SourceControlConnection SourceControlConnection::fromInfo(const SourceControlConnectionInfo &info)
{
    return {latin1(info.workingCopyRoot), latin1(info.repositoryRoot), latin1(info.repositoryPath)};
}

void SourceControlStatus::clear()
{
    flags = 0;
    localRevision.clear();
    remoteRevision.clear();
    lastAuthor.clear();
    providerStatus.clear();
}

SourceControlStatus::Icon SourceControlStatus::pixmap() const
{
    using F = SourceControlFileStatus;
    switch (state) {
    case UnknownAtPresent:
        return Icon::Unknown;
    case Controlled:
        // A file can carry several flags at once and the first test that holds decides, so a
        // conflicted file that is also modified shows the conflict icon.
        if (flags & F::inConflict)
            return Icon::Conflict;
        if (flags & F::modified)
            return Icon::Modified;
        if (flags & F::added)
            return Icon::Added;
        if (flags & F::removed)
            return Icon::Removed;
        return Icon::Clean;
    default:
        return Icon::NotControlled;
    }
}

SourceControlStatus::Icon SourceControlStatus::columnPixmap() const
{
    using F = SourceControlFileStatus;
    if (state == UnknownAtPresent)
        return Icon::UnknownColumn;
    if (state != Controlled)
        return Icon::None;
    // An available update outranks a local change here, the reverse of sourceControlColumnFill: a
    // file with both flags gets the update icon and the fill for modified, 2.
    if (flags & F::updateAvailable)
        return Icon::UpdateAvailableColumn;
    if (flags & F::modified)
        return Icon::ModifiedColumn;
    return Icon::CleanColumn;
}

SourceControlStatus::State SourceControlStatus::takeProviderAnswer(const SourceControlFileStatus &answer)
{
    // This return comes before any assignment, so flags and texts from an earlier answer stay in
    // the record until clear() drops them.
    if (!(answer.flags & SourceControlFileStatus::controlled))
        return NotControlled;
    flags = answer.flags;
    providerStatus = latin1(answer.providerStatus);
    localRevision = latin1(answer.localRevision);
    remoteRevision = latin1(answer.remoteRevision);
    lastAuthor = latin1(answer.lastAuthor);
    ++SourceControl::statusUpdateCount;
    return Controlled;
}

void normaliseSlashes(QString &text)
{
    // One pass is not enough for longer runs: "////" becomes "//" first and only the second pass
    // makes it "/".
    while (text.contains(QLatin1String("//")))
        text.replace(QLatin1String("//"), QLatin1String("/"));
    // After the folding at most one slash is left at each end, so one removal per end is enough; a
    // lone "/" ends up empty.
    if (text.startsWith(u'/'))
        text.remove(0, 1);
    if (text.endsWith(u'/'))
        text.chop(1);
}

bool relativePathBelow(QString &root, QString &path, QString &result)
{
    normaliseSlashes(root);
    normaliseSlashes(path);
    if (path == root) {
        result.clear();
        return true;
    }
    // The added slash keeps a sibling with a longer name out: "a/bc" is not below "a/b". For root
    // "/work/" and path "/work//src/a.c" the prefix is "work/" and the result "src/a.c". A
    // normalised path never starts with a slash, so an empty root matches only an empty path.
    const QString prefix = root + u'/';
    if (!path.startsWith(prefix, Qt::CaseSensitive))
        return false;
    result = path.mid(prefix.size());
    return true;
}

QString repositoryLocation(const SourceControlStatus &record, const SourceControlConnection &connection)
{
    QString location = connection.repositoryRoot;
    if (!connection.repositoryPath.isEmpty())
        location += u'/' + connection.repositoryPath;
    return location + u'/' + record.relativePath;
}

QString pathFromRepositoryRoot(const SourceControlConnection &connection, const QString &relativePath)
{
    if (connection.repositoryPath.isEmpty())
        return relativePath;
    return connection.repositoryPath + u'/' + relativePath;
}

QList<std::pair<QString, QString>> sourceControlStatusValues(const SourceControlStatus &record,
                                                             const SourceControlStatusContext &context)
{
    using F = SourceControlFileStatus;
    QMutexLocker locker(&SourceControl::instance().mutex());
    const QString provider = context.providerName.isEmpty() ? QStringLiteral("None") : context.providerName;
    return {
        {QStringLiteral("sccs_provider_name"), provider},
        {QStringLiteral("sccs_locked"), yesNo(record.flags & F::locked)},
        {QStringLiteral("sccs_different"), yesNo(record.flags & F::modified)},
        {QStringLiteral("sccs_update_available"), yesNo(record.flags & F::updateAvailable)},
        {QStringLiteral("sccs_in_conflict"), yesNo(record.flags & F::inConflict)},
        {QStringLiteral("sccs_status"), record.statusText},
        {QStringLiteral("sccs_provider_status"), record.providerStatus},
        {QStringLiteral("sccs_local_revision"), record.localRevision},
        {QStringLiteral("sccs_remote_revision"), record.remoteRevision},
        {QStringLiteral("sccs_last_author"), record.lastAuthor},
        {QStringLiteral("sccs_file_path"), repositoryLocation(record, context.connection)},
        {QStringLiteral("sccs_working_file_path"), context.workingFilePath},
        {QStringLiteral("sccs_relative_file_path"), pathFromRepositoryRoot(context.connection, record.relativePath)},
    };
}
