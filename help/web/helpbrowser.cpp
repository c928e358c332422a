/*
 * Wraps a HelpView in a dock window, has the GUI builder fill the tool bar and passes the title of
 * the view's header on as the window's page caption.
 */
#include "help/web/helpbrowser.h"

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "help/help/helpheader.h"
#include "help/web/helpview.h"
#include "icons/iconregistry.h"

#include <QBoxLayout>

namespace {

QIcon namedIcon(const QString &name)
{
    QIcon *icon = iconForName(name);
    return icon ? *icon : QIcon();
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioDockWindow(tr("Browser"), namedIcon(QStringLiteral("Browser")), "HelpBrowser", parent, name ? name : "HelpBrowser", flags),
      m_view(new HelpView(this, "HelpView"))
{
    setWindowIconText(QStringLiteral("Browser"));
    // Without a builder the strip is not filled, but the rest of the window is set up all the
    // same.
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(toolBar(), QStringLiteral("BrowserStrip"));
    boxLayout()->addWidget(m_view, 100);
    // Focus passes from the window to the view, whose own proxy is its page.
    setFocusProxy(m_view);
    // Beside the editors, the area's header names the page shown.
    connect(m_view->header(), &HelpHeader::titleChanged, this, &StudioDockWindow::setPageCaption);
}

QString HelpBrowser::dockSite(const QString &) const
{
    return QStringLiteral("DockEditLeft");
}
