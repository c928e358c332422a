#include "framework/documents/edit.h"

#include "support/filesystem.h"
#include "support/path.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>

Edit::~Edit() = default;

int Edit::fileSize() const
{
    return -1;
}

int Edit::numberOfLines() const
{
    return -1;
}

void Edit::refreshReadOnly()
{
    const Path file = path();
    if (!file.exists())
        return;
    setReadOnly(isFileWriteProtected(file.toString()) ? NotWritable : Writable, false);
}

bool Edit::differsFromFile() const
{
    return false;
}

bool Edit::reloadFile()
{
    const Path file = path();
    if (!load(file))
        return false;
    setUnmodified();
    return true;
}

bool Edit::canUndoReload() const
{
    return false;
}

bool Edit::canEdit() const
{
    return !isReadOnly();
}

QString Edit::statusText() const
{
    return QString();
}

int Edit::queryClose()
{
    if (!isModified())
        return 1;
    const Path file = path();
    // A file that was not read as it is (a binary shown as text) would be
    // corrupted by a save: one Return must not do that.
    const bool altersFile = differsFromFile();
    QString text = QStringLiteral("Do you want to save the changes made to %1?").arg(file.toString());
    if (altersFile)
        text += QStringLiteral("\n\nThe file was not read exactly as it is on disk (it may not be text): saving "
                               "rewrites all of it and may corrupt it.");
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, QApplication::activeWindow(), QString(),
        QStringLiteral("File %1 is modified").arg(file.fileName()), text,
        int(StudioDialog::Yes) | (altersFile ? 0 : int(StudioDialog::DefaultButton)),
        int(StudioDialog::No) | (altersFile ? int(StudioDialog::DefaultButton) : 0),
        int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton));
    switch (answer & int(StudioDialog::CodeMask)) {
    case StudioDialog::No:
        return 0;
    case StudioDialog::Yes:
        return save() ? 1 : -1;
    default:
        return -1;
    }
}
