#include "framework/documents/edit.h"

#include "support/path.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QFileInfo>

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
    const bool ownerMayWrite = QFileInfo(file.toString()).permissions().testFlag(QFileDevice::WriteOwner);
    setReadOnly(ownerMayWrite ? Writable : NotWritable, false);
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
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, QApplication::activeWindow(), QString(),
        QStringLiteral("File %1 is modified").arg(file.fileName()),
        QStringLiteral("Do you want to save the changes made to %1?").arg(file.toString()),
        int(StudioDialog::Yes) | int(StudioDialog::DefaultButton), int(StudioDialog::No),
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
