/*
 * Hosts the preview pane in a dock window, handing editors down to it and link clicks up from it.
 */
#include "editor/companions/windows/htmlpreviewwindow.h"

#include "editor/companions/windows/htmlpreviewpane.h"

#include "editor/core/codeedit.h"
#include "support/gui/guihost.h"

#include <QBoxLayout>

HTMLPreviewWindow::HTMLPreviewWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent)
    : StudioDockWindow(title, icon, name, parent, name), m_pane(new HTMLPreviewPane(this, "HTMLPreviewPane"))
{
    boxLayout()->addWidget(m_pane, 100);
    connect(m_pane, &HTMLPreviewPane::linkClicked, this, &HTMLPreviewWindow::linkClicked);
}

QString HTMLPreviewWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

void HTMLPreviewWindow::setEditor(CodeEdit *editor)
{
    m_pane->setEditor(editor);
}

void HTMLPreviewWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    // Qt makes the children visible before it sends this event, so the pane's isVisible() check
    // passes. An active editor that is no CodeEdit casts to null and makes the pane drop its
    // editor.
    if (GuiHost *host = guiHost())
        m_pane->setEditor(qobject_cast<CodeEdit *>(host->activeEditor()));
}
