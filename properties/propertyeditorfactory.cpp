#include "properties/propertyeditorfactory.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/configurationeditor.h"
#include "properties/enumerationeditor.h"
#include "properties/floatingpointformateditor.h"
#include "properties/propertyeditorhost.h"
#include "properties/stringeditor.h"
#include "properties/stringlistchooserpropertyeditor.h"
#include "properties/stringlistpropertyeditor.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/fontdialog.h"

#include <QColorDialog>
#include <QPointer>

namespace propertyeditorfactory {

// The type code of a file the program writes; it has no name in the table.
constexpr int writtenFileType = 18;

bool isFloatingPointFormat(const PropertyClass *definition)
{
    if (!environmentSettings)
        return false;
    const EnvironmentPropertyValue *setting =
        environmentSettings->setting(QStringLiteral("Environment/Debugger/Floating Point Format Display"));
    return setting && setting->propertyClass() == definition;
}

// Whether the definition is the project system's own property of that key.
bool isSystemProperty(ProjectSystem *system, const PropertyClass *definition, const char *key)
{
    const PropertyClass *own = system->findPropertyClass(QLatin1String(key));
    return own && own->name() == definition->name();
}

using EditorMaker = std::unique_ptr<PropertyEditor> (*)(PropertyValue *value, QWidget *parent);

// The main window's own editors of project properties, by key. A key
// without a maker has its editor elsewhere (the folder filter and the
// dynamic folders); until it is built there the
// property's type picks the dialog.
struct SystemEditorRow
{
    const char *key;
    EditorMaker make;
};

const SystemEditorRow systemEditorRows[] = {
    {"project_dependencies",
     [](PropertyValue *value, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
         return std::make_unique<ProjectDependencyEditor>(value, parent, nullptr, true);
     }},
    {"batch_build_configurations",
     [](PropertyValue *value, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
         return std::make_unique<BatchBuildConfigurationsEditor>(value, parent);
     }},
    // Built without a value: the protocol hands it over in setPropertyValue.
    {"inherited_configurations",
     [](PropertyValue *, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
         return std::make_unique<InheritedConfigurationEditor>(nullptr, parent);
     }},
    {"filter", nullptr},
    {"path", nullptr},
    {"recurse", nullptr},
    {"exclude", nullptr},
    // The link-order dialog has no parent.
    {"inputs_order",
     [](PropertyValue *value, QWidget *) -> std::unique_ptr<PropertyEditor> {
         return std::make_unique<LinkOrderPropertyEditor>(value, nullptr);
     }},
};

// The maker of the window's own editor for the definition, or null.
EditorMaker standardEditorFor(const PropertyClass *definition, ProjectSystem *system)
{
    if (!definition)
        return nullptr;
    if (isFloatingPointFormat(definition)) {
        // Built without a value: it reads the format in setPropertyValue.
        return [](PropertyValue *, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
            return std::make_unique<FloatingPointFormatEditor>(nullptr, parent);
        };
    }
    if (!system)
        return nullptr;
    for (const SystemEditorRow &row : systemEditorRows) {
        if (isSystemProperty(system, definition, row.key))
            return row.make;
    }
    return nullptr;
}

template<typename Editor>
std::unique_ptr<PropertyEditor> laidOut(PropertyValue *value, QWidget *parent, bool showMacros, bool addStretch)
{
    auto editor = std::make_unique<Editor>(value, parent);
    editor->createLayout(showMacros, addStretch);
    return editor;
}

std::unique_ptr<PropertyEditor> editorForType(PropertyValue *value, QWidget *parent)
{
    const PropertyClass *definition = value->propertyClass();
    switch (definition->type()) {
    case PropertyClass::Boolean:
    case PropertyClass::Enumeration:
        if (definition->choiceDisplayTexts().isEmpty())
            return laidOut<EnumerationEditor>(value, parent, false, true);
        return std::make_unique<ExtendedEnumerationEditor>(value, parent);
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        return laidOut<IntegerEditor>(value, parent, false, true);
    case PropertyClass::IntegerHex:
    case PropertyClass::String:
    case PropertyClass::CommandLine:
        return std::make_unique<StringEditor>(value, parent);
    case PropertyClass::FileName:
    case PropertyClass::ProjFileName:
    case PropertyClass::DirPath:
    case writtenFileType:
        return std::make_unique<FileSystemLocationEditor>(value, parent);
    case PropertyClass::StringList:
        return std::make_unique<StringListPropertyEditor>(value, parent);
    case PropertyClass::JavaScript:
        return std::make_unique<JavaScriptPropertyEditor>(value, parent);
    case PropertyClass::COMPort:
        return laidOut<COMPortEditor>(value, parent, false, true);
    default:
        return nullptr;
    }
}

// The colour's text as the property stores it: "#rrggbb", or "#aarrggbb"
// when it is not opaque.
QString colorText(const QColor &color)
{
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

void runColorDialog(PropertyValue *value, QWidget *parent, QString *text, bool *accepted)
{
    QColorDialog dialog(QColor(value->colorText()), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(value->propertyClass()->shortDescription());
    const bool chosen = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    if (chosen)
        *text = colorText(dialog.selectedColor());
    *accepted = chosen;
}

void runFontDialog(PropertyValue *value, QWidget *parent, QString *text, bool *accepted)
{
    QFont initial;
    initial.fromString(PropertyEditor::textOrDefault(value));
    bool chosen = false;
    const QFont font = FontDialog::chooseFont(&chosen, initial,
                                              value->propertyClass()->type() == PropertyClass::FixedPitchFont, parent);
    if (chosen)
        *text = font.toString();
    *accepted = chosen;
}

} // namespace propertyeditorfactory

bool hasStandardPropertyEditor(const PropertyClass *definition, ProjectSystem *system)
{
    return propertyeditorfactory::standardEditorFor(definition, system) != nullptr;
}

std::unique_ptr<PropertyEditor> createStandardPropertyEditor(PropertyValue *value, QWidget *parent,
                                                             ProjectSystem *system)
{
    const auto make = propertyeditorfactory::standardEditorFor(value ? value->propertyClass() : nullptr, system);
    return make ? make(value, parent) : nullptr;
}

void editPropertyValue(PropertyValue *value, QString *text, bool *accepted)
{
    QString edited;
    bool chosen = false;
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    QWidget *parent = guiHost()->mainWindow();
    std::unique_ptr<PropertyEditor> editor =
        definition ? propertyEditorHost()->createPropertyEditor(value, parent) : nullptr;
    if (definition && !editor) {
        switch (definition->type()) {
        case PropertyClass::Color:
            propertyeditorfactory::runColorDialog(value, parent, &edited, &chosen);
            break;
        case PropertyClass::Font:
        case PropertyClass::FixedPitchFont:
            propertyeditorfactory::runFontDialog(value, parent, &edited, &chosen);
            break;
        default:
            editor = propertyeditorfactory::editorForType(value, parent);
            break;
        }
    }
    if (editor) {
        editor->setPropertyValue(value);
        const QPointer<PropertyEditor> guard(editor.get());
        chosen = editor->exec() == QDialog::Accepted;
        // Its parent may have taken the dialog along while it ran.
        if (!guard) {
            (void)editor.release();
            chosen = false;
        } else {
            edited = editor->value();
        }
    }
    if (text)
        *text = edited;
    if (accepted)
        *accepted = chosen;
}
