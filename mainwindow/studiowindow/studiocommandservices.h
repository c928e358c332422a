#pragma once

// What the file, project and configuration commands of the main window ask
// of dialogs and windows that later libraries make. Each library registers
// a factory with LaterObjects under the name given here and makes a QObject
// that also derives from the interface; the main window makes one per use
// (deleting it afterwards) or, for windows, finds the registered object.
// Without a registration the command does nothing.

#include "debugger/symbolic/symbolicdebuggeraddress.h"

#include <QString>

class ProjectElement;
class PropertyValue;
class QWidget;

// The editor dialog of one property value ("PropertyEditor"; the product
// layer's createPropertyEditor makes it).
class StudioPropertyEditor
{
public:
    virtual ~StudioPropertyEditor() = default;
    virtual void setValue(PropertyValue *value) = 0;
    // Runs modally; QDialog's result code.
    virtual int run() = 0;
    // The edited text after an accepted run.
    virtual QString text() const = 0;
};

// The new-project dialog ("NewProjectDialog"). Modes: 0 a new solution, 1 a
// project added to the solution, 2 a new project (with its solution).
class StudioNewProjectDialog
{
public:
    virtual ~StudioNewProjectDialog() = default;
    virtual void setUp(ProjectElement *solution, int mode) = 0;
    // Reads the project templates again.
    virtual void refresh() = 0;
    virtual int run() = 0;
};

// The build-configuration editor of a solution ("ConfigurationEditor").
class StudioConfigurationEditor
{
public:
    virtual ~StudioConfigurationEditor() = default;
    virtual int run(ProjectElement *solution) = 0;
};

// The macro dialog of an element in a configuration ("MacroDialog").
class StudioMacroDialog
{
public:
    virtual ~StudioMacroDialog() = default;
    virtual int run(ProjectElement *element, const QString &configuration) = 0;
};

// A disassembly editor of an output file (an editor opened in kind 2).
class StudioFileDisassemblyView
{
public:
    virtual ~StudioFileDisassemblyView() = default;
    virtual void moveToAddress(SymbolicDebuggerAddress address) = 0;
    // Builds the view again when its file changed (after a build).
    virtual void rebuildIfChanged() {}
};
