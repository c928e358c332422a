/*
 * Gives a tool button a second look, a gradient badge, and a second kind of left click. The
 * checked gradient chooses the look: sizeHint and paintEvent both ask gradientMode, so size and
 * painting switch together. The single gradient setters go through setGradient, which schedules a
 * repaint when the stored value really changed. A left click with Shift or Control is followed
 * across press and release through m_modifiedPress and kept from QToolButton, so it makes no
 * clicked() of its own.
 */
#include "widgets/menus/studiotoolbutton.h"

#include "support/gui/guihost.h"
#include "widgets/kernel/badge.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace studiotoolbutton {

constexpr int smallIcon = 22;
constexpr int bigIcon = 32;

// Looks at the width alone: 24 x 24 gives 22, 32 x 32 and 48 x 48 both give 32.
int iconExtentFor(const QSize &mainWindowIconSize)
{
    return mainWindowIconSize.width() >= bigIcon ? bigIcon : smallIcon;
}

} // namespace studiotoolbutton

StudioToolButton::StudioToolButton(QWidget *parent, const char *name)
    : QToolButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    followIconSize();
}

StudioToolButton::StudioToolButton(const QIcon &icon, const QString &textLabel, const QString &, QObject *receiver,
                                   const char *slot, QWidget *parent, const char *name)
    : StudioToolButton(parent, name)
{
    setIcon(icon);
    setText(textLabel);
    setToolTip(textLabel);
    // The slot comes as a string made with SLOT(), which calls for the string form of connect; a
    // signature that does not match shows up as a warning at run time, not as a compile error.
    if (receiver && slot)
        connect(this, SIGNAL(clicked()), receiver, slot);
}

StudioToolButton::StudioToolButton(Qt::ArrowType type, QWidget *parent, const char *name)
    : StudioToolButton(parent, name)
{
    setArrowType(type);
}

StudioToolButton::StudioToolButton(const StudioLinearGradient &normal, const StudioLinearGradient &other,
                                   const QString &text, QWidget *parent)
    : QToolButton(parent), m_normalGradient(normal), m_hoverGradient(other), m_thirdGradient(other),
      m_checkedGradient(other)
{
    setObjectName(QStringLiteral("tool-no-background"));
    followIconSize();
    setText(text);
    setToolTip(QString());
    // With auto-raise QToolButton repaints when the mouse enters or leaves, and paintEvent then
    // picks between the hover and the normal gradient.
    setAutoRaise(true);
}

StudioToolButton::StudioToolButton(const StudioLinearGradient &normal, const StudioLinearGradient &other,
                                   const QString &text, QWidget *parent, const QFont &font)
    : StudioToolButton(normal, other, text, parent)
{
    setFont(font);
}

// Runs from the constructors, so the widget strip must already be the parent: a button moved into
// a strip later keeps its own icon size.
void StudioToolButton::followIconSize()
{
    auto *window = qobject_cast<QMainWindow *>(guiHost()->mainWindow());
    if (!window || !parentWidget() || !parentWidget()->inherits("WidgetStrip"))
        return;
    const int extent = studiotoolbutton::iconExtentFor(window->iconSize());
    setIconSize(QSize(extent, extent));
    // The button is the context object of the connection, so Qt drops the lambda together with the
    // button even when the window lives on.
    connect(window, &QMainWindow::iconSizeChanged, this, [this](const QSize &size) {
        const int newExtent = studiotoolbutton::iconExtentFor(size);
        setIconSize(QSize(newExtent, newExtent));
    });
}

bool StudioToolButton::gradientMode() const
{
    // Only the preset bits of the fill count. A preset in the normal or hover gradient alone does
    // not turn the badge look on.
    return (m_checkedGradient.fill() & StudioLinearGradient::PresetMask) != 0;
}

bool StudioToolButton::assignGradient(StudioLinearGradient &stored, const StudioLinearGradient &gradient)
{
    if (stored == gradient)
        return false;
    stored = gradient;
    return true;
}

void StudioToolButton::setGradient(StudioLinearGradient &stored, const StudioLinearGradient &gradient)
{
    if (assignGradient(stored, gradient))
        update();
}

void StudioToolButton::setNormalGradient(const StudioLinearGradient &gradient)
{
    setGradient(m_normalGradient, gradient);
}

void StudioToolButton::setHoverGradient(const StudioLinearGradient &gradient)
{
    setGradient(m_hoverGradient, gradient);
}

void StudioToolButton::setThirdGradient(const StudioLinearGradient &gradient)
{
    setGradient(m_thirdGradient, gradient);
}

void StudioToolButton::setCheckedGradient(const StudioLinearGradient &gradient)
{
    setGradient(m_checkedGradient, gradient);
}

void StudioToolButton::setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &other)
{
    setNormalGradient(normal);
    setThirdGradient(other);
    setHoverGradient(other);
    setCheckedGradient(other);
}

void StudioToolButton::setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &other,
                                    const QString &text)
{
    setGradients(normal, other);
    setText(text);
    setToolTip(QString());
}

void StudioToolButton::setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &third,
                                    const StudioLinearGradient &hover, const StudioLinearGradient &checked,
                                    const QString &text)
{
    setNormalGradient(normal);
    setThirdGradient(third);
    setHoverGradient(hover);
    setCheckedGradient(checked);
    setText(text);
    setToolTip(QString());
}

void StudioToolButton::setButtonText(StudioToolButton *button, const QString &text, bool alsoToolTip)
{
    if (!button)
        return;
    // Compared before setText, which would make the two texts equal.
    const bool changed = button->text() != text;
    button->setText(text);
    if (alsoToolTip)
        button->setToolTip(text);
    // Asks the hover gradient, unlike gradientMode. The tool tip is cleared after the step above,
    // so for a changed text this wins over alsoToolTip; with an unchanged text the tip just set
    // stays.
    if (changed && (button->m_hoverGradient.fill() & StudioLinearGradient::PresetMask) != 0) {
        button->update();
        button->setToolTip(QString());
    }
    // sizeHint depends on the text, so the layout has to ask for it again.
    button->updateGeometry();
}

QSize StudioToolButton::sizeHint() const
{
    if (!gradientMode())
        return QToolButton::sizeHint();
    const QSize textSize = fontMetrics().boundingRect(text()).size();
    // Adds a fixed margin to the bounds of the text: 40 x 14 becomes 59 x 25.
    return textSize + QSize(19, 11);
}

// The popup menu remembers that its key texts are hidden and has no way back, so the same menu
// opened from elsewhere lacks them too. A plain QMenu is shown as it is. showMenu returns only
// after the menu has closed.
void StudioToolButton::openPopup()
{
    if (auto *popup = qobject_cast<StudioPopupMenu *>(menu()))
        popup->removeShortcuts();
    showMenu();
}

bool StudioToolButton::isModifiedLeftClick(const QMouseEvent *event) const
{
    return m_shiftClickEnabled && event->button() == Qt::LeftButton
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

void StudioToolButton::mousePressEvent(QMouseEvent *event)
{
    // Sets the state instead of toggling it, so a second right press leaves the button checked.
    if (event->button() == Qt::RightButton && isCheckable()) {
        setChecked(true);
        event->accept();
        return;
    }
    if (isModifiedLeftClick(event)) {
        // The button neither goes down nor toggles: the release decides.
        m_modifiedPress = hitButton(event->position().toPoint());
        event->accept();
        return;
    }
    m_modifiedPress = false;
    QToolButton::mousePressEvent(event);
}

void StudioToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (isModifiedLeftClick(event)) {
        // As with an ordinary click, press and release must both hit the button; dragging off
        // before letting go cancels it. The flag and the event are dealt with before the signal,
        // so nothing after the emit depends on what a slot did.
        const bool emitIt = m_modifiedPress && hitButton(event->position().toPoint());
        m_modifiedPress = false;
        event->accept();
        if (emitIt)
            Q_EMIT shiftClicked();
        return;
    }
    // Also reached when Shift or Control is let go before the mouse button: the pending
    // shiftClicked() is dropped, and QToolButton, which did not see the press, makes no click of
    // the release.
    m_modifiedPress = false;
    QToolButton::mouseReleaseEvent(event);
}

void StudioToolButton::paintEvent(QPaintEvent *)
{
    if (gradientMode()) {
        // Checked wins over hover, so a checked badge looks the same with and without the mouse on
        // it.
        const StudioLinearGradient &gradient = isChecked()                        ? m_checkedGradient
                                               : testAttribute(Qt::WA_UnderMouse) ? m_hoverGradient
                                                                                  : m_normalGradient;
        QPainter painter(this);
        paintBadge(gradient, &painter, text(), font(), QRect(0, 0, width() - 1, height() - 1), Qt::AlignCenter,
                   -1, 6, 2, 8, 0);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The small menu indicator is never drawn.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void StudioToolButton::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a menu the base class leaves the event ignored, and Qt offers it to the parent
    // widget. Accepting it below ends that search.
    if (!m_contextMenu) {
        QToolButton::contextMenuEvent(event);
        return;
    }
    event->accept();
    // Unlike exec, popup returns at once, so the menu has to outlive this call.
    m_contextMenu->popup(event->globalPos());
}
