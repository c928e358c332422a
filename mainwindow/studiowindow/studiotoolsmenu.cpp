/*
 * Builds the main menu bar and tool bars from the GUI definitions, then points the tools at one
 * target, a project element or a file path. buildMainMenuBar fills the lists of external tools and
 * search providers, and allTools joins the external ones to the window's built-in tools for the
 * functions that set a target or fill a menu. m_element and m_file are written together, so
 * setting one target clears the other. Much of the rest forwards to objects looked up at each
 * call, such as source control, the project system and the Project window, and does nothing or
 * returns null when they are absent.
 */
#include "mainwindow/studiowindow/studiotoolsmenu.h"

#include "build/builtintools.h"
#include "build/tool.h"
#include "build/toolsmenu.h"
#include "editor/core/codeedit.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiodebuggerhelpers.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "mainwindow/studiowindow/studiosourcecontrol.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/bookmark.h"
#include "support/domreader.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/menus/studiotoolbar.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// The editors of properties, by the key of their definition. The first
// row is the environment option itself; the others are project
// properties and need a project system.
struct EditorRow
{
    const char *key;
    const char *editor;
};

// Searched from the top by propertyEditorName, where a key has to equal the definition's name
// exactly. Keys may share an editor: "path", "recurse" and "exclude" all give
// "DynamicFolderEditor".
const EditorRow editorRows[] = {
    {"project_dependencies", "ProjectDependencyEditor"},
    {"batch_build_configurations", "BatchBuildConfigurationsEditor"},
    {"inherited_configurations", "InheritedConfigurationEditor"},
    {"filter", "FilterEditor"},
    {"path", "DynamicFolderEditor"},
    {"recurse", "DynamicFolderEditor"},
    {"exclude", "DynamicFolderEditor"},
    {"inputs_order", "LinkOrderPropertyEditor"},
};

// Used to find the option's definition; the match in propertyEditorName is then made on that
// definition, not on this text.
const char floatingPointFormatKey[] = "Environment/Debugger/Floating Point Format Display";


} // namespace

// Tries the existing widgets first and asks menuBar() last, because QMainWindow::menuBar() creates
// a bar when the menu widget is not one itself. Called too early, it would replace the container
// from layOutMenuBar, and the navigation strip with it.
QMenuBar *studioMenuBar(QMainWindow *window)
{
    QWidget *widget = window->menuWidget();
    if (auto *bar = qobject_cast<QMenuBar *>(widget))
        return bar;
    if (widget) {
        if (auto *bar = widget->findChild<QMenuBar *>())
            return bar;
    }
    return window->menuBar();
}

StudioToolsMenu::StudioToolsMenu(StudioWindow *window)
        : QObject(window), m_window(window), m_debuggerHelpers(std::make_unique<StudioDebuggerHelpers>(window))
{
    // of() searches for exactly this name, so the two have to change together.
    setObjectName(QStringLiteral("StudioToolsMenu"));
    // Edit Tools Configuration works from the start, before the GUI build
    // connects the rest of the table.
    CommandConnections::connectWindowRow(window, "OpenToolsConfigurationFile");
}

// Defined here because the header only forward-declares StudioDebuggerHelpers, and the unique_ptr
// needs the complete type to delete it.
StudioToolsMenu::~StudioToolsMenu() = default;

// The pointer is lent: the helpers stay owned by this object and are destroyed with it.
StudioWindowDebuggerHelperFunctions *StudioToolsMenu::debuggerHelpers() const
{
    return m_debuggerHelpers.get();
}

// Null for a null window or one without this child. Only direct children are searched, so an
// object of the same name deeper in the tree is not found.
StudioToolsMenu *StudioToolsMenu::of(const QObject *window)
{
    return window ? window->findChild<StudioToolsMenu *>(QStringLiteral("StudioToolsMenu"),
                                                         Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// ---- the menu bar and tool bars

void StudioToolsMenu::buildMainMenuBar()
{
    GUIBuilder *builder = GUIBuilder::instance();
    if (!builder)
        return;
    // These two lists come first because the steps below read them: addSearchProvidersTo takes the
    // providers and setToolsElement the external tools.
    builder->createTools(m_externalTools);
    builder->createSearchProviders(m_searchProviders);
    // The definition's web-page windows and dialogs, before the menus that
    // name their commands.
    builder->createWindows();
    builder->createDialogs();
    if (auto *searchWith = qobject_cast<QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("SearchWithMenu"))))
        addSearchProvidersTo(searchWith);
    // Fills "Open With" for no target before the menus are built, and leaves both m_element and
    // m_file empty.
    setToolsElement(nullptr);
    // The bar is put in its final place before the definitions are built into it, since setting
    // the container as menu widget drops an earlier bar together with its contents.
    QMenuBar *bar = layOutMenuBar();
    builder->build(bar, QStringLiteral("MainMenuBar"));
    for (const QString &name : builder->toolBarNames()) {
        auto *toolBar = new StudioToolBar(m_window, name.toLatin1().constData());
        builder->build(toolBar, name);
        m_window->addToolBar(Qt::TopToolBarArea, toolBar);
    }
}

// The navigation strip sits directly below the menu bar, above the tool
// bars: both go into one container that is the window's menu widget. A
// menu bar the window had before is dropped by Qt then; nothing was built
// into it yet.
QMenuBar *StudioToolsMenu::layOutMenuBar()
{
    StudioMenus *menus = StudioMenus::of(m_window);
    QWidget *strip = menus ? menus->navigationStrip() : nullptr;
    // Without a strip no container is needed, and the window's own bar is used or created.
    if (!strip)
        return studioMenuBar(m_window);
    auto *container = new QWidget(m_window);
    container->setObjectName(QStringLiteral("MenuBarContainer"));
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QMenuBar(container);
    column->addWidget(bar);
    column->addWidget(strip);
    // The window takes ownership of the container here, and through it of the bar and the strip.
    m_window->setMenuWidget(container);
    // A widget can end up hidden when it is moved to another parent, so the strip is shown
    // explicitly.
    strip->show();
    return bar;
}

// ---- the tools and their target

QMenu *StudioToolsMenu::openWithMenu() const
{
    // Looked up again on each call. The result is null when no widget has that name or the one
    // found is not a QMenu.
    return qobject_cast<QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("OpenWithMenu")));
}

QList<Tool *> StudioToolsMenu::allTools() const
{
    QList<Tool *> tools = m_window->builtInTools();
    for (QAction *action : m_externalTools) {
        // The external list holds plain actions; those that are not tools are left out here but
        // remain in externalTools().
        if (auto *tool = qobject_cast<Tool *>(action))
            tools.append(tool);
    }
    return tools;
}

// The element is kept as a plain pointer without ownership, so it has to be replaced, for example
// by null, before the element is destroyed. The configuration passed on is the one current at the
// time of this call.
void StudioToolsMenu::setToolsElement(ProjectElement *element)
{
    m_element = element;
    m_file.clear();
    toolsmenu::setToolsElement(allTools(), openWithMenu(), element, m_window->buildConfiguration());
}

void StudioToolsMenu::setToolsFile(const QString &path)
{
    m_element = nullptr;
    m_file = path;
    // The tools take a location rather than a path; only its URL is set, with no position in the
    // file.
    Bookmark location;
    location.setUrl(path);
    toolsmenu::setToolsFile(allTools(), openWithMenu(), location);
}

// Element and configuration come from the caller; m_element and m_file are left as they are.
void StudioToolsMenu::addToolsToMenu(QWidget *menu, ProjectElement *element, const QString &configuration)
{
    toolsmenu::addToolsToMenu(allTools(), menu, element, configuration);
}

void StudioToolsMenu::addSearchProvidersTo(QMenu *menu) const
{
    if (!menu)
        return;
    // The menu does not take ownership of an action added this way, so the same provider can
    // appear in several menus.
    for (QAction *provider : m_searchProviders)
        menu->addAction(provider);
}

// The first match in the order of builtInTools() wins; external tools are not searched.
CodeFormatterTool *StudioToolsMenu::codeFormatter() const
{
    for (Tool *tool : m_window->builtInTools()) {
        if (auto *formatter = qobject_cast<CodeFormatterTool *>(tool))
            return formatter;
    }
    return nullptr;
}

BuildLog *StudioToolsMenu::codeFormatterLog() const
{
    CodeFormatterTool *formatter = codeFormatter();
    return formatter ? formatter->log() : nullptr;
}

void StudioToolsMenu::checkSyntax(ProjectElement *element)
{
    // The loop does not stop at the first match, so several checkers each run. The target is set
    // before activate(), which would otherwise run on whatever target the checker had.
    for (Tool *tool : m_window->builtInTools()) {
        if (auto *checker = qobject_cast<SyntaxCheckerTool *>(tool)) {
            checker->setTarget(element, m_window->buildConfiguration());
            checker->activate();
        }
    }
}

ObjectFileInterface *StudioToolsMenu::activeObjectFile(bool flag) const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    StudioBuildCommands *builds = m_window->builds();
    const Path path = projects && builds ? builds->outputFile(projects->activeProject(), m_window->buildConfiguration())
                                         : Path();
    // isFile() is false for a directory as well as for a missing file, so openObjectFile is
    // reached only with an existing file.
    if (path.isEmpty() || !QFileInfo(path.toString()).isFile())
        return nullptr;
    return m_window->openObjectFile(path, flag);
}

// ---- the tools file

QByteArray StudioToolsMenu::defaultToolsFile()
{
    // The text has to stay well-formed XML, so quotes and ampersands inside values are written as
    // entities: "&amp;PC-lint" is read back as "&PC-lint". The doubled backslash in "%C:\\s%t" is
    // C++ escaping and gives a single one in the file. The three command literals have no line end
    // between them and form one line.
    return QByteArrayLiteral(
        "<tools>\n"
        "\n"
        "  <!-- PC-lint: runs a unit check of the selected C or C++ file -->\n"
        "\n"
        "  <if host_os=\"win\">\n"
        "    <item name=\"Tool.PClint\">\n"
        "      <menu>&amp;PC-lint (Unit Check)</menu>\n"
        "      <text>PC-lint (Unit Check)</text>\n"
        "      <tip>Run a PC-lint unit checkout on the selected file or folder</tip>\n"
        "      <key>Ctrl+L, Ctrl+P</key>\n"
        "      <match>*.c;*.cpp</match>\n"
        "      <message>Linting</message>\n"
        "      <commands>\n"
        "        &quot;$(LINTDIR)/lint-nt&quot; -v -incvar(__QN_ARM) -i$(LINTDIR)/lnt co-gcc.lnt $(DEFINES) "
        "$(INCLUDES) -D__GNUC__ -u -b +macros +macros -w2 -e537 +fie +ffn -width(0,4) -hF1 "
        "&quot;-format=%f:%l:%C:\\s%t:\\s%m [-e%n]&quot; &quot;$(InputPath)&quot;\n"
        "      </commands>\n"
        "    </item>\n"
        "  </if>\n"
        "\n"
        "</tools>\n");
}

void StudioToolsMenu::openToolsDotXML()
{
    const QString text = QStringLiteral("$(StudioUserDir)/tools.xml");
    const QString path = m_window->macroTable() ? m_window->macroTable()->expandMacros(text) : text;
    // An existing file is opened the ordinary way and its contents are left untouched; the default
    // text is for a missing file.
    if (QFileInfo::exists(path)) {
        m_window->openFile(path, 0);
        return;
    }
    // The new file's editor, made already, is the one.
    bool refused = false;
    if (m_window->editorToOpen(Path(path), false, refused) || refused)
        return;
    auto *editor = new CodeEdit(m_window, nullptr, {}, 0, true);
    // Path, text and line ends all have to be set before save(), which writes the file from them.
    editor->setPath(Path(path), true);
    editor->setText(QString::fromUtf8(defaultToolsFile()));
    // The default text byte for byte, whatever line ends new documents get.
    editor->setLineEndingLF();
    // Written at once, so the file exists; a failure is reported by the
    // editor's own save messages and the editor stays open.
    editor->save();
    m_window->addEditor(editor, nullptr);
    m_window->focusWindow(editor);
    m_window->updateEditInfo();
}

// ---- source-control extras

void StudioToolsMenu::VCSMenuAboutToShow()
{
    if (StudioSourceControl *control = m_window->sourceControl())
        control->sourceControlMenuAboutToShow();
}

void StudioToolsMenu::activatedXtra(int id)
{
    if (StudioSourceControl *control = m_window->sourceControl())
        control->activatedExtraCommand(id);
}

void StudioToolsMenu::runXtra()
{
    StudioSourceControl *control = m_window->sourceControl();
    // With no command selected nothing runs and the editors are not refreshed either.
    if (!control || control->selectedExtraCommand().isEmpty())
        return;
    control->runExtraCommand();
    if (StudioEditorWindows *editors = StudioEditorWindows::of(m_window))
        editors->refreshEditors();
}

// ---- property editors

QString StudioToolsMenu::propertyEditorName(const PropertyValue *value) const
{
    // A null value and a value without a definition both give the empty name, which
    // hasPropertyEditor reads as no editor.
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (!definition)
        return QString();
    // The option is recognised by the identity of its definition, so a project property that
    // merely has a similar name does not match. This test precedes the project system check
    // because the option can be edited with no project system.
    const EnvironmentPropertyValue *format =
        environmentSetting(QString::fromLatin1(floatingPointFormatKey));
    if (format && format->propertyClass() == definition)
        return QStringLiteral("FloatingPointFormatEditor");
    if (!m_window->projectSystem())
        return QString();
    for (const EditorRow &row : editorRows) {
        if (definition->name() == QLatin1String(row.key))
            return QString::fromLatin1(row.editor);
    }
    return QString();
}

// Null for every value, also where propertyEditorName gives a name, so callers have to test the
// result even after hasPropertyEditor returned true.
QObject *StudioToolsMenu::createPropertyEditor(const PropertyValue *) const
{
    return nullptr;
}

// ---- project-system hooks

void StudioToolsMenu::connectProjectSystem()
{
    // A file saved, the solution's configurations, a project and a property
    // changed (a reverted property is announced as a changed one), each
    // through the Project window's interface.
    disconnectProjectSystem();
    // The old connections are already gone at this point, so when the system or the Project window
    // is missing the result is no connections rather than stale ones.
    ProjectSystem *system = m_window->projectSystem();
    QObject *window = LaterObjects::instance().object(QStringLiteral("ProjectWindow"));
    // The object is needed in both forms: the QObject as the context of the connections, the
    // interface for the calls.
    auto *projects = dynamic_cast<ProjectWindowInterface *>(window);
    if (!system || !projects)
        return;
    // The lambdas hold a plain pointer to the interface. With the window as context Qt drops the
    // connections when it is destroyed, so they cannot run on a deleted window.
    m_projectSystemConnections = {
        connect(system, &ProjectSystem::fileSaved, window, [projects](const Path &path) { projects->fileSaved(path); }),
        connect(system, &ProjectSystem::configurationsChanged, window,
                [projects](ProjectElement *solution) { projects->configurationsChanged(solution); }),
        connect(system, &ProjectSystem::projectChanged, window,
                [projects](ProjectElement *project) { projects->projectChanged(project); }),
        connect(system, &ProjectSystem::propertyChanged, window,
                [projects](ProjectElement *element, const QString &configuration, const PropertyClass *definition) {
                    projects->propertyChanged(element, configuration, definition);
                }),
        connect(system, &ProjectSystem::propertyReverted, window,
                [projects](ProjectElement *element, const QString &configuration, const PropertyClass *definition) {
                    projects->propertyChanged(element, configuration, definition);
                }),
    };
}

// Disconnecting a handle whose sender or context has already gone does nothing, so this can be
// called at any time, also twice.
void StudioToolsMenu::disconnectProjectSystem()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_projectSystemConnections))
        disconnect(connection);
    m_projectSystemConnections.clear();
}

// The number is read as decimal: target="12" gives 12 and target="010" gives 10, while
// target="0x10" or target="abc" fails and gives 0. An explicit target="0" therefore looks the same
// as no target.
int StudioToolsMenu::packagedTargetNumber(const QString &xml)
{
    if (xml.isEmpty())
        return 0;
    QDomDocument document;
    if (!setBoundedXmlContent(document, xml))
        return 0;
    const QDomElement root = document.documentElement();
    if (!root.hasAttribute(QStringLiteral("target")))
        return 0;
    bool ok = false;
    const int number = root.attribute(QStringLiteral("target")).toInt(&ok, 10);
    return ok ? number : 0;
}

void StudioToolsMenu::setProgress(int progress, int totalSteps)
{
    // Each progress bar among the status fields gets the same values; fields of other types are
    // skipped.
    for (QWidget *field : m_window->statusFields()) {
        if (auto *bar = qobject_cast<StudioProgressBar *>(field))
            bar->setProgress(progress, totalSteps);
    }
}

QObject *StudioToolsMenu::scriptSystem() const
{
    return LaterObjects::instance().object(QStringLiteral("StudioScriptSystem"));
}

// Nothing is kept in this class: the object goes into the registry shared through LaterObjects,
// under the same name that scriptSystem() looks up.
void StudioToolsMenu::setScriptSystem(QObject *system)
{
    LaterObjects::instance().registerObject(QStringLiteral("StudioScriptSystem"), system);
}
