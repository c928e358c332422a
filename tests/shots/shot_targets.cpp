// The Targets window for review: a favourite, a connected and a present row
// with their badges, over two fake target kinds; the programming dialog of a
// board with two memory regions, and the JTAG chain explorer over a
// simulated chain of three devices.

#include "tests/shots/shotsheet.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/target/definitiontargets.h"
#include "tests/target/programmingtarget.h"
#include "tests/target/simulatedprobe.h"

#include "debugwindows/exploretargetdialog.h"
#include "debugwindows/programtargetdialog.h"
#include "support/installation.h"
#include "target/loadfilefactory.h"
#include "widgets/itemviews/studiolistview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "support/gui/studiofonts.h"
#include "target/targetdefinitionlist.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Captures the Targets window, the programming dialog and the JTAG explorer without hardware.
// ChainBoard is a programming target and a simulated probe in one object, so the same board can
// serve both dialogs. main first fills the Targets window from a stored list and marks rows as
// connected or present, then sets up an install directory and lets shootDialogs() write the device
// list there and open the dialogs in turn. Results are gathered with &=, so a failed check does
// not keep later pictures from being made.
class ChainBoard : public ProgrammingTarget, public SimulatedProbe
{
public:
    // Bases are built in the order the class lists them, so the ProgrammingTarget part is complete
    // when the probe receives this. The string describes three devices separated by spaces, the
    // last with an id of 0.
    explicit ChainBoard(TargetInterfaceHelperFunctions *host)
        : ProgrammingTarget(host), SimulatedProbe(this, chainOf(QStringLiteral("4:1:4ba00477 5:1:3f0f0f0f 4:1:0")))
    {
    }
};

// The device list the explorer names the devices from.
void writeDeviceList(const QString &installDirectory)
{
    QDir().mkpath(installDirectory + QStringLiteral("/targets"));
    QFile file(installDirectory + QStringLiteral("/targets/devices.xml"));
    // The mask drops the top four bits, the version in a JTAG id: 0x4BA00477 & 0x0FFFFFFF gives
    // 0x0BA00477, the "Debug Port". The manufacturer codes are bits 1 to 11 of the id: 0x477 >> 1
    // is 0x23B, and 0xF0F >> 1 is 0x787.
    if (file.open(QIODevice::WriteOnly))
        file.write("<jtag><device idcode=\"0x0BA00477\" mask=\"0x0FFFFFFF\" type=\"ADIv5\">Debug Port</device>"
                   "<device idcode=\"0x3F0F0F0F\" type=\"ARM11\">Core A11</device>"
                   "<manufacturer code=\"0x23b\">Sample Semiconductor</manufacturer>"
                   "<manufacturer code=\"0x787\">Sample Silicon</manufacturer></jtag>");
}

bool shootDialogs(const QString &output, const QString &installDirectory)
{
    // Written before the explorer opens, because that is where the device names come from.
    writeDeviceList(installDirectory);
    MacroTable macros;
    RecordingHost targetHost(&macros);
    // The board keeps company with the host, which was given the macros; declared in this order,
    // they are destroyed in reverse.
    ChainBoard board(&targetHost);
    LoadFileFactory formats;
    bool ok = true;
    {
        ProgramTargetDialog dialog(nullptr, &board, &formats);
        // Called directly because no user picks an entry here; it takes the memory already
        // selected in the combo box.
        dialog.memoryInterfaceActivated(dialog.memoryCombo()->currentText());
        // The fields are only filled in for the picture; the dialog is never told to start
        // programming.
        dialog.fileNameEdit()->setText(QStringLiteral("/work/blinky/Debug/blinky.hex"));
        ProgramTargetDialog::selectText(dialog.fileTypeCombo(), QStringLiteral("Intel Hex"));
        dialog.addressEdit()->setText(QStringLiteral("0x08000000"));
        dialog.show();
        QApplication::processEvents();
        QApplication::processEvents();
        dialog.grab().toImage().save(output + QStringLiteral("/programming.png"));
        // The board is expected to offer 13 actions and two memories, so a change in either has to
        // be carried over to this line.
        ok &= dialog.actionCombo()->count() == 13 && dialog.memoryCombo()->count() == 2;
    }
    {
        ExploreTargetDialog dialog(nullptr, &board);
        dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1));
        // Columns are fitted after the rows exist, so that the names are not cut off in the
        // picture.
        for (int column = 0; column < dialog.list()->columnCount(); ++column)
            dialog.list()->resizeColumnToContents(column);
        dialog.resize(860, 260);
        dialog.show();
        QApplication::processEvents();
        QApplication::processEvents();
        dialog.grab().toImage().save(output + QStringLiteral("/explorer.png"));
        // The count is tested first, so the row is read only when all three devices were found.
        // Its name proves that the device list was read and the mask applied.
        ok &= dialog.deviceCount() == 3 && dialog.list()->topLevelItem(0)->text(2) == QLatin1String("Debug Port");
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    QTemporaryDir directory;
    LumoraEnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                       directory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
    environmentSetting(QStringLiteral("Environment/Targets Window/Background Target Scan"))
        ->setPropertyValue(QStringLiteral("Yes"));
    DefinitionKinds kinds;
    TestDebugWindowHost host;
    // The host points into kinds, so kinds is declared first and lives longer.
    host.factories = &kinds.factories;
    setDebugWindowHost(&host);
    // Stored before the window loads, which is when the rows are made from it. Only the first
    // probe is a favourite.
    TargetDefinitionList::setStoredList(QStringLiteral(
        "<objects><Probe name=\"Lab board\" favorite=\"Yes\"/><Probe name=\"Bench probe\"/>"
        "<Simulator name=\"Simulator\"/><Probe name=\"Spare probe\"/></objects>"));
    bool ok = true;
    {
        TargetWindow window(QStringLiteral("Targets"), QIcon(), "TargetWindow", nullptr, "TargetWindow");
        TargetWindow::setInstance(&window);
        window.load();
        for (TargetInterfaceListViewItem *row : window.rows()) {
            // The cast is unchecked and holds because the stored list names only kinds from
            // DefinitionKinds. A row of another kind would make it invalid.
            auto *target = static_cast<DefinitionTarget *>(row->target());
            if (row->text(0) == QLatin1String("Bench probe")) {
                target->connected = true;
                // The connection is recorded in two places, on the target and in the host, and the
                // two must agree.
                host.connected = target;
            } else if (row->text(0) == QLatin1String("Spare probe")) {
                target->present = 3;
            } else if (row->text(0) == QLatin1String("Simulator")) {
                target->present = 1;
            }
        }
        window.list()->setCurrentItem(window.rows().value(1));
        window.targetSelectionChanged();
        window.resize(320, 220);
        window.show();
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        image.save(output + QStringLiteral("/targets.png"));
        // The favourite is expected on top, and the size is tested before first() is called. The
        // next line expects the connected probe in second place.
        ok &= window.rows().size() == 4 && window.rows().first()->text(0) == QLatin1String("Lab board");
        ok &= window.rows().at(1)->badgeText(0, 0) == QLatin1String("Connected");
    }
    QDir().mkpath(directory.filePath(QStringLiteral("install/bin")));
    // The program path lies in install/bin, while shootDialogs() gets the install folder itself
    // and writes to its targets subfolder.
    setInstallDirectory(directory.filePath(QStringLiteral("install/bin/studio")), 1);
    ok &= shootDialogs(output, directory.filePath(QStringLiteral("install")));
    // Withdrawn while host still exists, so no dangling pointer stays registered.
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
