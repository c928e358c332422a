#include "properties/propertyeditorfactory.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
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

enum class StandardEditor { None, FloatingPointFormat, ProjectDependencies, BatchBuildConfigurations, LinkOrder };

StandardEditor standardEditorFor(const PropertyClass *definition, ProjectSystem *system)
{
    if (!definition)
        return StandardEditor::None;
    if (isFloatingPointFormat(definition))
        return StandardEditor::FloatingPointFormat;
    if (!system)
        return StandardEditor::None;
    if (isSystemProperty(system, definition, "project_dependencies"))
        return StandardEditor::ProjectDependencies;
    if (isSystemProperty(system, definition, "batch_build_configurations"))
        return StandardEditor::BatchBuildConfigurations;
    if (isSystemProperty(system, definition, "inputs_order"))
        return StandardEditor::LinkOrder;
    return StandardEditor::None;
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
    return propertyeditorfactory::standardEditorFor(definition, system) != propertyeditorfactory::StandardEditor::None;
}

std::unique_ptr<PropertyEditor> createStandardPropertyEditor(PropertyValue *value, QWidget *parent,
                                                             ProjectSystem *system)
{
    using propertyeditorfactory::StandardEditor;
    switch (propertyeditorfactory::standardEditorFor(value ? value->propertyClass() : nullptr, system)) {
    case StandardEditor::FloatingPointFormat:
        return std::make_unique<FloatingPointFormatEditor>(nullptr, parent);
    case StandardEditor::ProjectDependencies:
        return std::make_unique<ProjectDependencyEditor>(value, parent, nullptr, true);
    case StandardEditor::BatchBuildConfigurations:
        return std::make_unique<BatchBuildConfigurationsEditor>(value, parent);
    case StandardEditor::LinkOrder:
        // The link-order dialog has no parent.
        return std::make_unique<LinkOrderPropertyEditor>(value, nullptr);
    case StandardEditor::None:
        break;
    }
    return nullptr;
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
