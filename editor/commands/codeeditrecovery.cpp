// Backups beside saved files and the auto-recovery copies of modified
// documents. A copy is held open with an exclusive record lock taken
// without waiting: only the process holding it writes, offers or deletes
// it, so that several IDE sessions can run at once.

#include "editor/core/codeedit.h"

#include "editor/commands/codeedittextcodecs.h"
#include "editor/core/codeeditsettingvalues.h"
#include "settings/macros/studiomacros.h"
#include "support/compressedfile.h"
#include "support/filesystem.h"
#include "support/recordlock.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

int &backupDepthValue()
{
    static int depth = 1;
    return depth;
}

QString autoRecoveryRoot()
{
    return userDataDirectory() + QStringLiteral("/backups");
}

int autoRecoveryMinutes()
{
    return codeEditSettings::integer("Text Editor/Auto Recovery Backup Time", 0);
}

} // namespace

void setBackupDepth(int depth)
{
    backupDepthValue() = std::clamp(depth, 0, 9);
}

int backupDepth()
{
    return backupDepthValue();
}

Path backupFileName(const Path &path, int n)
{
    const QString name = path.toString() + QStringLiteral(".bak");
    return Path(n <= 1 ? name : name + QLatin1Char('.') + QString::number(n));
}

namespace {

// Deletes the oldest backup and moves each other one up by one, so that the
// first backup name is free; failures are passed over.
void shiftBackups(const Path &path, int depth)
{
    QFile::remove(backupFileName(path, depth).toString());
    for (int n = depth - 1; n >= 1; --n) {
        const QString older = backupFileName(path, n).toString();
        if (QFileInfo::exists(older))
            QFile::rename(older, backupFileName(path, n + 1).toString());
    }
}

} // namespace

void rotateBackups(const Path &path)
{
    const int depth = backupDepth();
    if (depth == 0)
        return;
    shiftBackups(path, depth);
    // Copied, not moved: the file stays in place until its successor is
    // complete and renamed over it.
    QFile::copy(path.toString(), backupFileName(path, 1).toString());
}

QString copyAsideForBackup(const Path &path)
{
    const QString fileName = path.toString();
    QByteArray bytes;
    if (!QFileInfo(fileName).isFile() || !readFileContents(fileName, bytes))
        return QString();
    TemporaryFile copy = openTemporaryFile(QFileInfo(fileName).absolutePath());
    if (!copy.file)
        return QString();
    const bool written = copy.file->write(bytes) == bytes.size() && copy.file->flush()
                      && copy.file->setPermissions(QFileInfo(fileName).permissions());
    copy.file->close();
    if (written && copy.file->error() == QFileDevice::NoError)
        return copy.name;
    QFile::remove(copy.name);
    return QString();
}

void keepAsFirstBackup(const Path &path, const QString &oldCopy)
{
    const int depth = backupDepth();
    if (depth == 0) {
        if (!oldCopy.isEmpty())
            QFile::remove(oldCopy);
        return;
    }
    shiftBackups(path, depth);
    if (!oldCopy.isEmpty() && !QFile::rename(oldCopy, backupFileName(path, 1).toString()))
        QFile::remove(oldCopy);
}

QString autoRecoveryFileName(const Path &path)
{
    const QFileInfo info(path.toString());
    if (info.isRelative())
        return autoRecoveryRoot() + QStringLiteral("/unsaved/") + info.fileName();
    // The folder's UTF-8 bytes: folders whose names differ outside Latin-1
    // get folders of their own.
    return autoRecoveryRoot() + QLatin1Char('/') + md5Hex(info.absolutePath().toUtf8()) + QLatin1Char('/')
         + info.fileName();
}

void CodeEdit::autoRecoveryTimeout()
{
    // A late timeout after the document became unmodified leaves no copy.
    if (!isModified())
        return;
    if (!recoveryFile.isOpen()) {
        const QString name = autoRecoveryFileName(filePath);
        QDir().mkpath(QFileInfo(name).absolutePath());
        recoveryFile.setFileName(name);
        // Opened without emptying: another session may own the copy.
        if (recoveryFile.open(QIODevice::ReadWrite) && !lockWholeFile(recoveryFile, true))
            recoveryFile.close();
    }
    if (recoveryFile.isOpen()) {
        const std::optional<quint64> newest = undoStack.empty() ? 0 : undoStack.front()->serial;
        if (!autoRecoverySaved || undoStack.empty() || autoRecoverySaved != newest) {
            recoveryFile.resize(0);
            recoveryFile.seek(0);
            if (writeDocument(recoveryFile) && recoveryFile.flush())
                autoRecoverySaved = newest;
        }
    }
    if (const int minutes = autoRecoveryMinutes(); minutes > 0) {
        autoRecoveryTimer.setSingleShot(true);
        autoRecoveryTimer.start(minutes * 60000);
    }
}

void CodeEditFileOperations::dropAutoRecoveryFile()
{
    CodeEdit &editor = self();
    if (editor.recoveryFile.isOpen()) {
        const QString name = editor.recoveryFile.fileName();
        editor.recoveryFile.close();
        QFile::remove(name);
        removeEmptyDirectories(QFileInfo(name).absolutePath());
    }
    editor.recoveryFile.setFileName(QString());
    autoRecoverySaved.reset();
}

void CodeEditFileOperations::offerAutoRecovery(const Path &path, const TextCodec &codec)
{
    CodeEdit &editor = self();
    QFile &copy = editor.recoveryFile;
    if (copy.isOpen())
        copy.close();
    copy.setFileName(autoRecoveryFileName(path));
    if (!copy.exists() || !copy.open(QIODevice::ReadWrite))
        return;
    if (!lockWholeFile(copy, true)) {
        copy.close();
        return;
    }
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, &editor, QString(), QStringLiteral("Recover File"),
        QStringLiteral("An unsaved version of ") + path.toString()
            + QStringLiteral(" from another session has been found.\n\nDo you want to recover this file or discard "
                             "the changes?"),
        int(StudioDialog::Recover) | int(StudioDialog::DefaultButton), int(StudioDialog::Discard));
    switch (answer & int(StudioDialog::CodeMask)) {
    case StudioDialog::Recover: {
        copy.seek(0);
        const QString text = codeedittext::decodeWrittenText(codec, byteOrderMark, copy.readAll());
        // The edit gate decides: a document that may not be edited keeps the
        // file's text, and the copy stays for a later session.
        editor.updateLines(codeedittext::splitLines(text).lines, true);
        autoRecoverySaved = editor.undoStack.empty() ? 0 : editor.undoStack.front()->serial;
        break;
    }
    case StudioDialog::Discard:
        dropAutoRecoveryFile();
        break;
    default:
        copy.close();
        break;
    }
}

void CodeEditFileOperations::removeExpiredAutoRecoveryFiles()
{
    const int keepDays = codeEditSettings::integer("Text Editor/Auto Recovery Keep Time", 0);
    if (keepDays <= 0)
        return;
    const QDate today = QDate::currentDate();
    const QDir root(autoRecoveryRoot());
    for (const QFileInfo &folder : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool deleted = false;
        for (const QFileInfo &entry : QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (entry.lastModified().date().daysTo(today) <= keepDays)
                continue;
            // A copy another running session holds is still its own.
            QFile copy(entry.filePath());
            if (!copy.open(QIODevice::ReadWrite) || !lockWholeFile(copy, true))
                continue;
            copy.close();
            deleted = QFile::remove(entry.filePath()) || deleted;
        }
        if (deleted)
            removeEmptyDirectories(folder.filePath());
    }
}

void CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    removeExpiredAutoRecoveryFiles();
}
