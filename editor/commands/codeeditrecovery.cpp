// Backups beside saved files and the auto-recovery copies of modified
// documents. A copy is held open with an exclusive record lock taken
// without waiting: only the process holding it writes, offers or deletes
// it, so that several IDE sessions can run at once.

#include "editor/core/codeedit.h"

#include "editor/commands/codeedittextcodecs.h"
#include "editor/core/codeeditsettingvalues.h"
#include "settings/macros/studiomacros.h"
#include "support/atomicfile.h"
#include "support/compressedfile.h"
#include "support/filesystem.h"
#include "support/recordlock.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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
    return Path(backupName(path.toString(), n, BackupNames::Bak));
}

void rotateBackups(const Path &path)
{
    // Kept aside, not moved: the file stays in place until its successor is
    // complete and renamed over it.
    placeFirstBackup(path.toString(), keepAsideForBackup(path.toString()), backupDepth(), BackupNames::Bak);
}

QString copyAsideForBackup(const Path &path)
{
    return keepAsideForBackup(path.toString());
}

void keepAsFirstBackup(const Path &path, const QString &oldCopy)
{
    placeFirstBackup(path.toString(), oldCopy, backupDepth(), BackupNames::Bak);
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
    files.autoRecoveryTimeout();
}

void CodeEditFileOperations::autoRecoveryTimeout()
{
    // A late timeout after the document became unmodified leaves no copy.
    if (!m_editor.isModified())
        return;
    if (!recoveryFile.isOpen()) {
        const QString name = autoRecoveryFileName(m_state.filePath);
        QDir().mkpath(QFileInfo(name).absolutePath());
        recoveryFile.setFileName(name);
        autoRecoveryName = name;
        // Opened without emptying: another session may own the copy.
        if (recoveryFile.open(QIODevice::ReadWrite) && !lockWholeFile(recoveryFile, true))
            recoveryFile.close();
    }
    if (recoveryFile.isOpen()) {
        const CodeEditState::TransactionStack &undoStack = m_state.undoStack;
        const std::optional<quint64> newest = undoStack.empty() ? 0 : undoStack.front()->serial;
        if ((!autoRecoverySaved || undoStack.empty() || autoRecoverySaved != newest) && replaceAutoRecoveryFile())
            autoRecoverySaved = newest;
    }
    if (const int minutes = autoRecoveryMinutes(); minutes > 0) {
        m_state.autoRecoveryTimer.setSingleShot(true);
        m_state.autoRecoveryTimer.start(minutes * 60000);
    }
}

bool CodeEditFileOperations::replaceAutoRecoveryFile()
{
        const QString name = autoRecoveryName;
    // A fresh name beside the copy, made exclusively: it can be no other
    // document's copy. One left by a session that died expires as copies do.
    const QFileInfo info(name);
    QByteArray temporaryName = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName().left(200)
                                                 + QStringLiteral(".XXXXXX"));
    QString failure;
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // The descriptor stays open past the QFile: closing any descriptor
        // of the file would release the lock taken through it.
        QFile next;
        bool written = next.open(descriptor, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)
                       && lockWholeFile(next, true);
        if (!written)
            failure = QStringLiteral("cannot lock it");
        next.close();
        // Written through the descriptor, not the QFile: a write the disk
        // cuts short leaves the QFile with no error, while errno names the
        // cause (a full disk, a file too large).
        QByteArray bytes;
        if (written) {
            QBuffer buffer(&bytes);
            written = buffer.open(QIODevice::WriteOnly) && writeDocument(buffer);
            if (!written)
                failure = QStringLiteral("cannot encode the document");
        }
        if (written && !writeAllToDescriptor(descriptor, bytes.constData(), bytes.size())) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written && ::fsync(descriptor) != 0) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written && ::rename(temporaryName.constData(), QFile::encodeName(name).constData()) != 0) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written) {
            // The old copy's lock goes with its descriptor; the new one is
            // locked already.
            recoveryFile.close();
            if (recoveryFile.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
                autoRecoveryFailureReported = false;
                return true;
            }
            failure = recoveryFile.errorString();
        } else {
            ::unlink(temporaryName.constData());
        }
        ::close(descriptor);
    }
    if (!autoRecoveryFailureReported) {
        autoRecoveryFailureReported = true;
        Q_EMIT m_editor.error(QStringLiteral("The auto-recovery copy %1 could not be written (%2); the previous copy is kept")
                                .arg(name, failure));
    }
    return false;
}

void CodeEditFileOperations::dropAutoRecoveryFile()
{
        if (recoveryFile.isOpen()) {
        const QString name = autoRecoveryName;
        recoveryFile.close();
        QFile::remove(name);
        removeEmptyDirectories(QFileInfo(name).absolutePath());
    }
    recoveryFile.setFileName(QString());
    autoRecoveryName.clear();
    autoRecoverySaved.reset();
}

void CodeEditFileOperations::offerAutoRecovery(const Path &path, const TextCodec &codec)
{
        QFile &copy = recoveryFile;
    if (copy.isOpen())
        copy.close();
    copy.setFileName(autoRecoveryFileName(path));
    autoRecoveryName = copy.fileName();
    if (!copy.exists() || !copy.open(QIODevice::ReadWrite))
        return;
    if (!lockWholeFile(copy, true)) {
        copy.close();
        return;
    }
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, &m_editor, QString(), QStringLiteral("Recover File"),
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
        m_editor.editOperations.updateLines(codeedittext::splitLines(text).lines, true);
        autoRecoverySaved = m_state.undoStack.empty() ? 0 : m_state.undoStack.front()->serial;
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
