/*
 * Puts message boxes in front of QFile::open. For a writing mode, open() runs confirmWriting(),
 * which chains the replace question and the directory question; the first refusal or failure ends
 * the chain before QFile::open is reached. Each box runs its own event loop, so the caller waits
 * until the user answers.
 */
#include "support/gui/checkedfile.h"

#include "support/filesystem.h"
#include "support/gui/guihost.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace QTx {

namespace {

QWidget *boxParent()
{
    QWidget *main = guiHost()->mainWindow();
    return main ? main->window() : nullptr;
}

// A modal box; true when the answer is Yes.
bool askYesNo(const QString &text, QMessageBox::StandardButton defaultButton,
              QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text,
                    QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setDefaultButton(defaultButton);
    // Escape or closing the box counts as this button, so dismissing the directory question, whose
    // default is Yes, still creates nothing.
    box.setEscapeButton(escapeButton);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

QCheckedFile::QCheckedFile(const QString &name)
    : QFile(name)
{
}

bool QCheckedFile::confirmReplacing() const
{
    if (!QFileInfo::exists(fileName()))
        return true;
    return askYesNo(QStringLiteral("The file '") + fileName() + QStringLiteral("' already exists.\n\n")
                        + QStringLiteral("Do you want to replace it?"),
                    QMessageBox::No, QMessageBox::No);
}

bool QCheckedFile::ensureDirectory() const
{
    // A bare name such as "a.txt" gives ".", the current directory, so no question comes up.
    const QString directory = QFileInfo(fileName()).path();
    if (QFileInfo(directory).isDir())
        return true;
    if (!askYesNo(QStringLiteral("The directory '") + directory
                      + QStringLiteral("' does not exist.\n\nDo you want to create it?"),
                  QMessageBox::Yes, QMessageBox::No))
        return false;
    if (makeDirectoryPath(directory))
        return true;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("Cannot create directory '") + directory + QStringLiteral("'."),
                    QMessageBox::Ok, boxParent());
    box.exec();
    return false;
}

bool QCheckedFile::confirmWriting() const
{
    // A file that exists has its directory too, so the user answers at most one question.
    return confirmReplacing() && ensureDirectory();
}

bool QCheckedFile::open(OpenMode mode)
{
    // ReadWrite contains the WriteOnly bit, so it asks as well.
    if ((mode & WriteOnly) && !confirmWriting())
        return false;
    return QFile::open(mode);
}

} // namespace QTx
