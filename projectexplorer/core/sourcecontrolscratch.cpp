/*
 * Hands out numbered run directories inside one temporary directory, which is made on the first
 * request and kept until clear or destruction. scratchFile only builds a path in such a run
 * directory and creates nothing. replaceWithMergedFile works apart from that state: it copies a
 * merged result over its target and answers an empty text on success, else the reason.
 */
#include "projectexplorer/core/sourcecontrolscratch.h"

#include "support/atomicfile.h"
#include "support/inputfile.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

SourceControlScratch::SourceControlScratch() = default;
SourceControlScratch::~SourceControlScratch() = default;

QString SourceControlScratch::newRunDirectory(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!m_directory) {
        auto directory = std::make_unique<QTemporaryDir>(temporaryDirectory() + QLatin1String("/scm-XXXXXX"));
        // The member is set only after this check, so a failed attempt leaves it null and the next
        // call tries again.
        if (!directory->isValid())
            return fail(QStringLiteral("Cannot make a private directory in %1: %2")
                            .arg(temporaryDirectory(), directory->errorString()));
        // mkdtemp gives 0700 already; said again so that no mask can widen it.
        QFile::setPermissions(directory->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner);
        m_directory = std::move(directory);
    }
    // The number advances even when mkdir fails, and clear does not reset it.
    const QString run = m_directory->filePath(QString::number(++m_runs));
    if (!QDir().mkdir(run))
        return fail(QStringLiteral("Cannot make the directory %1").arg(run));
    return run;
}

QString SourceControlScratch::path() const
{
    return m_directory ? m_directory->path() : QString();
}

void SourceControlScratch::clear()
{
    // Destroying the QTemporaryDir deletes its contents too, so run paths handed out earlier are
    // dead afterwards.
    m_directory.reset();
}

QString SourceControlScratch::scratchFile(const QString &runDirectory, const QString &file, const QString &suffix)
{
    // Only the last name part is kept: "src/a.txt" with suffix ".old" gives "a.txt.old". Files of
    // equal name from different directories therefore need separate runs or suffixes.
    return runDirectory + QLatin1Char('/') + QFileInfo(file).fileName() + suffix;
}

QString replaceWithMergedFile(const QString &merged, const QString &target)
{
    if (QFileInfo(merged).isDir())
        return QStringLiteral("The merged file %1 is a directory.").arg(merged);
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    // The whole content is in memory before the target is touched, so a failed read leaves the
    // target as it was.
    const QString refused = readRegularFile(merged, bytes, unboundedInputFileSize);
    if (!refused.isEmpty())
        return QStringLiteral("Cannot read the merged file %1: %2").arg(merged, refused);
    QString error;
    if (!writeFileAtomically(target, bytes, &error))
        return QStringLiteral("Cannot write %1: %2").arg(target, error);
    return QString();
}
