// The product window's upload dialog for review: a target without named
// regions (four rows) and one with two regions (five rows), filled in.

#include "tests/shots/shotsheet.h"
#include "tests/target/recordinghost.h"
#include "tests/target/stubtarget.h"

#include "mainwindow/product/lumorauploadtargetdialog.h"
#include "settings/macros/macrotable.h"
#include "support/gui/studiofonts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The list it hands out is a plain public member, so a test changes the region names by assigning
// to it before the dialog is built.
class RegionTarget : public StubTarget
{
public:
    using StubTarget::StubTarget;
    // Starts as one null string, not an empty list: a target without named regions still reports a
    // single, unnamed one.
    QStringList regions{QString()};
    QStringList memoryNames() override { return regions; }
};

// The result ties the OK button to the input: it must be enabled for the filled dialog and
// disabled for the empty one.
bool shoot(RegionTarget &target, const QString &path, bool filled)
{
    LumoraUploadTargetDialog dialog(nullptr, &target);
    if (filled) {
        dialog.fileNameEdit()->setText(QStringLiteral("/home/user/board/flash-dump.s19"));
        dialog.formatBox()->setCurrentIndex(4);
        dialog.addressEdit()->setText(QStringLiteral("0x08000000"));
        dialog.sizeEdit()->setText(QStringLiteral("0x10000"));
    }
    dialog.show();
    QApplication::processEvents();
    QApplication::processEvents();
    dialog.grab().toImage().save(path);
    return dialog.okButton()->isEnabled() == filled;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Each object is given the address of an earlier one, so this order also makes them go away in
    // reverse, users first.
    MacroTable macros;
    RecordingHost host(&macros);
    RegionTarget plain(&host);
    RegionTarget regions(&host);
    regions.regions = {QStringLiteral("Flash"), QStringLiteral("RAM")};
    bool ok = shoot(plain, output + QStringLiteral("/upload-empty.png"), false);
    // The &= does not short-circuit, so this picture is taken even when the first check failed.
    ok &= shoot(regions, output + QStringLiteral("/upload-regions.png"), true);
    return ok ? 0 : 1;
}
