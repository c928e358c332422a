/*
 * Shows one web page as a dialog and holds its styling back until the page has been laid out. The
 * constructor starts the load, setStyle marks a layout as pending, and the view's
 * initialLayoutCompleted then leads to applyStyle, which can measure the page's contents by that
 * time. A close asked for by the page goes through the same pending flag. Remembered geometry is
 * read in applyStyle and written back in closeEvent.
 */
#include "help/web/studiowebviewdialog.h"

#include "help/web/webpagelayout.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/widgethelpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int versionedStore = 1;

// United with a null rectangle the other one is returned, so the first screen sets the start.
// Screens of 1920x1080 at (0,0) and 1280x1024 at (1920,0) give 3200x1080.
QRect screensUnion()
{
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}

} // namespace

// m_tools takes the pointer m_view holds, so m_view must stay declared before it. The view is made
// without a parent; adding it to the layout gives it this dialog as its owner.
StudioWebViewDialog::StudioWebViewDialog(const QUrl &url, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_view(new StudioWebView), m_tools(m_view)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &StudioWebView::javaScriptStudioObjectCreated, this,
            &StudioWebViewDialog::javaScriptStudioObjectCreated);
    connect(m_view, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_view, &StudioWebView::initialLayoutCompleted, this, &StudioWebViewDialog::initialLayoutCompleted);
    m_view->load(url);
}

// Defined here because the header only forward declares the classes its unique_ptr members delete.
StudioWebViewDialog::~StudioWebViewDialog() = default;

QString StudioWebViewDialog::geometryKey(const QString &objectName)
{
    return QStringLiteral("Environment/WebViewDialogs/") + objectName + QStringLiteral("/Geometry");
}

void StudioWebViewDialog::setStyle(const StyleMap &style)
{
    m_style = style;
    m_layoutPending = true;
    resize(-1, -1);
}

void StudioWebViewDialog::setStyle(const QString &text)
{
    setStyle(styleFromText(text));
}

void StudioWebViewDialog::javaScriptStudioObjectCreated(QObject *object)
{
    // By signature: the studio object's class lives above this library.
    if (object && object->metaObject()->indexOfSignal("closeWindowRequested(int)") >= 0)
        connect(object, SIGNAL(closeWindowRequested(int)), this, SLOT(closeWindowRequested(int)));
}

// While a layout is pending the request is only noted, and initialLayoutCompleted closes the
// dialog; afterwards the dialog ends at once with the page's result.
void StudioWebViewDialog::closeWindowRequested(int result)
{
    if (m_layoutPending)
        m_closeRequested = true;
    else
        done(result);
}

// Acts once for each setStyle: later page loads find the flag cleared and leave the size the user
// may have changed.
void StudioWebViewDialog::initialLayoutCompleted()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    if (m_closeRequested) {
        // Closing waits for the event loop, so the view's signal has returned before the dialog
        // goes away.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    applyStyle();
}

// Works out the geometry in up to two passes: the first tells whether the style remembers a
// geometry, the second runs only when a stored rectangle was found.
void StudioWebViewDialog::applyStyle()
{
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    WebDialogMetrics metrics;
    const QFontMetrics fonts(font());
    metrics.averageCharWidth = fonts.averageCharWidth();
    metrics.fontHeight = fonts.height();
    metrics.available = where ? where->availableGeometry() : QRect();
    metrics.screens = screensUnion();
    metrics.contents = m_view->studioPage()->contentsSize().toSize();
    const WebDialogGeometry probe = webDialogGeometry(m_style, metrics);
    // A dialog without an object name has no key of its own, so nothing is remembered for it.
    if (probe.remembers && !objectName().isEmpty() && !m_geometryProperty) {
        const QString internal = QStringLiteral("(Internal)");
        m_geometryProperty = std::make_unique<PropertyClass>(geometryKey(objectName()), PropertyClass::String,
                                                             internal, internal, internal, internal, QString(), 0);
        m_geometryValue = std::make_unique<EnvironmentPropertyValue>(m_geometryProperty.get(), versionedStore);
        metrics.stored = propertyRect(*m_geometryValue);
    }
    const WebDialogGeometry geometry = metrics.stored.isNull() ? probe : webDialogGeometry(m_style, metrics);
    if (geometry.opacity >= 0)
        setWindowOpacity(geometry.opacity);
    // The style can turn debugging on but not off, so an earlier setDebugEnabled(true) stays in
    // force.
    m_debugEnabled = m_debugEnabled || geometry.debugEnabled;
    move(geometry.rect.topLeft());
    const QSize size = geometry.rect.size();
    // A fixed size is itself a minimum and a maximum; going on to the limits below would undo it.
    if (!geometry.resizable) {
        setFixedSize(size);
        return;
    }
    // A negative limit means the style sets none. The limits come before the resize, which Qt
    // keeps within them.
    if (geometry.minimumWidth >= 0)
        setMinimumWidth(geometry.minimumWidth);
    if (geometry.maximumWidth >= 0)
        setMaximumWidth(geometry.maximumWidth);
    if (geometry.minimumHeight >= 0)
        setMinimumHeight(geometry.minimumHeight);
    if (geometry.maximumHeight >= 0)
        setMaximumHeight(geometry.maximumHeight);
    resize(size);
}

void StudioWebViewDialog::closeEvent(QCloseEvent *event)
{
    // The value exists only once applyStyle found a style that remembers, so other dialogs store
    // nothing.
    if (m_geometryValue)
        setPropertyRect(*m_geometryValue, geometry());
    QDialog::closeEvent(event);
}

void StudioWebViewDialog::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    if (!m_debugEnabled || event->key() != Qt::Key_E || (event->modifiers() & both) != both) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Later presses only show or hide the tools; the size changes below happen once, when the
    // tools are made.
    if (m_tools.exists()) {
        m_tools.toggle();
        return;
    }
    m_tools.show(true);
    setSizeGripEnabled(true);
    // The present size becomes the minimum and the screen's free area the maximum, which also
    // releases a fixed size. Without that the resize could not add the 240 pixels: a dialog 400
    // high becomes 640.
    setMinimumSize(size());
    if (const QScreen *where = screen())
        setMaximumSize(where->availableGeometry().size());
    resize(width(), height() + 240);
}

int StudioWebViewDialog::run(const QString &name, const QUrl &url, const StyleMap &style, QWidget *parent)
{
    const auto frame = style.constFind(QStringLiteral("frame"));
    const Qt::WindowFlags flags = frame != style.cend() && frame->text == QLatin1String("none")
                                      ? Qt::Dialog | Qt::FramelessWindowHint
                                      : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                            | Qt::WindowCloseButtonHint;
    // exec() runs its own event loop, in which the dialog can be deleted, for example along with
    // its parent; the guarded pointer is then null and deleteLater is skipped.
    QPointer<StudioWebViewDialog> dialog = new StudioWebViewDialog(url, parent, flags);
    // The name must be set before exec(), since applyStyle builds the settings key from it.
    dialog->setObjectName(name);
    dialog->setStyle(style);
    const int result = dialog->exec();
    if (dialog)
        dialog->deleteLater();
    return result;
}
