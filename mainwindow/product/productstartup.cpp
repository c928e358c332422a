#include "mainwindow/product/productstartup.h"

#include "converter/converteroptions.h"
#include "converter/startup.h"
#include "editor/companions/binaryedit.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/startup/splash.h"
#include "mainwindow/product/gcchoststudiowindow.h"
#include "mainwindow/product/lumoragdbwindow.h"
#include "mainwindow/product/productscripts.h"
#include "mainwindow/product/solutionopening.h"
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

ProductStartup::ProductStartup(ProductVariant variant)
    : m_variant(variant),
      m_startup(std::make_unique<ConverterStartup>()),
      m_builder(std::make_unique<GUIBuilder>(m_startup->macroTable()))
{
    m_definitionLoaded = m_builder->loadDefinition(definitionPath(), &m_definitionError);
    m_startup->formUserData(false, QString(),
                            variant == ProductVariant::Host ? ConverterStartup::Settings::GCCHost
                                                            : ConverterStartup::Settings::ARM);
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

LumoraWindow *ProductStartup::window() const
{
    return m_variant == ProductVariant::Product ? static_cast<LumoraWindow *>(m_window.get()) : nullptr;
}

GCCHostStudioWindow *ProductStartup::hostWindow() const
{
    return m_variant == ProductVariant::Host ? static_cast<GCCHostStudioWindow *>(m_window.get()) : nullptr;
}

StudioWindow *ProductStartup::createWindow()
{
    if (m_window)
        return m_window.get();
    // The dock windows write their progress into it as they are made.
    m_splash = std::make_unique<Splash>(nullptr, 0, QString());
    registerBinaryEditFactory();
    registerProductScripts();
    // The same template files as the converter: a converted project names
    // its template, which the load expands.
    const QString templates = ConverterOptions::defaultProjectTemplatesPath();
    if (m_variant == ProductVariant::Host)
        m_window = std::make_unique<GCCHostStudioWindow>(m_startup->macroTable(), templates);
    else
        m_window = std::make_unique<LumoraGDBWindow>(m_startup->macroTable(), templates);
    m_window->createGUI();
    // The menu bar and tool bars from the GUI definition, after the GUI build.
    if (StudioToolsMenu *tools = StudioToolsMenu::of(m_window.get()))
        tools->buildMainMenuBar();
    if (GCCHostStudioWindow *host = hostWindow())
        host->placeDebugTerminalCommand();
    m_window->restoreSettings();
    return m_window.get();
}

SolutionOpening ProductStartup::openSolution(const QString &path, QString &error)
{
    StudioWindow *window = createWindow();
    if (m_splash)
        m_splash->setMessage(QStringLiteral("Loading %1...").arg(path));
    const SolutionOpening opening = loadSolutionFile(*window, path, error);
    if (opening != SolutionOpening::Loaded)
        return opening;
    // The product window keeps its editor for its own callers. A solution
    // without a C source on disk (one without projects, or one whose files
    // are not there yet) opens all the same: the load named the missing
    // files in the Output window.
    LumoraWindow *product = this->window();
    m_editor = product ? product->openFirstCSource() : openFirstCSource(*window);
    return SolutionOpening::Loaded;
}

void ProductStartup::finishStartup()
{
    m_splash.reset();
    if (!m_window)
        return;
    // Without this the current editor would follow the first focus event
    // only: until a click the status bar, Find, Save and the Outline would
    // not know the file the window shows. The focus is taken up when the
    // window is activated.
    if (QWidget *visible = m_window->activeGroupWidget(true))
        visible->setFocus(Qt::OtherFocusReason);
    m_window->updateGUI();
}
