// The property editors of solution elements for review (properties.png):
// the project properties dialog on a project with a group chosen and a row's
// description, the Properties window by category with the description pane
// and alphabetically, and the Build Configurations dialog with its
// inheritance check rows. Exits 1 when a pixel probe fails.

#include "tests/project/minimalprojectsystem.h"
#include "tests/shots/shotsheet.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/propertyvalueprovider.h"
#include "properties/configurationeditor.h"
#include "properties/propertieswindow.h"
#include "properties/propertylistdialog.h"
#include "properties/propertylistviewitem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/gui/studiofonts.h"
#include "support/hexception.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <vector>

namespace {

// Common appears on the solution and again on the project with other definitions, so the project
// has values of its own beside the solution's. Debug names Tracing as inherited; Tracing and Flash
// Placement are marked hidden, the other three are not.
const char solutionText[] = R"(<!DOCTYPE Lumora_Project_File>
<solution Name="Demo" target="8" version="2">
  <configuration Name="Common" c_preprocessor_definitions="USE_HAL" />
  <configuration Name="Debug" inherited_configurations="Tracing" />
  <configuration Name="Release" />
  <configuration Name="Tracing" hidden="Yes" />
  <configuration Name="Flash Placement" hidden="Yes" />
  <project Name="Blinky">
    <configuration Name="Common" c_preprocessor_definitions="BOARD=2" build_output_directory="out/blinky" />
  </project>
</solution>
)";

// Registers itself as the GUI host for exactly as long as it lives. The destructor sets the host
// to null instead of restoring an earlier one, so two of these must not overlap.
class ShotHost : public WindowOnlyGuiHost
{
public:
    explicit ShotHost(ProjectSystem *system) : m_system(system) { setGuiHost(this); }
    ~ShotHost() override { setGuiHost(nullptr); }
    ProjectSystem *projectSystem() const override { return m_system; }
    // A fixed answer, the same configuration that the properties dialog is opened with.
    QString buildConfiguration() const override { return QStringLiteral("Debug"); }

private:
    // Not owned; the system must outlive the host.
    ProjectSystem *m_system;
};

// The values every element shows: project values on three pages.
class ShotValues : public PropertyValueProvider
{
public:
    explicit ShotValues(ProjectSystem *system) : m_system(system)
    {
        // Six definitions over two pages, Code and Debug, in three groups. The group title
        // Preprocessor is searched for by main, and the two pages are what its page probe counts,
        // so renaming or merging them changes the outcome.
        define("c_preprocessor_definitions", PropertyClass::StringList, "Code", "Preprocessor",
               "Preprocessor Definitions", "Macros defined for <b>every</b> compile.");
        define("c_user_include_directories", PropertyClass::DirPathList, "Code", "Preprocessor",
               "User Include Directories", "Where quoted includes are found.");
        define("build_output_directory", PropertyClass::DirPath, "Code", "Build", "Output Directory",
               "Where the build puts its files.");
        define("build_quietly", PropertyClass::String, "Code", "Build", "Build Quietly",
               "Show less of each command.");
        define("debug_target_connection", PropertyClass::String, "Debug", "Debugger", "Target Connection",
               "How the debugger reaches the target.");
        define("debug_startup_completion_point", PropertyClass::String, "Debug", "Debugger", "Startup Completion Point",
               "Where the debugger stops after a start.");
    }

    void addPropertyValues(ProjectElement *element, const QString &configuration, PropertyValueList &list) override
    {
        // Every call makes new values, but they point at the definitions stored here, so the
        // provider must live longer than any list it has filled.
        for (const auto &definition : m_definitions)
            list.append(std::make_unique<ProjectPropertyValue>(m_system, definition.get(), configuration, element));
    }

private:
    void define(const char *key, PropertyClass::Type type, const char *page, const char *group, const char *title,
                const char *help)
    {
        // Held through pointers so that a definition keeps its address when the vector grows.
        m_definitions.push_back(std::make_unique<PropertyClass>(
            QString::fromLatin1(key), type, QString::fromLatin1(page), QString::fromLatin1(group),
            QString::fromLatin1(title), QString::fromLatin1(help), QString(), 0));
    }

    ProjectSystem *m_system;
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
};

void drawLabelled(QPainter &painter, const QImage &image, QPoint at, const QString &label)
{
    // The point is the image's top left corner. The label's baseline lies 4 pixels above it, so an
    // image at y 20 has its label at y 16 and callers must leave room there.
    painter.drawImage(at, image);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    painter.drawText(at + QPoint(0, -4), label);
}

QTreeWidgetItem *firstPropertyRow(QTreeWidget *view)
{
    // Walks the rows depth first and passes over those of another type, such as headings. Returns
    // null when the view has no property row.
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        if (dynamic_cast<PropertyListViewItem *>(*it))
            return *it;
    }
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// Writes a small solution to a temporary file, loads it, and grabs three property views into one
// sheet. The locals are declared so that what others point at comes first: settings, macros and
// system before the dialogs that read them.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    bool ok = true;
    // Settings of their own; the display-format choices come from the GUI
    // strings, which are not installed here.
    QTemporaryDir settingsDirectory;
    // The paths lie in a temporary directory, which was declared first and is thus removed only
    // after the settings are gone.
    EnvironmentSettings settings(false, settingsDirectory.filePath(QStringLiteral("shared")),
                                 settingsDirectory.filePath(QStringLiteral("version")), {QStringLiteral("UTF-8")});
    for (const char *key : {"Environment/Properties Windows/Property Display Format",
                            "Environment/Properties Windows/Favorites Grouped"}) {
        EnvironmentPropertyValue *value = environmentSetting(QLatin1String(key));
        // Value 1 needs a second choice to refer to. With none or one installed, the choices
        // become 0 and 1; a fuller list is left alone. The cast is needed because a value hands
        // out its class as const.
        if (value && value->propertyClass()->choices().size() < 2)
            const_cast<PropertyClass *>(value->propertyClass())->setChoices({QStringLiteral("0"), QStringLiteral("1")});
        // A key the environment does not know is skipped.
        if (value)
            value->setValue(1);
    }

    QTemporaryDir directory;
    const QString solutionFile = directory.filePath(QStringLiteral("demo.kwp"));
    {
        // The inner block closes the file, which flushes the text to disk before the loader opens
        // it.
        QFile file(solutionFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(solutionText) < 0)
            return 1;
    }
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    try {
        system.expandTemplatedProjects(solutionFile, nullptr, nullptr, nullptr, false);
    } catch (const HException &) {
        // A solution that fails to load ends the run with the same code as a failed probe, before
        // any picture is written.
        return 1;
    }
    ProjectElement *solution = system.solution();
    ProjectElement *project = solution ? solution->firstChildElement() : nullptr;
    // Children of the solution can be of other kinds, so siblings are passed over until a project
    // turns up. The loop also ends with null when there is none.
    while (project && !project->isKind(ProjectElement::Project))
        project = project->nextSiblingElement();
    if (!project)
        return 1;
    // Done once the tree is loaded and before the dialogs are built, so that they meet the
    // inheritance between configurations already worked out.
    system.updateInheritedConfigurations(solution);
    ShotHost host(&system);
    ShotValues values(&system);
    // Has to come before the dialog and the window are filled, as these definitions supply the
    // rows they show.
    system.addPropertyValueProvider(&values);

    // The project properties dialog with the group "Preprocessor" chosen.
    PropertyListDialog dialog(nullptr, project, QStringLiteral("Debug"));
    dialog.resize(760, 470);
    dialog.show();
    settle();
    StudioListView *groups = dialog.groupListView();
    for (QTreeWidgetItemIterator it(groups); *it; ++it) {
        // The first row with this text wins. Without a match the current group stays as it was.
        if ((*it)->text(0) == QLatin1String("Preprocessor")) {
            groups->setCurrentItem(*it);
            break;
        }
    }
    settle();
    // The row is already current, so setting it again would emit no change signal. The handler is
    // called directly to bring up the description.
    if (QTreeWidgetItem *row = dialog.propertyListView()->currentItem())
        dialog.propertySelected(row);
    settle();
    const QImage dialogImage = dialog.grab().toImage();

    // The Properties window by category with the description pane, then
    // alphabetically.
    PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "PropertiesWindow");
    window.resize(380, 470);
    window.showDetails(true);
    window.setConfigurationElement(project, QStringLiteral("Common"));
    // release() gives up ownership of the list, because the window takes a bare pointer; nothing
    // here deletes it afterwards.
    window.showProjectSettings(project, QStringLiteral("Common"), QStringLiteral("Blinky Properties"),
                               system.propertyValues(project, QStringLiteral("Common")).release());
    window.show();
    settle();
    // Picks a real property row, since the first row of the view by category may be a heading, and
    // the description belongs to a property.
    if (QTreeWidgetItem *row = firstPropertyRow(window.propertyListView()))
        window.propertyListView()->setCurrentItem(row);
    settle();
    // Grabbed before the sorting below, because both pictures come from this one window.
    const QImage categoryImage = window.grab().toImage();
    window.sortAlphabetic();
    settle();
    const QImage alphabeticImage = window.grab().toImage();
    // An empty view gives an empty string instead of a null item, which then fails the comparison
    // and prints its message.
    const QString first = window.propertyListView()->topLevelItemCount()
                              ? window.propertyListView()->topLevelItem(0)->text(0)
                              : QString();
    if (first != QLatin1String("Overridden Options")) {
        std::fprintf(stderr, "probe failed: the alphabetical view starts with '%s'\n", qPrintable(first));
        ok = false;
    }

    // The Build Configurations dialog.
    ConfigurationEditor editor(nullptr, nullptr);
    // The solution is set before the rows are expanded, as there is nothing to expand until then.
    editor.setSolution(solution);
    editor.resize(420, 470);
    editor.show();
    editor.configurationListView()->expandAll();
    settle();
    const QImage editorImage = editor.grab().toImage();

    // Four cells of 780 by 500 pixels in two columns. The second column's image starts at 780 + 15
    // = 795, the second row's at 500 + 20 = 520.
    QImage sheet = contactSheet(4, 780, 500, 2);
    {
        QPainter painter(&sheet);
        drawLabelled(painter, dialogImage, QPoint(15, 20), QStringLiteral("project properties dialog"));
        drawLabelled(painter, editorImage, QPoint(795, 20), QStringLiteral("Build Configurations"));
        drawLabelled(painter, categoryImage, QPoint(15, 520), QStringLiteral("Properties window, by category"));
        // The two narrow windows share the lower left: the first covers x 15 to 395 at its width
        // of 380, and the second begins 20 pixels further on at 415.
        drawLabelled(painter, alphabeticImage, QPoint(415, 520), QStringLiteral("Properties window, alphabetical"));
    }
    sheet.save(output + QStringLiteral("/properties.png"));

    // The dialog's title band is a gradient, not the plain background.
    const QColor band = dialogImage.pixelColor(dialogImage.width() / 2, 12);
    // Fails only when the pixel near the top and the one near the bottom are equal and white. At
    // 760 by 470 these are (380, 12) and (380, 466).
    if (band == dialogImage.pixelColor(dialogImage.width() / 2, dialogImage.height() - 4) && band == QColor(Qt::white)) {
        std::fprintf(stderr, "probe failed: no title band\n");
        ok = false;
    }
    // Top-level rows are the pages and the groups lie below them, so the Code and Debug pages make
    // the least that is accepted.
    if (groups->topLevelItemCount() < 2) {
        std::fprintf(stderr, "probe failed: the dialog lists %d pages\n", int(groups->topLevelItemCount()));
        ok = false;
    }
    // Exactly two headings are expected at the top level; the configurations themselves must not
    // appear there.
    if (editor.configurationListView()->topLevelItemCount() != 2) {
        std::fprintf(stderr, "probe failed: the editor lacks its headings\n");
        ok = false;
    }
    // The sheet was saved before the probes, so a failing run still leaves a picture to look at.
    return ok ? 0 : 1;
}
