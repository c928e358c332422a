#include "mainwindow/product/productstartup.h"

#include "converter/converteroptions.h"
#include "converter/startup.h"
#include "editor/companions/binaryedit.h"
#include "mainwindow/framework/guibuilder/guibuilder.h"
#include "mainwindow/framework/startup/splash.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiodefinition.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "support/path.h"

namespace {

// The main window ("open as binary", the memory export) and the session
// loader make binary editors through this factory.
void registerBinaryEditFactory()
{
    LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
        return new BinaryEdit(qobject_cast<QWidget *>(parent), nullptr, Qt::WindowFlags(), Path());
    });
}

} // namespace

ProductStartup::ProductStartup()
    : m_startup(std::make_unique<ConverterStartup>()),
      m_builder(std::make_unique<GUIBuilder>(m_startup->macroTable()))
{
    m_definitionLoaded = m_builder->loadDefinition(definitionPath());
    m_startup->formUserData(false, QString());
    // Without an installation's clangd, the host's serves.
    StudioLanguageClient::defineClangdMacro(*m_startup->macroTable());
}

ProductStartup::~ProductStartup() = default;

QString ProductStartup::definitionPath() const
{
    return studioDefinitionPath();
}

MacroTable *ProductStartup::macroTable() const
{
    return m_startup->macroTable();
}

LumoraWindow *ProductStartup::createWindow()
{
    if (m_window)
        return m_window.get();
    // The dock windows write their progress into it as they are made.
    m_splash = std::make_unique<Splash>(nullptr, 0, QString());
    registerBinaryEditFactory();
    // The same template files as the converter: a converted project names
    // its template, which the load expands.
    m_window = std::make_unique<LumoraWindow>(m_startup->macroTable(), ConverterOptions::defaultProjectTemplatesPath());
    m_window->createGUI();
    // The menu bar and tool bars from the GUI definition, after the GUI build.
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window.get()))
        tools->buildMainMenuBar();
    m_window->restoreSettings();
    return m_window.get();
}

bool ProductStartup::openSolution(const QString &path, QString &error)
{
    LumoraWindow *window = createWindow();
    if (m_splash)
        m_splash->setMessage(QStringLiteral("Loading %1...").arg(path));
    if (!window->loadSolutionFile(path, error))
        return false;
    if (!window->openFirstCSource()) {
        error = QStringLiteral("%1: no C source file could be opened").arg(path);
        return false;
    }
    return true;
}

void ProductStartup::finishStartup()
{
    m_splash.reset();
}
