// The Targets window for review: a favourite, a connected and a present row
// with their badges, over two fake target kinds.

#include "tests/shots/shotsheet.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/target/definitiontargets.h"

#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "support/gui/studiofonts.h"
#include "target/targetdefinitionlist.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QTemporaryDir>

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
    host.factories = &kinds.factories;
    setDebugWindowHost(&host);
    TargetDefinitionList::setStoredList(QStringLiteral(
        "<objects><Probe name=\"Lab board\" favorite=\"Yes\"/><Probe name=\"Bench probe\"/>"
        "<Simulator name=\"Simulator\"/><Probe name=\"Spare probe\"/></objects>"));
    bool ok = true;
    {
        TargetWindow window(QStringLiteral("Targets"), QIcon(), "TargetWindow", nullptr, "TargetWindow");
        TargetWindow::setInstance(&window);
        window.load();
        for (TargetInterfaceListViewItem *row : window.rows()) {
            auto *target = static_cast<DefinitionTarget *>(row->target());
            if (row->text(0) == QLatin1String("Bench probe")) {
                target->connected = true;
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
        ok &= window.rows().size() == 4 && window.rows().first()->text(0) == QLatin1String("Lab board");
        ok &= window.rows().at(1)->badgeText(0, 0) == QLatin1String("Connected");
    }
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
