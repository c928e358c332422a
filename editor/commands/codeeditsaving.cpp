// Saving a CodeEdit: the encoding check, the writer of the document, the
// questions before a file is written, save, save as, save a copy, insert a
// file and the close sequence.
//
// A file is written completely to a temporary file beside it and renamed
// over it; only a complete write is renamed, so a failed save leaves the old
// file, its backups and the modified state as they were. A file the user may
// write in a folder they may not is written in place instead, and the status
// bar says so.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/document/codedocument.h"
#include "editor/document/codeeditbackups.h"
#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/editorhost.h"
#include "languageserver/server.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/atomicfile.h"
#include "support/bookmark.h"
#include "support/filesystem.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int savingAnswer(int answer)
{
    return answer & int(StudioDialog::CodeMask);
}

// Asks before a save puts a file of this user's in place of another user's
// file (one this process cannot give back to its owner); false when the
// user keeps the file as it is.
bool confirmOwnerChange(QWidget *parent, const QString &fileName)
{
    const QString owner = fileOwnerName(fileName);
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, parent, QString(), QStringLiteral("File belongs to another user"),
        QStringLiteral("The file ") + fileName + QStringLiteral(" belongs to ") + owner
            + QStringLiteral(".\n\nSaving it puts a new file in its place that belongs to you (") + processOwnerName()
            + QStringLiteral("); ") + owner + QStringLiteral(" will no longer own it.\n\nDo you want to save it anyway?"),
        int(StudioDialog::Save),
        int(StudioDialog::Cancel) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
    return savingAnswer(answer) == int(StudioDialog::Save);
}

// Why a save wrote over the file instead of replacing it, and what that
// cost: the user learns that the folder refused the new file.
QString inPlaceSaveNote(const QString &fileName, CodeDocument::InPlaceWrite write)
{
    // The folder of the file itself, links resolved: the one that refused.
    const QString resolved = QFileInfo(fileName).canonicalFilePath();
    QString note = QStringLiteral("Saved ") + fileName + QStringLiteral(" in place: the folder ")
                   + QFileInfo(resolved.isEmpty() ? fileName : resolved).absolutePath()
                   + QStringLiteral(" may not be written");
    if (backupDepth() <= 0)
        return note;
    return note
           + (write == CodeDocument::InPlaceWrite::BackupKept
                  ? QStringLiteral(", the old contents are in ") + backupFileName(Path(fileName), 1).toString()
                  : QStringLiteral(", so no backup was kept"));
}

} // namespace

bool confirmFileWrite(const QString &fileName, int openMode, bool useReplacementSetting)
{
    if (!(openMode & QIODevice::WriteOnly))
        return true;
    QWidget *window = QApplication::activeWindow();
    const QFileInfo info(fileName);
    if (info.exists()) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, window, QStringLiteral("Warning"),
            QStringLiteral("File '%1' exists").arg(info.fileName()),
            QStringLiteral("The file '") + fileName + QStringLiteral("' already exists.\n\nDo you want to replace it?"),
            int(StudioDialog::Yes) | (useReplacementSetting ? int(StudioMessageBox::SkipWhenFalse) : 0),
            int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton), 0,
            useReplacementSetting
                ? codeEditSettings::value(QStringLiteral("Project Explorer/Confirm File Replacement Warning"))
                : nullptr);
        if (savingAnswer(answer) != int(StudioDialog::Yes))
            return false;
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, window, QStringLiteral("Warning"), QStringLiteral("Directory does not exist"),
            QStringLiteral("The directory '") + folder + QStringLiteral("' does not exist.\n\nDo you want to create it?"),
            int(StudioDialog::Yes) | int(StudioDialog::DefaultButton),
            int(StudioDialog::No) | int(StudioDialog::EscapeButton));
        if (savingAnswer(answer) != int(StudioDialog::Yes))
            return false;
        if (!QDir().mkpath(folder)) {
            StudioMessageBox::message(StudioMessageBox::Critical, window, QStringLiteral("Error"),
                                      QStringLiteral("Can't create directory"),
                                      QStringLiteral("Cannot create directory '") + folder + QStringLiteral("'."),
                                      int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
            return false;
        }
    }
    return true;
}

bool CodeEditFileOperations::checkEncodable(bool ask)
{
    syncFileOptions();
    if (m_document.isEncodable())
        return true;
    if (!ask)
        return false;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_host.dialogParent(), QString(), QStringLiteral("Possible loss when encoding document"),
        QStringLiteral("This document contains characters that cannot be represented using the encoding "
                       "'%1'.\n\nDo you want to save the document anyway?")
            .arg(m_document.codecName()),
        int(StudioDialog::Save),
        int(StudioDialog::Cancel) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
    return savingAnswer(answer) == int(StudioDialog::Save);
}

namespace {

QString lineEndingName(int ending)
{
    switch (ending) {
    case 0: return QStringLiteral("CR LF");
    case 2: return QStringLiteral("CR");
    default: return QStringLiteral("LF");
    }
}

// The encoding's name for the user: the system's is UTF-8 on this
// platform.
QString encodingName(const TextCodec &codec)
{
    return codec.encoding() == QStringConverter::System ? QStringLiteral("UTF-8") : QString::fromLatin1(codec.name());
}

} // namespace

// A file that did not decode as its encoding, or whose line endings were
// made one, would be rewritten by a save that changes nothing the user
// typed: the user hears what changes and may keep the file as it is (the
// default answer). Save As and Save Copy As over an existing file ask the
// same, the document's own file or another one.
bool CodeEditFileOperations::confirmRewrite(const Path &target, bool keepsBackup)
{
    const int differences = m_document.fileDifferences();
    if (differences == 0)
        return true;
    const QString fileName = m_document.path().toString();
    QString text = fileName + QStringLiteral(" was not read exactly as it is on disk, so saving ");
    if (target != m_document.path())
        text += QStringLiteral("it over ") + target.toString() + QLatin1Char(' ');
    text += QStringLiteral("changes more than your edits:");
    if (differences & CodeDocument::UndecodedBytes)
        text += QStringLiteral("\n\n- Bytes that are not valid %1 were read as replacement characters and are "
                               "written as those: every such byte changes, and the file may not be text at all.")
                    .arg(encodingName(m_document.writeCodec()));
    if (differences & CodeDocument::UnifiedLineEndings)
        text += QStringLiteral("\n\n- Its lines ended in more than one way; all of them are written ending in %1.")
                    .arg(lineEndingName(m_document.lineEnding() == 3 ? 1 : m_document.lineEnding()));
    if (keepsBackup && backupDepth() > 0)
        text += QStringLiteral("\n\nThe file as it is now is kept as ") + backupFileName(target, 1).toString()
                + QLatin1Char('.');
    text += QStringLiteral("\n\nDo you want to save it anyway?");
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_host.dialogParent(), QString(),
        QStringLiteral("Saving rewrites %1").arg(target.fileName()), text, int(StudioDialog::Save),
        int(StudioDialog::Cancel) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
    return savingAnswer(answer) == int(StudioDialog::Save);
}

// The on-save clean-ups first; a failed format on save never stops the
// save: the document is written unformatted and the message says so.
void CodeEditFileOperations::runSaveCleanups()
{
    if (!m_host.applySaveCleanups())
        m_host.showError(QStringLiteral("Format on save failed: the document was saved unformatted"));
    syncFileOptions();
}

bool CodeEditFileOperations::saveToDevice(QIODevice &device)
{
    runSaveCleanups();
    const bool written = m_document.writeDocument(device);
    device.close();
    return written;
}

bool CodeEditFileOperations::writeToFile(const Path &path, bool keepBackups)
{
    // Never a silent change of owner: the user is asked first, and without
    // the answer the write keeps the owner or fails. A folder that refuses
    // the new file has the file written in place, keeping its owner.
    const QString fileName = path.toString();
    const bool ownerChanges = !AtomicFile::keepsOwner(fileName) && AtomicFile::mayCreateBeside(fileName);
    if (ownerChanges && !confirmOwnerChange(m_host.dialogParent(), fileName))
        return false;
    runSaveCleanups();
    QString error;
    if (!m_document.writeToFile(path, keepBackups, error, ownerChanges)) {
        reportFileError(QStringLiteral("Can't write file"), error);
        return false;
    }
    if (m_document.inPlaceWrite() != CodeDocument::InPlaceWrite::None)
        m_host.showMessage(inPlaceSaveNote(fileName, m_document.inPlaceWrite()));
    return true;
}

bool CodeEdit::save()
{
    if (!document.hasFile())
        return saveAs();
    if (!files.checkEncodable(true) || !files.confirmRewrite(document.path(), true))
        return false;
    const QString fileName = document.path().toString();
    while (isFileWriteProtected(fileName)) {
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, this, QString(), QStringLiteral("File is write protected"),
            QStringLiteral("The file ") + fileName
                + QStringLiteral(" cannot be saved because it is write-protected.\n\nYou can either save the file in a "
                                 "different location, or you can attempt to\nremove the write-protection and "
                                 "overwrite the file in its current location."),
            int(StudioDialog::SaveAs) | int(StudioDialog::DefaultButton), int(StudioDialog::Overwrite),
            int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton));
        if (savingAnswer(answer) == int(StudioDialog::SaveAs))
            return saveAs();
        if (savingAnswer(answer) != int(StudioDialog::Overwrite))
            return false;
        // Only ever adds the bit: a toggle would take it away again when the
        // file became writable meanwhile. Another user's file keeps its mode:
        // the write then replaces it, after asking, or says why it cannot.
        const bool added = setFileWritable(fileName, true);
        refreshReadOnly();
        if (!added)
            break;
    }
    if (!files.writeToFile(document.path(), true))
        return false;
    document.setWrittenToFile();
    d->fileHost.tellServerSaved();
    setFileStamp(document.fileStamp());
    setUnmodified();
    setReadOnly(Writable, true);
    requestRepaint();
    Q_EMIT saved(this);
    Q_EMIT finished();
    return true;
}

bool CodeEditFileOperations::confirmReplacement(const Path &path, bool keepsBackup)
{
    // Asked before confirmFileWrite may create the file's folder.
    const bool exists = path.exists();
    return confirmFileWrite(path.toString(), QIODevice::WriteOnly, false)
           && (!exists || confirmRewrite(path, keepsBackup));
}

bool CodeEditFileOperations::saveToPath(const Path &path)
{
    if (!confirmReplacement(path, true) || !writeToFile(path, true))
        return false;
    setPath(path, true);
    m_document.setWrittenToFile();
    m_host.setFileStamp(m_document.fileStamp());
    m_host.setUnmodified();
    m_host.setReadOnly(Edit::Writable, true);
    m_host.attachLanguageServer();
    // The language server hears of a save once the file is in place, never
    // of one that failed.
    m_host.tellServerSaved();
    m_brackets.requestRepaint();
    m_host.announceSaved();
    return true;
}

bool CodeEditFileOperations::saveCopyToPath(const Path &path)
{
    // The document keeps its own file's size and stamp: a later change of
    // that file on disk must still be noticed.
    const int ownSize = m_document.fileByteSize();
    const FileStamp ownStamp = m_document.fileStamp();
    if (!confirmReplacement(path, false) || !writeToFile(path, false))
        return false;
    m_document.setFileByteSize(ownSize);
    m_document.setFileStamp(ownStamp);
    m_host.announceSaved();
    return true;
}

namespace {

// Save as and save a copy: asks for a name until it is not a read-only file.
// The editor asks the questions and parents the warning.
bool saveUnderNewName(CodeEdit &editor, CodeEditFileOperations &files, const CodeDocument &document,
                      const QString &title, bool copy)
{
    if (!files.checkEncodable(true))
        return false;
    const QString start = document.hasFile() ? document.path().toString() : QString();
    for (;;) {
        const QString chosen = editor.questions().askSaveFileName(title, start, copy);
        if (chosen.isEmpty())
            return false;
        if (!isFileWriteProtected(chosen))
            return copy ? files.saveCopyToPath(Path(chosen)) : files.saveToPath(Path(chosen));
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, &editor, QString(), QStringLiteral("Write to read-only file"),
            QFileInfo(chosen).absoluteFilePath()
                + QStringLiteral("\n\nThis file exists and is read-only. Please use a different filename."),
            int(StudioDialog::Ok) | int(StudioDialog::DefaultButton),
            int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton));
        if (savingAnswer(answer) != int(StudioDialog::Ok))
            return false;
    }
}

} // namespace

bool CodeEdit::saveAs()
{
    return saveUnderNewName(*this, files, document, QStringLiteral("Save As"), false);
}

bool CodeEdit::saveCopyAs()
{
    return saveUnderNewName(*this, files, document, QStringLiteral("Save Copy As"), true);
}

bool CodeEdit::saveAndClose()
{
    const bool savedNow = save();
    if (savedNow)
        close(true);
    return savedNow;
}

bool CodeEdit::close(bool deleteWidget)
{
    const int answer = queryClose();
    if (answer < 0)
        return false;
    if (answer == 0)
        setUnmodified();
    Bookmark location = currentBookmark();
    editorHost()->addToHistory(location);
    fields.closing = true;
    languageServer.detachLanguageServer();
    if (deleteWidget)
        deleteLater();
    const bool closed = QWidget::close();
    if (closed)
        guiHost()->editorClosed(this);
    return closed;
}

void CodeEdit::closeEvent(QCloseEvent *event)
{
    // QWidget::close() sends this event again: an editor that has passed
    // its question closes.
    if (fields.closing || close(true))
        event->accept();
    else
        event->ignore();
}

void CodeEdit::insertFile()
{
    if (!checkEditable())
        return;
    const QString name = questions().askOpenFileName(QStringLiteral("Insert File"));
    if (name.isEmpty())
        return;
    // Through the input gate: the file to insert may be a pipe or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(name, bytes, CodeDocument::maximumFileSize);
    if (!refused.isEmpty()) {
        files.reportFileError(QStringLiteral("Can't read file"),
                              QStringLiteral("Can't open %1 for reading: %2").arg(name, refused));
        return;
    }
    bytes.removeIf([](char c) { return c == '\r'; });
    QStringList lines;
    QTextStream stream(bytes);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    const QString text = lines.join(QLatin1Char('\n'));
    const bool outermost = fields.transactionDepth == 0;
    beginTransaction(0, CodeEditTransaction::Paste);
    if (isSelecting())
        deleteSelection();
    if (!text.isEmpty())
        insertText(text);
    endTransaction(0);
    if (!text.isEmpty() && outermost)
        Q_EMIT message(QStringLiteral("Inserted from file '") + name + QLatin1Char('\''));
}
