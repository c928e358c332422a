/*
 * Keeps one concealed flag and makes the button icon, the managed widgets, the label and the tool
 * tip follow it. Button clicks, left presses and the mnemonic shortcut meet in toggle(), which
 * picks reveal() or conceal(). Both set the flag first, bring the display and the bound setting
 * into line with it, and emit their signal last. Whether the button itself shows is a separate
 * matter, driven by the enter and leave events and the always-visible flag.
 */
#include "widgets/controls/disclosurewidget.h"

#include "icons/images.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/kernel/qt4compat.h"
#include "widgets/controls/titlelabel.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

DisclosureWidget::DisclosureWidget(QWidget *parent, const char *name, double fontScale)
    : DisclosureWidget(TitleFirst, parent, name, fontScale)
{
}

DisclosureWidget::DisclosureWidget(const QString &text, QWidget *parent, const char *name, double fontScale)
    : DisclosureWidget(TitleFirst, text, parent, name, fontScale)
{
}

DisclosureWidget::DisclosureWidget(int layoutStyle, QWidget *parent, const char *name, double fontScale)
    : QWidget(parent), m_layoutStyle(layoutStyle)
{
    QTx::setObjectName(this, name);
    setUp(fontScale);
}

DisclosureWidget::DisclosureWidget(int layoutStyle, const QString &text, QWidget *parent, const char *name,
                                   double fontScale)
    : DisclosureWidget(layoutStyle, parent, name, fontScale)
{
    // Must come after the delegated constructor: setText() uses the shortcut and the label that
    // setUp() creates.
    setText(text);
}

DisclosureWidget::~DisclosureWidget() = default;

// Creates the children before applying state, because setIcons(), setButtonAlwaysVisible() and
// conceal() use them without a null check. Virtual calls made from here run this class's versions,
// not a subclass's override.
void DisclosureWidget::setUp(double fontScale)
{
    m_concealed = true;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new TitleLabel(QString(), this, fontScale);
    m_shortcut = new QShortcut(this);
    connect(m_shortcut, &QShortcut::activated, this, &DisclosureWidget::toggle);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("disclosure-no-background"));
    m_button->setAutoRaise(true);
    if (m_layoutStyle != ButtonFirst) {
        layout->addWidget(m_label, 100);
        layout->addWidget(m_button, 0);
        layout->addSpacing(5);
        layout->setSpacing(5);
    } else {
        m_button->setFixedWidth(6);
        layout->addWidget(m_button, 0);
        layout->addWidget(m_label, 100);
    }
    const QPixmap &revealedImage = *disclosureRevealedPixmap();
    QIcon revealedIcon;
    revealedIcon.addPixmap(revealedImage, QIcon::Normal, QIcon::Off);
    QIcon concealedIcon;
    concealedIcon.addPixmap(*disclosureConcealedPixmap(), QIcon::Normal, QIcon::Off);
    setIcons(revealedIcon, concealedIcon);
    connect(m_button, &QToolButton::clicked, this, &DisclosureWidget::toggle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    // The tallest of 22 pixels, the revealed image and the label wins: an image 16 high and a
    // label 30 high give 30.
    setMinimumHeight(qMax(qMax(22, revealedImage.height()), m_label->height()));
    setButtonAlwaysVisible(false);
    conceal();
}

void DisclosureWidget::setIcons(const QIcon &revealed, const QIcon &concealed)
{
    m_revealedIcon = revealed;
    m_concealedIcon = concealed;
    const QIcon &current = m_concealed ? m_concealedIcon : m_revealedIcon;
    m_button->setIcon(current);
    // The button takes the icon's first available size; an icon without sizes leaves the button's
    // icon size as it was. showState() later swaps the icons without touching this size.
    const QList<QSize> sizes = current.availableSizes();
    if (!sizes.isEmpty())
        m_button->setIconSize(sizes.first());
}

void DisclosureWidget::setButtonAlwaysVisible(bool visible)
{
    m_buttonAlwaysVisible = visible;
    updateButtonVisibility();
}

bool DisclosureWidget::isUnderMouse() const
{
    // Asks for the topmost widget at the cursor, so the answer is false while another window
    // covers this one.
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    return under && (under == this || under == m_label || under == m_button);
}

void DisclosureWidget::updateButtonVisibility()
{
    m_button->setVisible(m_buttonAlwaysVisible || isUnderMouse());
}

void DisclosureWidget::showState()
{
    m_button->setIcon(m_concealed ? m_concealedIcon : m_revealedIcon);
    // A destroyed widget leaves a null entry in the list, hence the check.
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (widget)
            widget->setVisible(!m_concealed);
    }
}

void DisclosureWidget::refreshTooltip()
{
    m_button->setToolTip(m_concealed ? m_revealTooltip : m_concealTooltip);
}

void DisclosureWidget::addWidget(QWidget *widget)
{
    if (!widget || m_widgets.contains(widget))
        return;
    m_widgets.append(widget);
    m_button->setIcon(m_concealed ? m_concealedIcon : m_revealedIcon);
    widget->setVisible(!m_concealed);
    refreshTooltip();
}

void DisclosureWidget::setPropertyValue(EnvironmentPropertyValue *setting)
{
    // Stored before the value is applied, so the reveal() or conceal() below writes that same
    // value back to the setting.
    m_setting = setting;
    if (!setting)
        return;
    if (setting->booleanValue())
        reveal();
    else
        conceal();
}

void DisclosureWidget::setConcealed(bool concealed)
{
    if (concealed)
        conceal();
    else
        reveal();
}

void DisclosureWidget::reveal()
{
    // Set first, because showState() and refreshTooltip() read the flag.
    m_concealed = false;
    showState();
    m_label->setSecondTextShown(false);
    refreshTooltip();
    if (m_setting)
        m_setting->setValue(true);
    // Emitted last, so receivers find the flag, the widgets and the setting already updated.
    Q_EMIT revealed();
}

void DisclosureWidget::conceal()
{
    m_concealed = true;
    showState();
    m_label->setSecondTextShown(true);
    refreshTooltip();
    if (m_setting)
        m_setting->setValue(false);
    Q_EMIT concealed();
}

void DisclosureWidget::toggle()
{
    if (m_concealed)
        reveal();
    else
        conceal();
}

void DisclosureWidget::setText(const QString &text)
{
    // Where mnemonics are enabled, "&Options" gives Alt+O. A text without one gives an empty
    // sequence, which leaves the shortcut without a key.
    m_shortcut->setKey(QKeySequence::mnemonic(text));
    m_label->setText(text);
}

void DisclosureWidget::setConcealTooltip(const QString &text)
{
    m_concealTooltip = text;
    refreshTooltip();
}

void DisclosureWidget::setRevealTooltip(const QString &text)
{
    m_revealTooltip = text;
    refreshTooltip();
}

void DisclosureWidget::mousePressEvent(QMouseEvent *event)
{
    // Toggles on the press, not the release. The button handles left clicks on itself, so they do
    // not toggle a second time here.
    if (event->button() == Qt::LeftButton)
        toggle();
}

void DisclosureWidget::enterEvent(QEnterEvent *event)
{
    if (!m_buttonAlwaysVisible)
        m_button->show();
    QWidget::enterEvent(event);
}

void DisclosureWidget::leaveEvent(QEvent *event)
{
    if (!m_buttonAlwaysVisible && !isUnderMouse())
        m_button->hide();
    QWidget::leaveEvent(event);
}
