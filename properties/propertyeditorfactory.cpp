/*
 * Chooses the dialog that edits a property value, runs it and hands back the text.
 * editPropertyValue asks the host for an editor and otherwise lets editPropertyValueByType choose
 * by the property's type, while createStandardPropertyEditor looks the definition up in a table of
 * special editors. Editors from the host or by type all go through runPropertyEditorDialog,
 * whereas colours and fonts use dialogs that are not PropertyEditors and produce their text
 * directly. The result goes out through two pointers, either of which may be null in the public
 * functions.
 */
#include "properties/propertyeditorfactory.h"

#include "project/projectsystem.h"
#include "project/propertyeditorchoice.h"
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

// Compares definition pointers, so any value that shares the setting's definition matches,
// whichever object holds it. Without environment settings the answer is false.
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
    // Compares names, not pointers: a definition from elsewhere with the same name counts too, as
    // long as the system itself knows the key.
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

// Lambdas without captures convert to the plain function pointer EditorMaker. Each must spell out
// its return type, because a lambda returning a pointer to the concrete editor would not convert.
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
    // Checked before the project system, so the format editor is available when no system is
    // passed.
    if (isFloatingPointFormat(definition)) {
        // Built without a value: it reads the format in setPropertyValue.
        return [](PropertyValue *, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
            return std::make_unique<FloatingPointFormatEditor>(nullptr, parent);
        };
    }
    if (!system)
        return nullptr;
    for (const SystemEditorRow &row : systemEditorRows) {
        // The first match ends the search even if its maker is null, so a property matched by
        // "filter" gets the same answer as one that is not in the table.
        if (isSystemProperty(system, definition, row.key))
            return row.make;
    }
    return nullptr;
}

// The editor of a kind for the value, laid out as the choice says; null for
// the kinds that open a dialog of their own or nothing.
std::unique_ptr<PropertyEditor> makeEditor(const PropertyEditorChoice &choice, PropertyValue *value,
                                           QWidget *parent)
{
    using K = PropertyEditorKind;
    // The kinds that break out of the switch have set the editor; the others return inside it, so
    // the pointer is not null when the layout is built.
    std::unique_ptr<PropertyEditor> editor;
    switch (choice.kind) {
    case K::Enumeration: editor = std::make_unique<EnumerationEditor>(value, parent); break;
    case K::ExtendedEnumeration: editor = std::make_unique<ExtendedEnumerationEditor>(value, parent); break;
    case K::Integer: editor = std::make_unique<IntegerEditor>(value, parent); break;
    case K::String: editor = std::make_unique<StringEditor>(value, parent); break;
    case K::FileSystemLocation: editor = std::make_unique<FileSystemLocationEditor>(value, parent); break;
    case K::StringList: editor = std::make_unique<StringListPropertyEditor>(value, parent); break;
    case K::JavaScript: editor = std::make_unique<JavaScriptPropertyEditor>(value, parent); break;
    case K::COMPort: editor = std::make_unique<COMPortEditor>(value, parent); break;
    case K::None:
    case K::ColorDialog:
    case K::FontDialog:
        return nullptr;
    }
    // The object is complete by now, so the virtual createEditingWidget called from createLayout
    // reaches the override of the concrete class. In a base constructor it would not.
    if (choice.standardLayout)
        editor->createLayout(choice.showMacros, choice.addStretch);
    return editor;
}

// The colour's text as the property stores it: "#rrggbb", or "#aarrggbb"
// when it is not opaque.
QString colorText(const QColor &color)
{
    // Opaque red gives "#ff0000"; the same red with an alpha of 128 gives "#80ff0000".
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

// Unlike the public functions this one writes through accepted without a test, so it needs real
// pointers and a value with a definition. On cancel the text is left as the caller set it.
void runColorDialog(PropertyValue *value, QWidget *parent, QString *text, bool *accepted)
{
    QColorDialog dialog(QColor(value->colorText()), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(value->propertyClass()->shortDescription());
    // An invalid colour counts as a cancel, so that its name is not handed back as a value.
    const bool chosen = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    if (chosen)
        *text = colorText(dialog.selectedColor());
    *accepted = chosen;
}

void runFontDialog(PropertyValue *value, bool fixedPitchOnly, QWidget *parent, QString *text, bool *accepted)
{
    QFont initial;
    // Starts from the definition's default while the value is empty.
    initial.fromString(PropertyEditor::textOrDefault(value));
    bool chosen = false;
    const QFont font = FontDialog::chooseFont(&chosen, initial, fixedPitchOnly, parent);
    if (chosen)
        *text = font.toString();
    *accepted = chosen;
}

} // namespace propertyeditorfactory

bool hasStandardPropertyEditor(const PropertyClass *definition, ProjectSystem *system)
{
    // Uses the same lookup as createStandardPropertyEditor, so both agree for the same definition
    // and system. A listed key without a maker gives false.
    return propertyeditorfactory::standardEditorFor(definition, system) != nullptr;
}

std::unique_ptr<PropertyEditor> createStandardPropertyEditor(PropertyValue *value, QWidget *parent,
                                                             ProjectSystem *system)
{
    // A null value leads to a null definition, then to a null maker and a null editor.
    const auto make = propertyeditorfactory::standardEditorFor(value ? value->propertyClass() : nullptr, system);
    return make ? make(value, parent) : nullptr;
}

// Takes over the editor, which must not be null, and destroys it on return unless its parent has
// already done so.
void runPropertyEditorDialog(std::unique_ptr<PropertyEditor> editor, PropertyValue *value, QString *text,
                             bool *accepted)
{
    // Comes after construction because some editors are built with a null value and get the real
    // one here.
    editor->setPropertyValue(value);
    // exec runs an event loop in which the parent can delete the dialog. The guard then turns
    // null, and the unique pointer has to let go of the object, or it would be deleted twice.
    const QPointer<PropertyEditor> guard(editor.get());
    bool chosen = editor->exec() == QDialog::Accepted;
    QString edited;
    // Its parent may have taken the dialog along while it ran.
    if (!guard) {
        (void)editor.release();
        // The edited text went with the dialog, so the result counts as cancelled whatever exec
        // returned, and the text stays empty.
        chosen = false;
    } else {
        // Read after a cancel as well, so callers must look at accepted before they store the
        // text.
        edited = editor->value();
    }
    if (text)
        *text = edited;
    if (accepted)
        *accepted = chosen;
}

void editPropertyValueByType(PropertyValue *value, QWidget *parent, QString *text, bool *accepted)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    // Besides the type, it matters whether the definition offers display texts for its choices.
    const PropertyEditorChoice choice =
        definition ? propertyEditorChoice(definition->type(), !definition->choiceDisplayTexts().isEmpty())
                   : PropertyEditorChoice();
    QString edited;
    bool chosen = false;
    switch (choice.kind) {
    case PropertyEditorKind::ColorDialog:
        propertyeditorfactory::runColorDialog(value, parent, &edited, &chosen);
        break;
    case PropertyEditorKind::FontDialog:
        propertyeditorfactory::runFontDialog(value, choice.fixedPitchOnly, parent, &edited, &chosen);
        break;
    default:
        if (std::unique_ptr<PropertyEditor> editor = propertyeditorfactory::makeEditor(choice, value, parent)) {
            // This call has already written both results; going on to the end would overwrite them
            // with an empty text and false.
            runPropertyEditorDialog(std::move(editor), value, text, accepted);
            return;
        }
        break;
    }
    if (text)
        *text = edited;
    if (accepted)
        *accepted = chosen;
}

// Asks the host for createPropertyEditor and not for its editPropertyValue: the base version of
// that forwards to this function, and the two would call each other without end.
void editPropertyValue(PropertyValue *value, QString *text, bool *accepted)
{
    QWidget *parent = guiHost()->mainWindow();
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    // The host is asked only about values with a definition; the rest go straight to the choice by
    // type.
    if (std::unique_ptr<PropertyEditor> editor =
            definition ? propertyEditorHost()->createPropertyEditor(value, parent) : nullptr) {
        runPropertyEditorDialog(std::move(editor), value, text, accepted);
        return;
    }
    editPropertyValueByType(value, parent, text, accepted);
}
