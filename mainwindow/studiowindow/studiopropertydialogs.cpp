/*
 * Wraps three modal dialogs in runner objects that report a dialog result code, and registers a
 * factory for each by name. The dialogs take their parent, and where needed the project system and
 * macro table, from the GUI host at the time of the run.
 */
#include "mainwindow/studiowindow/studiopropertydialogs.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "properties/configurationeditor.h"
#include "properties/macrodialog.h"
#include "properties/propertyeditorfactory.h"
#include "support/gui/guihost.h"

#include <QDialog>

int StudioPropertyEditorRunner::run()
{
    // Starts as false, so an editor that returns without setting it counts as Rejected. setValue()
    // must come before run(), and text() gives the edited text afterwards.
    bool accepted = false;
    editPropertyValue(m_value, &m_text, &accepted);
    return accepted ? QDialog::Accepted : QDialog::Rejected;
}

int StudioMacroDialogRunner::run(ProjectElement *element, const QString &configuration)
{
    GuiHost *host = guiHost();
    MacroDialog dialog(host->mainWindow(), host->projectSystem(), element, configuration, host->macroTable());
    return dialog.exec();
}

int StudioConfigurationEditorRunner::run(ProjectElement *solution)
{
    ConfigurationEditor editor(nullptr, guiHost()->mainWindow());
    editor.setSolution(solution);
    return editor.exec();
}

void registerStudioPropertyDialogs()
{
    // Each factory call makes a new runner owned by the parent it is given.
    LaterObjects &registry = LaterObjects::instance();
    registry.registerFactory(QStringLiteral("PropertyEditor"),
                             [](QObject *parent) -> QObject * { return new StudioPropertyEditorRunner(parent); });
    registry.registerFactory(QStringLiteral("MacroDialog"),
                             [](QObject *parent) -> QObject * { return new StudioMacroDialogRunner(parent); });
    registry.registerFactory(QStringLiteral("ConfigurationEditor"),
                             [](QObject *parent) -> QObject * { return new StudioConfigurationEditorRunner(parent); });
}
