#include "support/gui/guihost.h"

#include <QWidget>

namespace {

GuiHost *installedGuiHost = nullptr;

GuiHost *standInGuiHost()
{
    // Made on first use and never freed: signals connected to it stay valid
    // until the process ends, and no QObject outlives the application object
    // in a static destructor.
    static GuiHost *const standIn = new WindowOnlyGuiHost;
    return standIn;
}

} // namespace

GuiHost::GuiHost(QObject *parent)
    : QObject(parent)
{
}

WindowOnlyGuiHost::WindowOnlyGuiHost(QWidget *window, QObject *parent)
    : GuiHost(parent), m_window(window)
{
}

void GuiHost::addSessionObject(const QString &name, SessionObject *object)
{
    m_sessionObjects.insert(name, object);
}

void GuiHost::removeSessionObject(SessionObject *object)
{
    for (auto entry = m_sessionObjects.begin(); entry != m_sessionObjects.end(); ++entry) {
        if (entry.value() == object) {
            // erase() invalidates the iterator, so the loop must end here; the same object under a
            // second name stays registered.
            m_sessionObjects.erase(entry);
            return;
        }
    }
}

QWidget *GuiHost::findEditor(const QString &path) const
{
    for (const OpenEditor &editor : openEditors()) {
        if (editor.path == path)
            return editor.widget;
    }
    return nullptr;
}

void GuiHost::showStatusText(const QString &)
{
}

QColor GuiHost::schemeColor(const QString &) const
{
    return QColor();
}

void GuiHost::showWindow(QWidget *window, bool focus)
{
    if (!window)
        return;
    window->show();
    if (focus) {
        window->raise();
        window->setFocus(Qt::OtherFocusReason);
    }
}

void GuiHost::hideWindow(QWidget *window)
{
    if (window)
        window->hide();
}

void GuiHost::toggleWindow(QWidget *window)
{
    // isHidden() tells the widget's own state: one shown inside a hidden parent counts as not
    // hidden, so it gets hidden.
    if (window)
        window->setVisible(window->isHidden());
}

void GuiHost::focusWindow(QWidget *window)
{
    showWindow(window, true);
}

QWidget *GuiHost::openTextFile(const QString &, int, const QString &, const QPixmap &, QWidget *)
{
    return nullptr;
}

void GuiHost::openFileIn(const QString &path, QWidget *group)
{
    openTextFile(path, 0, QString(), QPixmap(), group);
}

QList<QWidget *> GuiHost::documentOrder() const
{
    QList<QWidget *> order;
    const QList<OpenEditor> open = openEditors();
    for (const OpenEditor &editor : open) {
        if (editor.widget)
            order.append(editor.widget);
    }
    return order;
}

GuiHost::~GuiHost()
{
    // A host that setGuiHost() has already replaced must not uninstall its successor when it dies.
    if (installedGuiHost == this)
        installedGuiHost = nullptr;
}

GuiHost *guiHost()
{
    return installedGuiHost ? installedGuiHost : standInGuiHost();
}

void setGuiHost(GuiHost *host)
{
    // Connections made to the previous host's signals stay with that object and do not move to the
    // new one.
    installedGuiHost = host;
}
