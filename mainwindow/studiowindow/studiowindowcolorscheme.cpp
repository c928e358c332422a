// The main window keeps the colour scheme in effect in step with the user's
// setting and tells the painting windows when it changes.

#include "mainwindow/studiowindow/studiowindow.h"

#include "editor/companions/colorschemes.h"
#include "editor/companions/editorcolorschemeoptions.h"
#include "mainwindow/studiowindow/studioguihost.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"

void StudioWindow::setUpColorScheme()
{
    ColorSchemes::setUp();
    updateColorScheme();
    if (environmentSettings) {
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, [this](const QString &key) {
            // The window's own write of a completed list comes back here
            // once; decoding it again finds nothing missing.
            if (key == QLatin1String("Text Editor/Color Scheme V4"))
                updateColorScheme();
        });
    }
}

void StudioWindow::updateColorScheme()
{
    ColorSchemes::instance().updateFromSetting();
    Q_EMIT guiHost()->colorSchemeUpdated();
}

QWidget *StudioGuiHost::createColorSchemesPage(QWidget *parent)
{
    return new EditorColorSchemeOptions(parent);
}
