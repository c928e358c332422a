/*
 * Shows a colour on a button and turns mouse presses into either a click, which opens the colour
 * dialog, or the pop-up menu. Whether the grid, the Automatic entry, the dialog or a caller picks
 * the colour, it goes through setColor, which brings the other parts into line and emits
 * colorChanged. The menu is filled when it is first about to show, so m_grid and m_automatic are
 * null until then. The popup delay chooses the mode, and hasDropdown passes that choice on to the
 * geometry, the mouse handling and the painting.
 */
#include "editor/companions/colortoolbutton.h"

#include "editor/companions/colorgrid.h"
#include "editor/companions/namedcolors.h"
#include "editor/companions/staticcolortoolbutton.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QColorDialog>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int dropdownWidth = 9;

// One function shared by all buttons, returned by reference so that setColorDialog can replace it.
ColorToolButton::ColorDialog &colorDialog()
{
    static ColorToolButton::ColorDialog dialog;
    return dialog;
}

QColor askForColor(const QColor &initial, QWidget *parent, bool alpha)
{
    if (colorDialog())
        return colorDialog()(initial, parent, alpha);
    return QColorDialog::getColor(initial, parent, QString(),
                                  alpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
}

bool insideMainWindow(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QMainWindow *>(widget))
            return true;
    }
    return false;
}

} // namespace

ColorToolButton::ColorToolButton(const QColor &color, QWidget *parent) : QToolButton(parent)
{
    setText(tr("Color"));
    setToolTip(tr("Color"));
    connect(this, &QToolButton::clicked, this, &ColorToolButton::chooseColor);
    m_menu = new StudioPopupMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &ColorToolButton::menuAboutToShow);
    setMenu(m_menu);
    // The menu opens only as this class decides, never by QToolButton's
    // own delayed pop-up.
    setPopupMode(QToolButton::DelayedPopup);
    m_popupTimer = new QTimer(this);
    m_popupTimer->setSingleShot(true);
    // The mouse button is still held when the timer fires. Lifting the button first keeps the
    // later release from counting as a click, which would open the colour dialog as well.
    connect(m_popupTimer, &QTimer::timeout, this, [this] {
        setDown(false);
        runMenu();
    });
    // An invalid colour equals the initial m_color, so setColor returns at once for it.
    setColor(color);
}

ColorToolButton::~ColorToolButton() = default;

void ColorToolButton::setColorDialog(ColorDialog dialog)
{
    colorDialog() = std::move(dialog);
}

void ColorToolButton::setColor(const QColor &color)
{
    if (color == m_color)
        return; // also ends the echo from the grid
    // Stored before the grid is told, so that a signal coming back from the grid finds the colours
    // equal and stops.
    m_color = color;
    if (m_grid)
        m_grid->setColor(color);
    if (!text().isEmpty() && insideMainWindow(this))
        setToolTip(text() + QStringLiteral(" (") + colorDisplayName(color) + u')');
    if (m_automatic)
        m_automatic->setChecked(!m_color.isValid());
    update();
    Q_EMIT colorChanged(color);
}

void ColorToolButton::chooseColor()
{
    const QColor chosen = askForColor(m_color, this, m_showAlpha);
    // A cancelled dialog answers with an invalid colour, which setColor would take as a change to
    // Automatic.
    if (chosen.isValid())
        setColor(chosen);
}

void ColorToolButton::menuAboutToShow()
{
    // The grid doubles as the mark that the menu is filled; without this test each opening would
    // add the entries again.
    if (m_grid)
        return;
    m_grid = new ColorGrid;
    connect(m_grid, &ColorGrid::colorChanged, this, &ColorToolButton::setColor);
    m_grid->setColor(m_color);
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_menu->addAction(new QTx::SingleWidgetAction(m_grid, m_menu));

    // The invalid colour given here is the one setColor treats as Automatic.
    m_automatic = new StaticColorToolButton(nullptr, QColor());
    m_automatic->setText(tr("Automatic"));
    m_automatic->setToolTip(tr("Automatic"));
    m_automatic->setMinimumHeight(20);
    m_automatic->setChecked(!m_color.isValid());
    connect(m_automatic, &StaticColorToolButton::colorChanged, this, &ColorToolButton::setColor);
    m_menu->addAction(new QTx::SingleWidgetAction(m_automatic, m_menu));

    m_menu->addSeparator();

    auto *more = new QToolButton;
    more->setAutoRaise(true);
    more->setText(tr("More Colors..."));
    connect(more, &QToolButton::clicked, this, &ColorToolButton::chooseColor);
    m_menu->addAction(new QTx::SingleWidgetAction(more, m_menu));
}

bool ColorToolButton::hasDropdown() const
{
    return menu() && m_popupDelay == 0;
}

QRect ColorToolButton::buttonRect() const
{
    QRect rect(0, 0, width(), height());
    // With a width of 31 the button takes columns 0 to 21 and the strip columns 22 to 30. The two
    // must meet without overlap, since a press outside this rectangle opens the menu.
    if (hasDropdown())
        rect.setRight(width() - 1 - dropdownWidth);
    return rect;
}

QRect ColorToolButton::dropdownRect() const
{
    if (!hasDropdown())
        return QRect();
    return QRect(QPoint(width() - dropdownWidth, 0), QPoint(width() - 1, height() - 1));
}

QSize ColorToolButton::sizeHint() const
{
    if (iconSize().height() > 22)
        return menu() ? QSize(47, 36) : QSize(36, 36);
    return menu() ? QSize(31, 20) : QSize(20, 20);
}

void ColorToolButton::mousePressEvent(QMouseEvent *event)
{
    if (buttonRect().contains(event->position().toPoint())) {
        if (menu() && m_popupDelay > 0) {
            // A press that is held pops the menu up after the delay.
            QAbstractButton::mousePressEvent(event);
            m_popupTimer->start(m_popupDelay);
        } else {
            QAbstractButton::mousePressEvent(event);
        }
        return;
    }
    if (!menu())
        return;
    // runMenu returns only when the menu closes, so auto-repeat is off meanwhile and is put back
    // afterwards.
    const bool repeating = autoRepeat();
    setAutoRepeat(false);
    runMenu();
    setAutoRepeat(repeating);
    update();
}

void ColorToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release before the delay has passed is an ordinary click, and the menu must not follow it.
    m_popupTimer->stop();
    QAbstractButton::mouseReleaseEvent(event);
}

void ColorToolButton::runMenu()
{
    const QSize menuSize = m_menu->sizeHint();
    // The screen the button is on, so that the menu never opens off-screen
    // on a set-up of several monitors.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 800);
    const auto *toolBar = qobject_cast<const QToolBar *>(parentWidget());
    QPoint position;
    if (toolBar && toolBar->orientation() == Qt::Vertical) {
        // QRect::right() is the last column inside, hence the + 1. On a screen of columns 0 to
        // 1919, a button edge at 1900 and a menu 200 wide reach 2100, beyond 1920, so the menu
        // opens to the left. The position stays in button coordinates until exec.
        const QPoint global = mapToGlobal(QPoint(width() - 1, 0));
        position = global.x() + menuSize.width() > available.right() + 1 ? QPoint(-menuSize.width(), 0)
                                                                           : QPoint(width() - 1, 0);
    } else {
        // The same test downwards: the menu goes above the button when it would pass the bottom of
        // the screen.
        const QPoint global = mapToGlobal(QPoint(0, height() - 1));
        position = global.y() + menuSize.height() > available.bottom() + 1 ? QPoint(0, -menuSize.height())
                                                                             : QPoint(0, height() - 1);
    }
    m_menu->exec(mapToGlobal(position));
}

void ColorToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Both cases leave 3 pixels to the right of the swatch: at width 31 it ends at column 18 and
    // the strip starts at 22; at width 20 without a strip it ends at 16.
    const int right = hasDropdown() ? width() - 13 : width() - 4;
    StaticColorToolButton::paintSwatch(painter, QRect(QPoint(3, 3), QPoint(right, height() - 4)), m_color,
                                       palette().color(QPalette::Mid));
    if (!hasDropdown())
        return;
    // A small triangle pointing down in the strip.
    const int r = width() - 1;
    const int c = height() / 2;
    painter.setPen(palette().color(QPalette::Text));
    // Rows of 5, 3 and 1 pixels, centred on column r - 4 of the strip.
    painter.drawLine(r - 6, c - 1, r - 2, c - 1);
    painter.drawLine(r - 5, c, r - 3, c);
    painter.drawPoint(r - 4, c + 1);
}
