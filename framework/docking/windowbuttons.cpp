#include "framework/docking/windowbuttons.h"

#include "icons/images.h"
#include "framework/docking/dockdrag.h"
#include "framework/documents/edit.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/kernel/qt4compat.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>

WindowGroupButton::WindowGroupButton(QWidget *page, QWidget *parent, const char *name)
    : StudioToolButton(parent, name), m_page(page)
{
    setAutoRaise(true);
}

WindowGroupButton::~WindowGroupButton()
{
    DockDrag::forget(this);
}

void WindowGroupButton::activatePage()
{
    if (WindowGroup *group = WindowGroup::groupOf(m_page))
        group->setPageState(m_page, PageActiveWithFocus);
}

bool WindowGroupButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return false;
    case QEvent::MouseButtonPress:
        activatePage();
        return false;
    default:
        return StudioToolButton::event(event);
    }
}

void WindowGroupButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        activatePage();
    StudioToolButton::mousePressEvent(event);
}

WindowButton::WindowButton(Edit *edit, QWidget *window, QWidget *parent, const char *name)
    : QToolButton(parent), m_target(window)
{
    QTx::setObjectName(this, name);
    setAutoRaise(true);
    setIcon(QIcon(*grayDotPixmap()));
    const QString title = window ? window->windowTitle() : QString();
    setText(title);
    setToolTip(title);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (edit)
        setToolTip(edit->path().toString());
}

QSize WindowButton::sizeHint() const
{
    return QToolButton::sizeHint();
}

WindowAction::WindowAction(QObject *parent, QWidget *window, const char *name)
    : QAction(parent), m_target(window)
{
    QTx::setObjectName(this, name);
}

void WindowAction::show()
{
    if (m_target)
        guiHost()->showWindow(m_target, false);
}

void WindowAction::focus()
{
    if (m_target)
        guiHost()->focusWindow(m_target);
}

void WindowAction::hide()
{
    if (m_target)
        guiHost()->hideWindow(m_target);
}

void WindowAction::toggle()
{
    if (m_target)
        guiHost()->toggleWindow(m_target);
}

void WindowAction::toggle(bool on)
{
    if (on)
        show();
    else
        hide();
}

FileAction::FileAction(QObject *parent, const QFileInfo &file, const char *name)
    : QAction(parent), m_file(file)
{
    QTx::setObjectName(this, name);
}

void FileAction::openWithTextEditor()
{
    guiHost()->openTextFile(m_file.absoluteFilePath(), Edit::Writable, QString(), QPixmap(), nullptr);
}

void FileAction::open()
{
    guiHost()->openFile(m_file.absoluteFilePath());
}
