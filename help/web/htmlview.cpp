#include "help/web/htmlview.h"

#include "framework/guibuilder/actions.h"
#include "widgets/actions/studioaction.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace {

// Runs a browser command through its own activation, when it is enabled.
void runCommand(const QString &name)
{
    Actions *table = Actions::current();
    auto *command = table ? qobject_cast<StudioAction *>(table->findCommand(name)) : nullptr;
    if (command && command->isEnabled())
        command->activate();
}

bool isMouseButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick;
}

} // namespace

HTMLView::HTMLView(QWidget *parent) : StudioWebView(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { Q_EMIT contextMenuRequested(mapToGlobal(position)); });
}

void HTMLView::configurePage(StudioWebPage *page)
{
    page->setDelegateAllLinks(true);
    connect(page, &StudioWebPage::linkClicked, this, &HTMLView::urlLinkClicked);
    // Made pages start at the base zoom; each load keeps the text size.
    connect(page, &QWebEnginePage::loadStarted, this, &HTMLView::applyZoom);
    connect(page, &QWebEnginePage::loadFinished, this, &HTMLView::applyZoom);
}

void HTMLView::setTextZoom(double factor)
{
    m_textZoom = factor;
    applyZoom();
}

void HTMLView::applyZoom()
{
    // Asking the engine's view without a page of ours would make a plain one.
    if (hasPage())
        studioPage()->setZoomFactor(baseZoomFactor() * m_textZoom);
}

QString HTMLView::linkText(const QUrl &url)
{
    if (!url.isLocalFile())
        return url.toString();
    const QString path = url.toLocalFile();
    return url.hasFragment() ? path + QLatin1Char('#') + url.fragment() : path;
}

void HTMLView::urlLinkClicked(const QUrl &url)
{
    Q_EMIT linkClicked(linkText(url));
}

bool HTMLView::handleExtraButton(QEvent *event)
{
    if (!isMouseButtonEvent(event->type()))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Qt::MouseButton button = mouse->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        runCommand(button == Qt::BackButton ? QStringLiteral("Browser.Back") : QStringLiteral("Browser.Forward"));
    event->accept();
    return true;
}

bool HTMLView::event(QEvent *event)
{
    // The engine paints into a child of its own and takes the input there:
    // the back and forward buttons are caught on their way to it.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType()) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }
    return StudioWebView::event(event);
}

bool HTMLView::eventFilter(QObject *watched, QEvent *event)
{
    if (handleExtraButton(event))
        return true;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    case QEvent::ContextMenu:
        Q_EMIT contextMenuRequested(static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    default:
        return StudioWebView::eventFilter(watched, event);
    }
}

void HTMLView::mousePressEvent(QMouseEvent *event)
{
    if (!handleExtraButton(event))
        StudioWebView::mousePressEvent(event);
}

void HTMLView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!handleExtraButton(event))
        StudioWebView::mouseReleaseEvent(event);
}

void HTMLView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    Q_EMIT contextMenuRequested(event->globalPos());
}
