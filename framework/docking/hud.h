#pragma once

// A floating frame with three docking areas side by side (left, middle,
// right), made when a page is dropped outside every docking area. It keeps
// its geometry ("Environment/HUD {uuid}/Geometry") and, per perspective,
// whether it is shown ("Environment/HUD {uuid}/Perspectives/<perspective>")
// in the environment settings; "Environment/HUD List" lists every frame.
// A frame none of whose areas any perspective uses is removed by
// removeUnusedHUDs().
//
// Its areas are children of the frame; the frame refers to them guarded,
// since a drag or a queued update may outlive an area. The frame is a tool
// window of the main window, so the window's keys work in it as in the main
// window; the keys nothing takes go on to the main window as key presses.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <map>
#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class PropertyValue;
class StudioSplitter;
class WindowGroup;

class HUD : public QFrame
{
    Q_OBJECT

public:
    HUD(QWidget *parent, const QUuid &id);
    ~HUD() override;

    virtual QString typeName() const { return QStringLiteral("HUD"); }

    // The area new pages go to; null once it is gone.
    WindowGroup *middleGroup() const { return m_middle; }
    WindowGroup *leftGroup() const { return m_left; }
    WindowGroup *rightGroup() const { return m_right; }
    StudioSplitter *splitter() const { return m_splitter; }
    QUuid id() const { return m_id; }
    // "HUD " and the identifier in braces: the object name and the stem of
    // the frame's settings.
    QString name() const { return m_name; }
    bool isClosing() const { return m_closing; }

    // Shows the frame when the perspective's visibility setting is true,
    // else hides it (a perspective never seen hides it).
    void setPerspective(const QString &perspective);
    // The visibility setting of a perspective, made on first use.
    PropertyValue *perspectiveVisibility(const QString &perspective);
    // Whether any of the areas holds an open editor or is the recorded
    // site of a dock window for the perspective.
    bool usesPerspective(const QString &perspective) const;

    // Every frame alive, in creation order.
    static const QList<HUD *> &huds();
    // Writes the identifiers of huds() to "Environment/HUD List".
    static void storeHUDList();
    // Hides and deletes (through the event loop) every frame that no
    // perspective of the main window uses.
    static void removeUnusedHUDs();
    // The frames of a window that is going end with it as at the end of
    // the program: from now on they record nothing, and their destruction
    // keeps the list of frames and their settings for the next start
    // (nothing that reacts to a setting may reach a window half destroyed).
    static void endWithWindow(QWidget *window);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Setting
    {
        // The value refers to its definition: declared after it, it dies
        // first.
        std::unique_ptr<PropertyClass> definition;
        std::unique_ptr<EnvironmentPropertyValue> value;
    };

    void storeGeometry();
    void recordVisibility(bool shown);
    static bool groupInUse(const WindowGroup *group, const QString &perspective);

    Setting m_geometry;
    StudioSplitter *m_splitter = nullptr;
    std::map<QString, Setting> m_perspectiveVisibility;
    QPointer<WindowGroup> m_middle;
    QPointer<WindowGroup> m_left;
    QPointer<WindowGroup> m_right;
    QString m_name;
    QUuid m_id;
    bool m_closing = false;
    bool m_endsWithWindow = false;
};

// A new frame for the main window: parent guiHost()->mainWindow(), a fresh
// random identifier, hidden.
HUD *newHUDFrame();
