// The Project window's device-tree command: the compiled device tree shown
// in DTSEditDialog with the overlay's settings, and the overlay file written
// anew when the dialog is accepted.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/devicetree.h"
#include "projectexplorer/devicetree/dtseditdialog.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "support/atomicfile.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>

namespace {

// The file's text, or a null text when it cannot be read.
QString readDeviceTreeFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return deviceTreeText(file.readAll()) + QLatin1String("");
}

} // namespace

void ProjectWindow::editDTSFile()
{
    const QString compiled = readDeviceTreeFile(dtsCompiledFileName);
    if (compiled.isNull())
        return;
    const QString overlay = overlayBody(readDeviceTreeFile(dtsOverlayFileName));
    QWidget *parent = guiHost() && guiHost()->mainWindow() ? guiHost()->mainWindow() : this;
    DTSEditDialog dialog(parent, compiled, overlay);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QByteArray bytes =
        (deviceTreeOverlayMarker() + QLatin1Char('\n') + dialog.overlayText()).toLatin1();
    QString error;
    if (!writeFileAtomically(dtsOverlayFileName, bytes, &error)) {
        StudioMessageBox::message(StudioMessageBox::Critical, parent, QStringLiteral("Device Tree"),
                                  QStringLiteral("Cannot write the overlay"),
                                  QStringLiteral("The file %1 could not be written: %2").arg(dtsOverlayFileName, error),
                                  StudioDialog::Ok);
        return;
    }
    projectExplorerHost()->reloadEditor(dtsOverlayFileName);
    projectExplorerHost()->activateCommand(QStringLiteral("RunCMakeDialog"));
}
