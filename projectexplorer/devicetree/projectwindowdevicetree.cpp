// The Project window's device-tree command: the compiled device tree shown
// in DTSEditDialog with the overlay's settings, and the overlay file written
// when the dialog is accepted with an edit: the overlay's own text as it was,
// but for the properties edited.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/core/devicetree.h"
#include "projectexplorer/devicetree/dtseditdialog.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "support/atomicfile.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>

namespace {

// The file's text, or a null text when it cannot be read.
QString readDeviceTreeFile(const QString &path)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (path.isEmpty() || !readRegularFile(path, bytes).isEmpty())
        return QString();
    return deviceTreeText(bytes) + QLatin1String("");
}

} // namespace

void ProjectWindow::editDTSFile()
{
    const QString compiled = readDeviceTreeFile(m_state.dtsCompiledFileName);
    if (compiled.isNull())
        return;
    const QString file = readDeviceTreeFile(m_state.dtsOverlayFileName);
    const QString overlay = overlayBody(file);
    QWidget *parent = guiHost() && guiHost()->mainWindow() ? guiHost()->mainWindow() : this;
    DTSEditDialog dialog(parent, compiled, overlay);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Nothing edited: the file stays as it is, byte for byte.
    if (!file.isNull() && dialog.overlayText() == overlay)
        return;
    // A string or comment that does not close would swallow what follows
    // it when the overlay is compiled: such a text is not written.
    int line = 0;
    if (!dialog.overlay().isClosed(&line)) {
        StudioMessageBox::message(StudioMessageBox::Critical, parent, QStringLiteral("Device Tree"),
                                  QStringLiteral("Cannot write the overlay"),
                                  QStringLiteral("The overlay %1 has a string or comment that does not close (line %2); "
                                                 "it is left as it is.")
                                      .arg(m_state.dtsOverlayFileName)
                                      .arg(file.startsWith(deviceTreeOverlayMarker()) ? line + 1 : line),
                                  StudioDialog::Ok);
        return;
    }
    const QByteArray bytes =
        (deviceTreeOverlayMarker() + QLatin1Char('\n') + dialog.overlayText()).toLatin1();
    QString error;
    if (!writeFileAtomically(m_state.dtsOverlayFileName, bytes, &error)) {
        StudioMessageBox::message(StudioMessageBox::Critical, parent, QStringLiteral("Device Tree"),
                                  QStringLiteral("Cannot write the overlay"),
                                  QStringLiteral("The file %1 could not be written: %2").arg(m_state.dtsOverlayFileName, error),
                                  StudioDialog::Ok);
        return;
    }
    projectExplorerHost()->reloadEditor(m_state.dtsOverlayFileName);
    projectExplorerHost()->activateCommand(QStringLiteral("RunCMakeDialog"));
}
