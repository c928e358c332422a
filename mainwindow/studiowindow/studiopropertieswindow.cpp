/*
 * Creates the Properties window hidden, registers it under a name for later lookup, and hands it
 * out through a guarded pointer.
 */
#include "mainwindow/studiowindow/studiopropertieswindow.h"

#include "icons/images.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "properties/propertieswindow.h"

#include <QIcon>

StudioPropertiesWindow::StudioPropertiesWindow(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioPropertiesWindow"));
    m_propertiesWindow = new PropertiesWindow(QStringLiteral("&Properties"), QIcon(*propertiesPixmap()),
                                              "PropertiesWindow", window, "PropertiesWindow");
    // Shown once the layout docks it.
    m_propertiesWindow->hide();
    LaterObjects::instance().registerObject(QStringLiteral("PropertiesWindow"), m_propertiesWindow);
}

StudioPropertiesWindow::~StudioPropertiesWindow() = default;

PropertiesWindow *StudioPropertiesWindow::propertiesWindow() const
{
    // Null once the Properties window has been destroyed, because the QPointer clears itself then;
    // callers must check before they use it.
    return m_propertiesWindow.data();
}
