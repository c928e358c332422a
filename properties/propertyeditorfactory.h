#pragma once

#include <QString>

#include <memory>

class PropertyClass;
class PropertyEditor;
class PropertyValue;
class ProjectSystem;
class QWidget;

// What the main window edits with dialogs of its own, picked by property:
// the debugger's floating-point display format (by its definition, so a
// copy of the setting counts too) and, with a project system, the project
// dependencies, the batch-build configurations, the inherited
// configurations and the link order. Null for every other property (and
// for those whose editors are not built here: filters and dynamic folders
// get theirs elsewhere). The dialog is constructed for the value but not yet run.
bool hasStandardPropertyEditor(const PropertyClass *definition, ProjectSystem *system);
std::unique_ptr<PropertyEditor> createStandardPropertyEditor(PropertyValue *value, QWidget *parent,
                                                             ProjectSystem *system);

// The editor dialog for a value: the host's own editor when it has one,
// else the one the property's type calls for. Runs it modally and hands
// back the edited text and whether OK was chosen; never stores. Colours
// and fonts go through the colour and font dialogs; lists of directories
// and custom properties have no dialog (not accepted, empty text).
void editPropertyValue(PropertyValue *value, QString *text, bool *accepted);
// Its two steps, for callers that ask their own host first: the editor made
// for the value run modally (the edited text even when cancelled), and the
// dialog the property's type calls for (propertyEditorChoice's table).
void runPropertyEditorDialog(std::unique_ptr<PropertyEditor> editor, PropertyValue *value, QString *text,
                             bool *accepted);
void editPropertyValueByType(PropertyValue *value, QWidget *parent, QString *text, bool *accepted);
