#pragma once

#include <QObject>
#include <QString>

class QIcon;
class QToolButton;
class QWidget;
class StudioWindow;

// Small interactive services of the window: recording and replaying
// keystrokes in a code editor (the start keys stop a recording while it
// runs), the perspective buttons and what switching from them starts or
// stops in the debugger, the Windows window, and the studio search, which
// asks every object below the window that can search for its matches and
// shows them in a "Search" list.
//
// A child of the window (object name "StudioRecording"), found with of();
// its slots are reached by name like the window's own.
class StudioRecording : public QObject
{
    Q_OBJECT
public:
    explicit StudioRecording(StudioWindow *window);

    static StudioRecording *of(const QObject *window);

    // A checkable, auto-raised button of at least 64 x 56 pixels with the
    // icon above the name; its click switches to the perspective. It
    // replaces an earlier button of that name in the window's table.
    QToolButton *createPerspectiveButton(QWidget *parent, const QIcon &icon, const QString &name);
    // Switches to the perspective a button names and then shows the
    // dashboard ("Welcome"), starts or steps the debugger ("Debug" entered
    // from another perspective) or stops it ("Standard").
    void perspectiveButtonClicked(const QString &name);

public Q_SLOTS:
    void startRecording();
    void pauseRecording(bool paused);
    void stopRecording();
    void cancelRecording();
    void playRecording();
    void setPerspective();
    void focusWindowsWindow();
    void searchStudio();

private:
    void endRecording();

    StudioWindow *m_window;
};
