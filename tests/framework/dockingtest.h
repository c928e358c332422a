#pragma once

// The set-up the docking-area tests share: environment settings in a
// temporary directory, a main window installed as the host's (a recording
// host), and test pages (a dock window and editors).

#include "framework/docking/studiodockwindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/recordinghost.h"
#include "tests/framework/testeditor.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace frameworktest {

// Docks at `site` (with its "*" or "^" mark) in every perspective.
class TestDockWindow : public StudioDockWindow
{
public:
    TestDockWindow(const QString &title, const char *name, const QString &site = QStringLiteral("DockRight"))
        : StudioDockWindow(title, QIcon(), name, nullptr, name), m_site(site)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QString dockSite(const QString &) const override { return m_site; }

private:
    QString m_site;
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
        host = std::make_unique<RecordingHost>(mainWindow.get());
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
    std::unique_ptr<RecordingHost> host;
};

} // namespace frameworktest
