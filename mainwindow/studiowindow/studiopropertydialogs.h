#pragma once

#include "mainwindow/studiowindow/studiocommandservices.h"

#include <QObject>
#include <QString>

// The property editor and the macros dialog as the window's commands ask
// for them ("PropertyEditor", "MacroDialog"): each runs the properties
// library's dialog with the main window as parent.
class StudioPropertyEditorRunner : public QObject, public StudioPropertyEditor
{
    Q_OBJECT

public:
    explicit StudioPropertyEditorRunner(QObject *parent) : QObject(parent) {}

    void setValue(PropertyValue *value) override { m_value = value; }
    // Runs the editor the factory picks; Accepted when OK was chosen.
    int run() override;
    QString text() const override { return m_text; }

private:
    PropertyValue *m_value = nullptr;
    QString m_text;
};

class StudioMacroDialogRunner : public QObject, public StudioMacroDialog
{
    Q_OBJECT

public:
    explicit StudioMacroDialogRunner(QObject *parent) : QObject(parent) {}

    int run(ProjectElement *element, const QString &configuration) override;
};

// The Build Configurations dialog of a solution, with the main window as
// parent.
class StudioConfigurationEditorRunner : public QObject, public StudioConfigurationEditor
{
    Q_OBJECT

public:
    explicit StudioConfigurationEditorRunner(QObject *parent) : QObject(parent) {}

    int run(ProjectElement *solution) override;
};

// Registers the three with the window's registry of later objects.
void registerStudioPropertyDialogs();
