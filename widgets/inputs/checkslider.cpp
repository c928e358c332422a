/*
 * Draws an on/off switch as a tool button and ties one variant of it to a Boolean environment
 * setting. The images come from a shared cache, and a widget keeps just its state number, which
 * paintEvent turns into an image. In the bound variant a click goes through toggle, which updates
 * the picture and then stores the setting.
 */
#include "widgets/inputs/checkslider.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap drawSliderSwitch(int state)
{
    const QSize size(26, 16);
    QColor track(218, 218, 218);
    if (state == 1)
        track = QColor(76, 201, 91);
    else if (state == 2)
        track = QColor(245, 176, 38);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(track.darker(115), 1));
    painter.setBrush(track);
    // The half-pixel offset puts the one-pixel outline on whole pixels, from 0 to 26 across. The
    // radius 7.5 is half the height of 15, which makes the ends round. The 13-pixel knob runs from
    // 1.5 to 14.5 or from 11.5 to 24.5, one pixel inside the track either way.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 25, 15), 7.5, 7.5);
    // The knob sits at the right when the switch is on or in the third state.
    const qreal knobX = state == 1 || state == 2 ? 11.5 : 1.5;
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobX, 1.5, 13, 13));
    return pixmap;
}

} // namespace

const QPixmap &sliderSwitchPixmap(int state)
{
    // The first call draws all three images, so it needs a running GUI application. They are kept
    // until the program ends, and the returned references stay valid.
    static const QPixmap off = drawSliderSwitch(0);
    static const QPixmap on = drawSliderSwitch(1);
    static const QPixmap amber = drawSliderSwitch(2);
    if (state == 1)
        return on;
    return state == 2 ? amber : off;
}

CheckSlider::CheckSlider(QWidget *parent, const char *name)
    : QToolButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAutoRaise(true);
}

CheckSlider::CheckSlider(const QString &text, QWidget *parent, const char *name)
    : CheckSlider(parent, name)
{
    setText(text);
}

void CheckSlider::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

QSize CheckSlider::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text of 100 pixels gives 100 + 52 + 30 = 182. paintEvent then puts the switch at 182 - 26 -
    // 16 = 140, while the text runs from 14 to 114.
    return QSize(metrics.horizontalAdvance(text()) + 2 * sliderSwitchPixmap(1).width() + 30,
                 metrics.lineSpacing() + 8);
}

void CheckSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &image = sliderSwitchPixmap(m_state);
    painter.drawPixmap(width() - image.width() - 16, (height() - image.height()) / 2, image);
    painter.setPen(palette().color(QPalette::Text));
    // The text may run under the switch; it is not cut there.
    painter.drawText(QRect(QPoint(14, 0), QPoint(width() + 12, height() - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

EnvironmentPropertyCheckSlider::EnvironmentPropertyCheckSlider(EnvironmentPropertyValue *value, QWidget *parent,
                                                               const char *name)
    : CheckSlider(value && value->propertyClass() ? value->propertyClass()->shortDescription() : QString(), parent,
                  name),
      m_value(value)
{
    connect(this, &QToolButton::clicked, this, &EnvironmentPropertyCheckSlider::toggle);
    setChecked(m_value && m_value->booleanValue());
}

// Hides the button's own setChecked, which isn't virtual: a call through a QAbstractButton pointer
// doesn't come here and leaves the picture as it is.
void EnvironmentPropertyCheckSlider::setChecked(bool on)
{
    setState(on ? 1 : 0);
    setToolTip(text() + (on ? QStringLiteral(" Enabled") : QStringLiteral(" Disabled")));
}

void EnvironmentPropertyCheckSlider::toggle()
{
    if (!m_value)
        return;
    // Flips the stored value and not the drawn state, so a setting changed elsewhere in the
    // meantime is still turned over correctly.
    const bool on = !m_value->booleanValue();
    setChecked(on);
    m_value->setValue(on);
}
