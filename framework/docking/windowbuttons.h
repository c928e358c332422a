#pragma once

// The small classes that tie a window or a file to the docking areas and to
// the main window: the header button of a page, the button of an editor in
// the all-files panel, a command bound to one window, and a command bound to
// one file. None of them owns its window or file.

#include "widgets/menus/studiotoolbutton.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QToolButton>

class Edit;

// The header button of a page. It never toggles by a click: a press raises
// its page with the focus in the page's docking area and is then left
// unhandled, like releases, double clicks and moves, so that the docking
// area sees it and may start a drag. Its checked state follows the raised
// page.
class WindowGroupButton : public StudioToolButton
{
    Q_OBJECT

public:
    WindowGroupButton(QWidget *page, QWidget *parent, const char *name = nullptr);
    ~WindowGroupButton() override;

    // Null once the page is gone.
    QWidget *page() const { return m_page; }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void activatePage();

    QPointer<QWidget> m_page;
};

// An editor's entry in the all-files panel: a grey dot, the window title,
// the file path as tool tip.
class WindowButton : public QToolButton
{
    Q_OBJECT

public:
    WindowButton(Edit *edit, QWidget *window, QWidget *parent, const char *name = nullptr);

    QWidget *target() const { return m_target; }
    QSize sizeHint() const override;

private:
    QPointer<QWidget> m_target;
};

// A command that shows, hides, toggles or focuses one window through the
// main window. The main window's commands may outlive the window: once it is
// gone the slots do nothing.
class WindowAction : public QAction
{
    Q_OBJECT

public:
    WindowAction(QObject *parent, QWidget *window, const char *name = nullptr);

    QWidget *target() const { return m_target; }

public Q_SLOTS:
    void show();
    void focus();
    void hide();
    void toggle();
    // Shows the window when `on`, else hides it (also when already hidden:
    // the main window decides what that means).
    void toggle(bool on);

private:
    QPointer<QWidget> m_target;
};

// A command that opens one file: with its default action, or as text.
class FileAction : public QAction
{
    Q_OBJECT

public:
    FileAction(QObject *parent, const QFileInfo &file, const char *name = nullptr);

    const QFileInfo &file() const { return m_file; }

public Q_SLOTS:
    void openWithTextEditor();
    void open();

private:
    QFileInfo m_file;
};
