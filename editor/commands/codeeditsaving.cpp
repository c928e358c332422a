// Saving a CodeEdit: the encoding check, the writer of the document, the
// questions before a file is written, save, save as, save a copy, insert a
// file and the close sequence.
//
// A file is written completely to a temporary file beside it and renamed
// over it; only a complete write is renamed, so a failed save leaves the old
// file, its backups and the modified state as they were.

#include "editor/core/codeedit.h"

#include "editor/commands/codeedittextcodecs.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/editorhost.h"
#include "languageserver/server.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/atomicfile.h"
#include "support/bookmark.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

namespace {

int savingAnswer(int answer)
{
    return answer & int(StudioDialog::CodeMask);
}

// The language server hears of a save once the file is in place, never of
// one that failed.
void tellServerSaved(CodeEdit &editor)
{
    if (editor.server && editor.server->isRunning())
        editor.server->didSave(&editor);
}

bool isWriteProtected(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.permissions().testFlag(QFileDevice::WriteOwner);
}

// Adds the owner's write bit to the file's mode; false when it cannot.
bool addOwnerWritePermission(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return false;
    return ::chmod(name.constData(), (status.st_mode & 07777) | S_IWUSR) == 0;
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
    CodeEdit &editor = m_editor;
    const TextCodec codec = writeCodec();
    for (const auto &line : editor.buffer.lines) {
        // A text that does not come back the same cannot be encoded.
        if (codec.decode(codec.encode(line->text)) == line->text)
            continue;
        if (!ask)
            return false;
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, &editor, QString(), QStringLiteral("Possible loss when encoding document"),
            QStringLiteral("This document contains characters that cannot be represented using the encoding "
                           "'%1'.\n\nDo you want to save the document anyway?")
                .arg(m_state.codecName),
            int(StudioDialog::Save),
            int(StudioDialog::Cancel) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
        return savingAnswer(answer) == int(StudioDialog::Save);
    }
    return true;
}

bool CodeEditFileOperations::writeDocument(QIODevice &device)
{
    CodeEdit &editor = m_editor;
    if (lineEnding == 3)
        lineEnding = m_state.options.defaultLineEndings;
    codeedittext::TextWriter writer(device, writeCodec(), lineEnding);
    if (!writer.writeMark(byteOrderMark))
        return false;
    // Line by line, so that a large document is never held twice.
    for (const auto &line : editor.buffer.lines) {
        if (!writer.writeLine(line->text))
            return false;
    }
    return true;
}

// The on-save clean-ups first; a failed format on save never stops the
// save: the document is written unformatted and the message says so.
bool CodeEditFileOperations::saveToDevice(QIODevice &device)
{
    CodeEdit &editor = m_editor;
    if (!editor.tools.applySaveCleanups())
        Q_EMIT editor.error(QStringLiteral("Format on save failed: the document was saved unformatted"));
    const bool written = writeDocument(device);
    device.close();
    return written;
}

bool CodeEditFileOperations::writeToFile(const Path &path, bool keepBackups)
{
    const QString fileName = path.toString();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        saveToDevice(buffer);
    }
    AtomicFile file(fileName);
    if (!file.open()) {
        reportFileError(QStringLiteral("Can't write file"),
                        QStringLiteral("Can't open %1 for writing: %2").arg(fileName, file.errorString()));
        return false;
    }
    if (!file.write(bytes) || !file.finishWriting()) {
        reportFileError(QStringLiteral("Can't write file"),
                        QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    // The old file is copied aside now that the new one is complete, and
    // becomes the first backup only once the new one is in place, so that a
    // failed save leaves the backups as they were. A device written in place
    // has no old content to keep.
    const bool backups = keepBackups && !file.writesInPlace() && backupDepth() > 0;
    const QString oldCopy = backups ? copyAsideForBackup(path) : QString();
    if (!file.commit()) {
        if (!oldCopy.isEmpty())
            QFile::remove(oldCopy);
        reportFileError(QStringLiteral("Can't write file"),
                        QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    if (backups)
        keepAsFirstBackup(path, oldCopy);
    fileByteSize = int(std::min<qint64>(bytes.size(), std::numeric_limits<int>::max()));
    return true;
}

bool CodeEdit::save()
{
    if (!files.hasFile)
        return saveAs();
    if (!files.checkEncodable(true))
        return false;
    const QString fileName = fields.filePath.toString();
    while (isWriteProtected(fileName)) {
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
        // file became writable meanwhile.
        addOwnerWritePermission(fileName);
        refreshReadOnly();
    }
    if (!files.writeToFile(fields.filePath, true))
        return false;
    tellServerSaved(*this);
    modificationTime = QFileInfo(fileName).lastModified();
    setUnmodified();
    setReadOnly(Writable, true);
    requestRepaint();
    Q_EMIT saved(this);
    Q_EMIT finished();
    return true;
}

bool CodeEditFileOperations::saveToPath(const Path &path)
{
    CodeEdit &editor = m_editor;
    if (!confirmFileWrite(path.toString(), QIODevice::WriteOnly, false) || !writeToFile(path, true))
        return false;
    setPath(path, true);
    editor.modificationTime = QFileInfo(path.toString()).lastModified();
    editor.setUnmodified();
    editor.setReadOnly(Edit::Writable, true);
    editor.languageServer.attachLanguageServer();
    tellServerSaved(editor);
    editor.requestRepaint();
    Q_EMIT editor.saved(&editor);
    Q_EMIT editor.renamed(&editor);
    Q_EMIT editor.finished();
    return true;
}

bool CodeEditFileOperations::saveCopyToPath(const Path &path)
{
    CodeEdit &editor = m_editor;
    // The document keeps its own file's size and time: a later change of
    // that file on disk must still be noticed.
    const int ownSize = fileByteSize;
    if (!confirmFileWrite(path.toString(), QIODevice::WriteOnly, false) || !writeToFile(path, false))
        return false;
    fileByteSize = ownSize;
    Q_EMIT editor.saved(&editor);
    Q_EMIT editor.renamed(&editor);
    Q_EMIT editor.finished();
    return true;
}

QString CodeEdit::askSaveFileName(const QString &title, const QString &start, bool confirmReplace)
{
    return QFileDialog::getSaveFileName(this, title, start, QString(), nullptr,
                                        confirmReplace ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString CodeEdit::askOpenFileName(const QString &title)
{
    return QFileDialog::getOpenFileName(this, title);
}

namespace {

// Save as and save a copy: asks for a name until it is not a read-only file.
bool saveUnderNewName(CodeEdit &editor, const QString &title, bool copy)
{
    if (!editor.files.checkEncodable(true))
        return false;
    const QString start = editor.files.hasFile ? editor.fields.filePath.toString() : QString();
    for (;;) {
        const QString chosen = editor.askSaveFileName(title, start, copy);
        if (chosen.isEmpty())
            return false;
        if (!isWriteProtected(chosen))
            return copy ? editor.files.saveCopyToPath(Path(chosen)) : editor.files.saveToPath(Path(chosen));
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
    return saveUnderNewName(*this, QStringLiteral("Save As"), false);
}

bool CodeEdit::saveCopyAs()
{
    return saveUnderNewName(*this, QStringLiteral("Save Copy As"), true);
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
    return QWidget::close();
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
    const QString name = askOpenFileName(QStringLiteral("Insert File"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        files.reportFileError(QStringLiteral("Can't read file"), QStringLiteral("Can't open %1 for reading").arg(name));
        return;
    }
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    file.close();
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
