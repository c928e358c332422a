#pragma once

// The main window's one Properties window ("&Properties",
// "PropertiesWindow"): made here, hidden until the layout docks it, and
// registered among the later objects as "PropertiesWindow". The windows
// that feed it reach it through PropertiesWindow::instance(). A child
// object of the main window, gone with it.

#include <QObject>
#include <QPointer>

class PropertiesWindow;
class StudioWindow;

class StudioPropertiesWindow : public QObject
{
    Q_OBJECT

public:
    explicit StudioPropertiesWindow(StudioWindow *window);
    ~StudioPropertiesWindow() override;

    PropertiesWindow *propertiesWindow() const;

private:
    QPointer<PropertiesWindow> m_propertiesWindow;
};
