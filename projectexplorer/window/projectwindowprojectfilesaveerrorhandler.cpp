#include "projectexplorer/window/projectwindowprojectfilesaveerrorhandler.h"

#include "support/gui/guihost.h"
#include "project/projectelement.h"
#include "support/filesystem.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

// The text is shown in a box that reads markup.
QString solutionSaveFailureText(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Cannot write ") + path;
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    text += QLatin1Char('.');
    return text.toHtmlEscaped();
}

bool ProjectWindowProjectFileSaveErrorHandler::saveFailed(ProjectElement *element, const QString &reason)
{
    if (!element)
        return false;
    const GuiHost *host = guiHost();
    element->resolvePaths(host ? host->buildConfiguration() : QString());
    const QString path = element->resolvedPath().filePath();
    const int answer = StudioMessageBox::message(
        2, m_parent, QString(), QStringLiteral("Cannot save solution"), solutionSaveFailureText(path, reason),
        StudioDialog::Ignore,
        StudioDialog::Overwrite,
        int(StudioDialog::Cancel) | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
    switch (answer & StudioDialog::CodeMask) {
    case StudioDialog::Cancel:
        ignoreErrors = false;
        return false;
    case StudioDialog::Ignore:
        ignoreErrors = true;
        return false;
    case StudioDialog::Overwrite:
        return setFileWritable(path, true);
    default:
        return false;
    }
}
