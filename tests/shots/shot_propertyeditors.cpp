// The property editor dialogs for review (propertyeditors.png): a string
// list of a project value with its element rows and the macros revealed,
// the string, file location, integer, enumeration, grouped enumeration,
// serial port and script editors, the floating-point format, the project
// dependencies with a cycle mark, and the macros dialog. Exits 1 when a
// pixel probe fails.

#include "tests/project/minimalprojectsystem.h"
#include "tests/shots/shotsheet.h"

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/enumerationeditor.h"
#include "properties/floatingpointformateditor.h"
#include "properties/macrodialog.h"
#include "properties/stringeditor.h"
#include "properties/stringlistchooserpropertyeditor.h"
#include "properties/stringlistpropertyeditor.h"
#include "settings/macros/macrotable.h"
#include "support/gui/studiofonts.h"
#include "support/hexception.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Lib depends on Blinky, so a dependency of Blinky on Lib would close a circle. Util depends on
// nothing. The dependency editor further down is opened for Blinky, which makes Lib the row that
// carries the cycle mark.
const char editorsSolutionText[] = R"(<!DOCTYPE Lumora_Project_File>
<solution Name="Demo" target="8" version="2">
  <configuration Name="Common" c_preprocessor_definitions="USE_HAL" />
  <project Name="Blinky">
    <configuration Name="Common" c_preprocessor_definitions="BOARD=2;FAST" />
  </project>
  <project Name="Lib">
    <configuration Name="Common" project_dependencies="Blinky" />
  </project>
  <project Name="Util" />
</solution>
)";

// Shows a widget, lets it settle and returns its picture. The optional step runs only once the
// widget is on screen, for changes that need a shown widget, and gets a pass of events of its own.
// The widget stays open, so its state can still be probed later.
QImage shown(QWidget *widget, const std::function<void()> &after = nullptr)
{
    widget->show();
    QApplication::processEvents();
    // An empty std::function tests false, which is how the default of nullptr means no extra step.
    if (after) {
        after();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return widget->grab().toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));

    QTemporaryDir directory;
    const QString solutionFile = directory.filePath(QStringLiteral("demo.kwp"));
    {
        // The file closes at the end of this block, so the loader below reads the complete text.
        QFile file(solutionFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(editorsSolutionText) < 0)
            return 1;
    }
    MacroTable macros;
    // One system macro and one global macro, set before any dialog that lists macros is built.
    macros.setSystemMacro(QStringLiteral("HostOS"), QStringLiteral("linux"));
    macros.setGlobalMacro(QStringLiteral("Board"), QStringLiteral("nucleo"));
    MinimalProjectSystem system(&macros);
    try {
        system.expandTemplatedProjects(solutionFile, nullptr, nullptr, nullptr, false);
    } catch (const HException &) {
        return 1;
    }
    system.refreshSolution();
    // Covers both a missing solution and a missing project of that name; either ends the run with
    // 1.
    ProjectElement *project = system.solution() ? system.solution()->findProject(QStringLiteral("Blinky")) : nullptr;
    if (!project)
        return 1;
    const QString common = QStringLiteral("Common");

    // Definitions come first, then the values that point at them, then the editors that point at
    // the values. Locals are destroyed in reverse, so no editor outlives what it edits.
    std::vector<std::unique_ptr<PropertyClass>> definitions;
    // Returns a bare pointer that stays good while the vector grows, because the vector moves only
    // the owning pointers and not the definitions.
    auto define = [&definitions](const QString &key, int type, const QString &title, const QString &help) {
        definitions.push_back(std::make_unique<PropertyClass>(key, PropertyClass::Type(type), QStringLiteral("Code"),
                                                              QStringLiteral("Group"), title, help, QString(), 0));
        return definitions.back().get();
    };
    std::vector<std::unique_ptr<PropertyValue>> values;
    // Makes a value that belongs to no project, enough for the editors that only need a definition
    // and a text. The vector keeps ownership, so callers may pass the result straight on.
    auto plain = [&values](const PropertyClass *definition, const QString &text) {
        values.push_back(std::make_unique<SimplePropertyValue>(definition, text));
        return values.back().get();
    };

    std::vector<QImage> images;
    QStringList labels;
    // Adds to both lists together, since the sheet pairs picture and label by index.
    auto add = [&images, &labels](const QImage &image, const QString &label) {
        images.push_back(image);
        labels.append(label);
    };

    // A real project value, unlike the plain ones below: its text comes from the Blinky project,
    // where the solution file has BOARD=2;FAST.
    ProjectPropertyValue definitionsValue(&system,
                                          define(QStringLiteral("c_preprocessor_definitions"), PropertyClass::StringList,
                                                 QStringLiteral("Preprocessor Definitions"),
                                                 QStringLiteral("Macros defined for every compile.")),
                                          common, project);
    StringListPropertyEditor list(&definitionsValue);
    list.resize(520, 300);
    // The macros are revealed after the editor is on screen, and the last probe asks this same
    // editor whether they stayed revealed.
    add(shown(&list, [&list] { list.macrosDisclosure()->reveal(); }), QStringLiteral("string list, macros shown"));

    StringEditor string(plain(define(QStringLiteral("target_name"), PropertyClass::String, QStringLiteral("Target Name"),
                                     QStringLiteral("The name of the built program.")),
                              QStringLiteral("blinky")));
    add(shown(&string), QStringLiteral("string"));

    FileSystemLocationEditor file(plain(define(QStringLiteral("linker_script"), PropertyClass::FileName,
                                               QStringLiteral("Linker Script"),
                                               QStringLiteral("The script that places sections.")),
                                        QStringLiteral("$(ProjectDir)/flash.ld")));
    add(shown(&file), QStringLiteral("file location"));

    // The pointer is kept because suffix and step belong to the definition. Both are set before
    // the editor that reads it is made.
    PropertyClass *heap = define(QStringLiteral("heap_size"), PropertyClass::Integer, QStringLiteral("Heap Size"),
                                 QStringLiteral("Bytes kept for the heap."));
    heap->setSuffix(QStringLiteral("bytes"));
    heap->setSingleStep(4);
    IntegerEditor integer(plain(heap, QStringLiteral("1024")));
    integer.createLayout(false, true);
    add(shown(&integer), QStringLiteral("integer"));

    PropertyClass *level = define(QStringLiteral("optimization"), PropertyClass::Enumeration,
                                  QStringLiteral("Optimization Level"), QStringLiteral("How hard the compiler tries."));
    level->setChoices({QStringLiteral("None"), QStringLiteral("Size"), QStringLiteral("Speed")});
    // The text has to be one of the choices above; Size is the second of the three.
    EnumerationEditor enumeration(plain(level, QStringLiteral("Size")));
    enumeration.createLayout(false, true);
    add(shown(&enumeration), QStringLiteral("enumeration"));

    PropertyClass *core = define(QStringLiteral("core"), PropertyClass::Enumeration, QStringLiteral("Core"),
                                 QStringLiteral("The processor core."));
    // In each choice the text before the tildes is the value and the text after them its group.
    // Cortex-M3 and Cortex-M4 share ARMv7-M, so four choices fall into three groups.
    core->setChoices({QStringLiteral("Cortex-M0~~ARMv6-M"), QStringLiteral("Cortex-M3~~ARMv7-M"),
                      QStringLiteral("Cortex-M4~~ARMv7-M"), QStringLiteral("Cortex-M33~~ARMv8-M")});
    // The current value is given without its group: Cortex-M4, not the whole choice string.
    ExtendedEnumerationEditor grouped(plain(core, QStringLiteral("Cortex-M4")));
    add(shown(&grouped), QStringLiteral("grouped enumeration"));

    COMPortEditor port(plain(define(QStringLiteral("port"), PropertyClass::COMPort, QStringLiteral("Serial Port"),
                                    QStringLiteral("The port of the target's console.")),
                             QStringLiteral("/dev/ttyACM0")));
    port.createLayout(false, true);
    add(shown(&port), QStringLiteral("serial port"));

    // The escape in the text is a real line break, so the editor shows a script of two lines.
    JavaScriptPropertyEditor script(plain(define(QStringLiteral("reset_script"), PropertyClass::JavaScript,
                                                 QStringLiteral("Reset Script"),
                                                 QStringLiteral("Runs after the target is reset.")),
                                          QStringLiteral("for (i = 0; i < 4; i++) poke(i);\nreset();")));
    script.resize(520, 260);
    add(shown(&script), QStringLiteral("script"));

    PropertyValue *format = plain(define(QStringLiteral("format"), PropertyClass::Custom, QStringLiteral("Format"),
                                         QString()),
                                  QStringLiteral("%.6f"));
    FloatingPointFormatEditor floating(nullptr);
    // This editor is built without a value and gets it here, before it is shown. The value stays
    // owned by the vector.
    floating.setPropertyValue(format);
    add(shown(&floating), QStringLiteral("floating-point format"));

    // Takes the definition the system already has for this key instead of making one, as the
    // solution file uses the same key for Lib.
    ProjectPropertyValue dependencies(&system, system.findPropertyClass(QStringLiteral("project_dependencies")), common,
                                      project);
    ProjectDependencyEditor chooser(&dependencies);
    chooser.setPropertyValue(&dependencies);
    chooser.resize(480, 320);
    // The first row is made current once the tree is on screen; the cycle probe reads that same
    // row.
    add(shown(&chooser, [&chooser] { chooser.tree()->setCurrentItem(chooser.tree()->topLevelItem(0)); }),
        QStringLiteral("project dependencies, cycle marked"));

    // Given the project, the configuration and the macro table, so it can list macros from all of
    // them.
    MacroDialog macrosDialog(nullptr, &system, project, common, &macros);
    add(shown(&macrosDialog), QStringLiteral("macros dialog"));

    constexpr int columns = 3;
    constexpr int cellWidth = 720;
    constexpr int cellHeight = 620;
    // Eleven pictures in three columns need four rows, the last one holding two.
    QImage sheet = contactSheet(qsizetype(images.size()), cellWidth, cellHeight, columns);
    {
        QPainter painter(&sheet);
        painter.setFont(labelFont());
        painter.setPen(Qt::black);
        for (size_t i = 0; i < images.size(); ++i) {
            // The remainder gives the column and the quotient the row. For index 10 these are 1
            // and 3, so the picture starts at 720 + 15 = 735 and 3 * 620 + 20 = 1880.
            const QPoint at(int(i % columns) * cellWidth + 15, int(i / columns) * cellHeight + 20);
            painter.drawText(at + QPoint(0, -4), labels.at(qsizetype(i)));
            // The limit is 690 by 590, and boundedTo never enlarges, so 520 by 300 stays as it is.
            // A picture of 1380 by 590 is bounded to 690 by 590 and, keeping its shape, becomes
            // 690 by 295.
            painter.drawImage(at, images[i].scaled(images[i].size().boundedTo(QSize(cellWidth - 30, cellHeight - 30)),
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    // Saved once the painter's block has ended and before the probes, so a failed run leaves its
    // picture too.
    sheet.save(output + QStringLiteral("/propertyeditors.png"));

    // The cycle mark is on the dependency row, and the macros are shown.
    bool ok = true;
    // Only the ending is compared, leading space included, so the project's name in front of it
    // does not matter.
    if (!chooser.tree()->topLevelItem(0)->text(0).endsWith(QLatin1String(" (would cause cycle)"))) {
        std::fprintf(stderr, "probe failed: no cycle mark on %s\n",
                     qPrintable(chooser.tree()->topLevelItem(0)->text(0)));
        ok = false;
    }
    // Asked after all the other editors were shown; the list editor is still open, so this is its
    // present state.
    if (list.macrosDisclosure()->isConcealed()) {
        std::fprintf(stderr, "probe failed: the macros stayed hidden\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
