/*
 * Adjusts a base style for certain kinds of widget and passes the rest on to it. The draw
 * overrides pick by element and usually by the widget's class name, then either draw the part
 * here, mostly in a helper that casts the option to its type, or fall through to QProxyStyle;
 * size, hint and icon queries follow the same pattern. Menu badges are painted with
 * StudioLinearGradient presets. The look of disabled icons depends on three variables outside the
 * class, which the setters change for all instances and generatedIconPixmap reads for each pixmap.
 */
#include "widgets/kernel/studiostyle.h"

#include "icons/images.h"
#include "widgets/kernel/badge.h"
#include "widgets/inputs/checkslider.h"
#include "widgets/kernel/studiolineargradient.h"

#include <qdrawutil.h>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Mode 0 leaves disabled icons to the base style, 1 uses the tint and 2 the opacity. These are
// plain shared variables, so set them on the GUI thread, where icons are drawn.
int styleDisabledIconMode = 0;
QRgb styleDisabledIconTint = 0;
double styleDisabledIconOpacity = 1.0;

const QChar badgeSeparator(0x21E5);

// inherits goes by meta-object name, so subclasses match as well and the class need not be
// included here. A null widget gives false, which sends the caller to the base style.
bool widgetIs(const QWidget *widget, const char *className)
{
    return widget && widget->inherits(className);
}

} // namespace

// QProxyStyle takes ownership of baseStyle, so the caller must not delete it or share it with
// another proxy.
StudioStyle::StudioStyle(QStyle *baseStyle)
    : QProxyStyle(baseStyle)
{
}

void StudioStyle::setDisabledIconTint(const QColor &color)
{
    styleDisabledIconMode = 1;
    // rgb() drops any transparency of the tint; the alpha of each pixel comes from the icon in
    // generatedIconPixmap.
    styleDisabledIconTint = color.rgb();
}

// A factor from 0 to 1 keeps its product with a pixel's alpha within one byte; it is not clamped.
void StudioStyle::setDisabledIconOpacity(double factor)
{
    styleDisabledIconMode = 2;
    styleDisabledIconOpacity = factor;
}

void StudioStyle::resetDisabledIcons()
{
    styleDisabledIconMode = 0;
}

int StudioStyle::disabledIconMode()
{
    return styleDisabledIconMode;
}

void StudioStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == PE_IndicatorBranch && widgetIs(widget, "StudioListView")) {
        drawBranchMarker(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Only the expand marker of a row with children: no lines, boxes or signs.
void StudioStyle::drawBranchMarker(const QStyleOption *option, QPainter *painter) const
{
    if (!(option->state & State_Children))
        return;
    const QPixmap *mark = option->state & State_Open ? branchExpandedPixmap() : branchCollapsedPixmap();
    if (!mark || mark->isNull())
        return;
    const QRect &rect = option->rect;
    // Fixed offsets from the centre give the pixmap's top left corner: a 20 x 20 cell at (0, 0)
    // draws at (8, 6). They do not follow the image's size.
    painter->drawPixmap(rect.x() + rect.width() / 2 - 2, rect.y() + rect.height() / 2 - 4, *mark);
    painter->setPen(option->palette.color(QPalette::Text));
}

void StudioStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case CE_HeaderLabel:
        if (widgetIs(widget, "QHeaderView")) {
            drawHeaderLabel(option, painter, widget);
            return;
        }
        break;
    case CE_HeaderSection:
        if (widgetIs(widget, "QHeaderView")) {
            qDrawShadePanel(painter, option->rect, option->palette, option->state & State_Sunken, 1,
                            &widget->palette().brush(QPalette::Button));
            return;
        }
        break;
    case CE_MenuItem:
        if (widgetIs(widget, "QMenu")) {
            drawMenuItem(option, painter, widget);
            return;
        }
        break;
    case CE_DockWidgetTitle:
        if (widgetIs(widget, "QDockWidget")) {
            drawDockTitle(option, painter, widget);
            return;
        }
        break;
    case CE_FocusFrame:
        return;
    case CE_ShapedFrame:
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            // Only a Box that is neither sunken nor on gets the flat outline in the Mid colour;
            // other shapes and states keep the base style's frame.
            if (frame->frameShape == QFrame::Box && !(frame->state & (State_Sunken | State_On))) {
                qDrawPlainRect(painter, frame->rect, frame->palette.color(QPalette::Mid), frame->lineWidth);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void StudioStyle::drawHeaderLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (!header)
        return;
    QRect textRect = header->rect;
    if (!header->icon.isNull()) {
        const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap pixmap = header->icon.pixmap(QSize(side, side),
                                                   header->state & State_Enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect place = alignedRect(header->direction, header->iconAlignment, pixmap.size(), textRect);
        painter->save();
        // Without the clip, an icon larger than its section would paint over the neighbouring one.
        painter->setClipRect(header->rect);
        painter->drawPixmap(place.topLeft(), pixmap);
        painter->restore();
        // The text gives way on the leading side whatever iconAlignment says: a pixmap 16 wide
        // takes 18 pixels from the left, or from the right in a right-to-left layout.
        if (header->direction == Qt::RightToLeft)
            textRect.setRight(textRect.right() - pixmap.width() - 2);
        else
            textRect.setLeft(textRect.left() + pixmap.width() + 2);
    }
    painter->save();
    if (header->state & State_On) {
        QFont bold = painter->font();
        bold.setWeight(QFont::Bold);
        painter->setFont(bold);
    }
    if (!textRect.isEmpty()) {
        QString text = header->text;
        int alignment = int(header->textAlignment);
        // One leading marker sets the alignment and is not drawn: "<Name" shows Name at the left.
        // It replaces textAlignment as a whole, vertical flags included. Only the first character
        // is looked at, so "=<x" shows "<x" centred.
        if (text.startsWith(QLatin1Char('<'))) {
            text.remove(0, 1);
            alignment = Qt::AlignLeft;
        } else if (text.startsWith(QLatin1Char('>'))) {
            text.remove(0, 1);
            alignment = Qt::AlignRight;
        } else if (text.startsWith(QLatin1Char('='))) {
            text.remove(0, 1);
            alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        }
        proxy()->drawItemText(painter, textRect, alignment, header->palette, header->state & State_Enabled, text,
                              QPalette::ButtonText);
    }
    painter->restore();
}

void StudioStyle::drawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // Text before the first separator is the label, the rest is the badge. With no separator, or
    // an option of another type, the result is -1 and the base style draws the item unchanged.
    const int separator = item ? int(item->text.indexOf(badgeSeparator)) : -1;
    if (separator < 0) {
        QProxyStyle::drawControl(CE_MenuItem, option, painter, widget);
        return;
    }
    // The option is const, so the cut text goes into a copy. The badge has to be painted after the
    // base call, whose item background could otherwise cover it.
    QStyleOptionMenuItem shortened(*item);
    shortened.text = item->text.left(separator);
    const QString badge = item->text.mid(separator + 1);
    QProxyStyle::drawControl(CE_MenuItem, &shortened, painter, widget);
    const QRect &rect = item->rect;
    if (badge == QLatin1String("+++") || badge == QLatin1String("---")) {
        const QPixmap &image = sliderSwitchPixmap(badge == QLatin1String("+++") ? 1 : 0);
        painter->drawPixmap(rect.right() - image.width() - 9, rect.top() + (rect.height() - image.height()) / 2,
                            image);
        return;
    }
    if (badge.isEmpty())
        return;
    QFont font = painter->font();
    // Nine tenths, cut to a whole number: 10 points give 9, and 9 give 8. The minimum of 1 is
    // there because setPointSize needs a value above zero.
    font.setPointSize(std::max(1, int(font.pointSizeF() * 0.9)));
    const StudioLinearGradient gradient(item->state & State_Enabled ? 0xF21 : 0xF1F);
    paintBadge(gradient, painter, badge, font, rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, -1,
               5, 0, 7, 0);
}

// A gradient from Highlight at the left to Base at the right, the title in
// HighlightedText.
void StudioStyle::drawDockTitle(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *title = qstyleoption_cast<const QStyleOptionDockWidget *>(option);
    if (!title)
        return;
    const QRect &rect = title->rect;
    const QColor highlight = title->palette.color(QPalette::Highlight);
    const QColor base = title->palette.color(QPalette::Base);
    if (highlight == base) {
        painter->fillRect(rect, highlight);
    } else {
        QLinearGradient gradient(rect.left(), rect.center().y(), rect.right(), rect.center().y());
        gradient.setColorAt(0, highlight);
        gradient.setColorAt(1, base);
        painter->fillRect(rect, gradient);
    }
    // Only the vertical extent and the right end are taken from the base style's text area; the
    // left end is fixed 8 pixels into the bar. With the bar at x 0 and the area's right() at 180,
    // the text is 172 wide.
    const QRect textRect = subElementRect(SE_DockWidgetTitleBarText, option, widget);
    painter->save();
    painter->setPen(title->palette.color(QPalette::HighlightedText));
    painter->drawText(QRect(rect.left() + 8, textRect.top(), textRect.right() - rect.left() - 8, textRect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title->title);
    painter->restore();
}

void StudioStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (control == CC_ToolButton && widgetIs(widget, "QToolButton")) {
        drawToolButton(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The panel only for a raised, sunken or on auto-raise button; a pressed
// menu part shows as hover on the button part; no menu arrow.
void StudioStyle::drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!button)
        return;
    // These flags are the state to draw with. Sunken is taken out first and put back only when the
    // button part itself is pressed, so pressing the menu part does not push in the whole button.
    // Raised goes from an auto-raise button unless it is enabled and under the mouse.
    State flags = button->state & ~State_Sunken;
    const bool autoRaise = button->state & State_AutoRaise;
    if (autoRaise && !((button->state & State_MouseOver) && (button->state & State_Enabled)))
        flags &= ~State_Raised;
    if (button->state & State_Sunken) {
        if (button->activeSubControls & SC_ToolButton)
            flags |= State_Sunken;
        else if (button->activeSubControls & SC_ToolButtonMenu)
            flags |= State_MouseOver;
    }
    if (button->subControls & SC_ToolButton) {
        QStyleOption panel(*button);
        panel.state = flags;
        const State shown = State_Raised | State_Sunken | State_On;
        // An idle auto-raise button has lost State_Raised above and matches nothing in shown, so
        // it gets no panel; a checked one keeps State_On and does.
        if (!autoRaise)
            QProxyStyle::drawPrimitive(PE_PanelButtonBevel, &panel, painter, widget);
        else if ((button->state & shown) && (flags & shown))
            QProxyStyle::drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    }
    if (button->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*button);
        focus.rect = button->rect.adjusted(3, 3, -3, -3);
        if (button->features & QStyleOptionToolButton::MenuButtonPopup)
            focus.rect.adjust(0, 0, -proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget), 0);
        QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
    QStyleOptionToolButton label(*button);
    label.state = flags;
    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

int StudioStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuButtonIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // Zero shifts keep a pressed button's label in place, and a zero indicator width reserves
        // no room for the menu part.
        if (widgetIs(widget, "QToolButton"))
            return 0;
        break;
    case PM_DefaultFrameWidth:
        // The object name works as a switch: a StudioLineEdit whose name ends in ":flat" gets no
        // frame width.
        if (widgetIs(widget, "StudioLineEdit") && widget->objectName().endsWith(QLatin1String(":flat")))
            return 0;
        break;
    case PM_HeaderMargin:
        if (widgetIs(widget, "QHeaderView"))
            return 4;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int StudioStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    if (hint == SH_MainWindow_SpaceBelowMenuBar && widgetIs(widget, "QMainWindow"))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon StudioStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_DockWidgetCloseButton && widgetIs(widget, "QDockWidget")) {
        const QPixmap close = QProxyStyle::standardIcon(SP_TitleBarCloseButton, option, widget)
                                  .pixmap(QSize(10, 10), QIcon::Normal, QIcon::Off);
        // Centred on a square 10 x 10 image whatever the icon's own shape.
        QPixmap square(10, 10);
        // QIcon::pixmap may return less than the size asked for: an 8 x 10 image is drawn at x 1,
        // y 0, and the columns beside it stay transparent.
        square.fill(Qt::transparent);
        QPainter painter(&square);
        painter.drawPixmap((10 - close.width()) / 2, (10 - close.height()) / 2, close);
        painter.end();
        return QIcon(square);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

QPixmap StudioStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const
{
    if (mode != QIcon::Disabled || styleDisabledIconMode == 0)
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // ARGB32 holds 32-bit pixels whose colours are not multiplied by alpha, so the loop can read a
    // line as QRgb and change the alpha without touching the colour.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (styleDisabledIconMode == 1) {
                // Brightness becomes opacity: an opaque white pixel keeps alpha 255, an opaque
                // black one drops to about 30. The floor of 30 keeps dark parts from vanishing,
                // and a fully transparent pixel stays at 0.
                const int gray = std::max(30, qGray(pixel));
                const int alpha = int(gray / 255.0 * qAlpha(pixel));
                line[x] = (styleDisabledIconTint & 0xFFFFFF) | (QRgb(alpha) << 24);
            } else {
                // The colour stays and the alpha scales: 200 with a factor of 0.5 becomes 100.
                line[x] = (pixel & 0xFFFFFF) | (QRgb(int(qAlpha(pixel) * styleDisabledIconOpacity)) << 24);
            }
        }
    }
    return QPixmap::fromImage(image);
}
