// The auto-recovery copies of modified documents: where they lie, when they
// are written and the offer of one found at load (the document holds,
// writes and deletes the copy).

#include "editor/core/codeedit.h"

#include "editor/core/codeeditsettingvalues.h"
#include "editor/document/codeedittextcodecs.h"
#include "settings/macros/studiomacros.h"
#include "support/compressedfile.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFileInfo>

namespace {

QString autoRecoveryRoot()
{
    return userDataDirectory() + QStringLiteral("/backups");
}

int autoRecoveryMinutes()
{
    return codeEditSettings::integer("Text Editor/Auto Recovery Backup Time", 0);
}

} // namespace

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
    if (!m_host.isModified())
        return;
    if (m_document.holdRecoveryCopy(autoRecoveryFileName(m_document.path()))) {
        const CodeEditUndoHistory &history = m_document.undoHistory();
        const std::optional<quint64> newest = history.headSerial();
        const std::optional<quint64> &saved = m_document.autoRecoverySaved();
        syncFileOptions();
        if ((!saved || !history.canUndo() || saved != newest) && m_document.writeRecoveryCopy())
            m_document.setAutoRecoverySaved(newest);
    }
    if (const int minutes = autoRecoveryMinutes(); minutes > 0) {
        m_timers.autoRecoveryTimer.setSingleShot(true);
        m_timers.autoRecoveryTimer.start(minutes * 60000);
    }
}

void CodeEditFileOperations::updateAutoRecovery()
{
    const bool modified = m_host.isModified();
    if (modified == m_fileState.modifiedSeen)
        return;
    m_fileState.modifiedSeen = modified;
    if (modified) {
        const int minutes = codeEditSettings::integer("Text Editor/Auto Recovery Backup Time", 0);
        if (minutes > 0) {
            m_timers.autoRecoveryTimer.setSingleShot(true);
            m_timers.autoRecoveryTimer.start(minutes * 60000);
        }
        return;
    }
    dropAutoRecoveryFile();
    m_timers.autoRecoveryTimer.stop();
}

void CodeEditFileOperations::dropAutoRecoveryFile()
{
    m_document.dropRecoveryCopy();
}

void CodeEditFileOperations::offerAutoRecovery(const Path &path, const TextCodec &codec)
{
    if (!m_document.holdExistingRecoveryCopy(autoRecoveryFileName(path)))
        return;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_host.dialogParent(), QString(), QStringLiteral("Recover File"),
        QStringLiteral("An unsaved version of ") + path.toString()
            + QStringLiteral(" from another session has been found.\n\nDo you want to recover this file or discard "
                             "the changes?"),
        int(StudioDialog::Recover) | int(StudioDialog::DefaultButton), int(StudioDialog::Discard));
    switch (answer & int(StudioDialog::CodeMask)) {
    case StudioDialog::Recover: {
        const QString text = m_document.recoveryCopyText(codec);
        // The edit gate decides: a document that may not be edited keeps the
        // file's text, and the copy stays for a later session.
        m_host.updateLines(codeedittext::splitLines(text).lines, true);
        m_document.setAutoRecoverySaved(m_document.undoHistory().headSerial());
        break;
    }
    case StudioDialog::Discard:
        dropAutoRecoveryFile();
        break;
    default:
        m_document.releaseRecoveryCopy();
        break;
    }
}

void CodeEditFileOperations::removeExpiredAutoRecoveryFiles()
{
    CodeDocument::removeExpiredRecoveryCopies(autoRecoveryRoot(),
                                              codeEditSettings::integer("Text Editor/Auto Recovery Keep Time", 0));
}

void CodeEditFileOperations::removeExpiredAutoRecoveryFilesOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    removeExpiredAutoRecoveryFiles();
}
