/*
 * Builds a panel from a disclosure widget, a contents frame below it and an optional gradient bar
 * beside them, and keeps their backgrounds alike. Both constructors end in setUp(), which creates
 * the children the other methods use. A background mode here is one value for two Qt settings: a
 * role means filled with that role, NoRole means no automatic fill.
 */
#include "widgets/controls/disclosurepanel.h"

#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/gradientwidget.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QBoxLayout>

void setWidgetBackgroundMode(QWidget *widget, QPalette::ColorRole role)
{
    if (role == QPalette::NoRole) {
        // The old role stays set on the widget, but widgetBackgroundMode() then returns NoRole
        // because it looks at the fill flag first.
        widget->setAutoFillBackground(false);
        return;
    }
    widget->setBackgroundRole(role);
    widget->setAutoFillBackground(true);
}

QPalette::ColorRole widgetBackgroundMode(const QWidget *widget)
{
    return widget->autoFillBackground() ? widget->backgroundRole() : QPalette::NoRole;
}

DisclosurePanel::DisclosurePanel(int layoutStyle, const QString &text, QWidget *parent, const char *name,
                                 double fontScale)
    : StudioFrame(parent, name)
{
    setUp(layoutStyle, text, fontScale);
}

DisclosurePanel::DisclosurePanel(const QString &text, QWidget *parent, const char *name, double fontScale)
    : DisclosurePanel(DisclosureWidget::TitleFirst, text, parent, name, fontScale)
{
}

void DisclosurePanel::setUp(int layoutStyle, const QString &text, double fontScale)
{
    StudioFrame::setFrameStyle(QFrame::NoFrame);
    m_gradientBar = new GradientWidget(this);
    m_gradientBar->setFixedWidth(25);
    m_gradientBar->hide();
    m_outerLayout = new QHBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->setSpacing(0);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    m_disclosure = new DisclosureWidget(layoutStyle, text, this, nullptr, fontScale);
    m_contents = new QFrame(this);
    m_contentsLayout = new QVBoxLayout(m_contents);
    m_contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_contentsLayout->setSpacing(0);
    // The contents start with the panel's own mode; later changes reach them through
    // setBackgroundMode().
    setWidgetBackgroundMode(m_contents, widgetBackgroundMode(this));
    m_disclosure->addWidget(m_contents);
    inner->addSpacing(4);
    inner->addWidget(m_disclosure, 0);
    inner->addWidget(m_contents, 100);
    inner->addSpacing(4);
    m_outerLayout->addWidget(m_gradientBar, 0);
    m_outerLayout->addLayout(inner, 100);
}

void DisclosurePanel::setGradient(const StudioLinearGradient &gradient)
{
    m_gradientBar->setGradient(gradient);
    // A fill with no bits under PresetMask hides the bar, and the layout gives its 25 pixels to
    // the contents.
    m_gradientBar->setVisible((gradient.fill() & StudioLinearGradient::PresetMask) != 0);
}

void DisclosurePanel::setFrameStyle(int style)
{
    StudioFrame::setFrameStyle(style);
    // The match is exact: Box | Plain is 0x11, while Box | Raised, 0x21, returns here.
    if (style != (QFrame::Box | QFrame::Plain))
        return;
    setLineWidth(1);
    setContentsMargins(1, 1, 1, 1);
    // This margin adds to the widget's own, so the children start 2 pixels inside the edge.
    m_outerLayout->setContentsMargins(1, 1, 1, 1);
}

void DisclosurePanel::setBackgroundMode(QPalette::ColorRole role)
{
    setWidgetBackgroundMode(this, role);
    if (m_disclosure)
        setWidgetBackgroundMode(m_disclosure, role);
    setWidgetBackgroundMode(m_contents, role);
}

void DisclosurePanel::reveal()
{
    m_disclosure->reveal();
}

void DisclosurePanel::conceal()
{
    m_disclosure->conceal();
}
