#pragma once

// The set-up the docking-area tests share: environment settings in a
// temporary directory, a shown main window installed as the host's, and
// test pages (a dock window and editors).

#include "mainwindow/framework/docking/studiodockwindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/testeditor.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace frameworktest {

class TestDockWindow : public StudioDockWindow
{
public:
    TestDockWindow(const QString &title, const char *name)
        : StudioDockWindow(title, QIcon(), name, nullptr, name)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QString dockSite(const QString &) const override { return QStringLiteral("DockRight"); }
};

// Settings, a main window and the host, made in this order and undone in
// the reverse one.
class DockingFixture
{
public:
    DockingFixture()
    {
        settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                         directory.filePath(QStringLiteral("version")),
                                                         QStringList{QStringLiteral("UTF-8")});
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(600, 400);
        host = std::make_unique<WindowOnlyGuiHost>(mainWindow.get());
        setGuiHost(host.get());
    }
    ~DockingFixture()
    {
        setGuiHost(nullptr);
        host.reset();
        mainWindow.reset();
        settings.reset();
    }
    DockingFixture(const DockingFixture &) = delete;
    DockingFixture &operator=(const DockingFixture &) = delete;

    QTemporaryDir directory;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<WindowOnlyGuiHost> host;
};

} // namespace frameworktest
