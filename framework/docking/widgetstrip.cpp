/*
 * Stacks rows of widgets in a frame, and builds on that a slider with a step button at either end.
 * Additions go to the row made last; earlier rows stay in the outer layout, but the strip keeps no
 * pointer to them. So rows are filled in order, with newRow() called between them.
 */
#include "framework/docking/widgetstrip.h"

#include "icons/iconregistry.h"
#include "framework/docking/widgetstripseparator.h"

#include <QBoxLayout>
#include <QIcon>
#include <QSlider>
#include <QToolButton>

WidgetStrip::WidgetStrip(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags)
{
    setFrameStyle(QFrame::NoFrame);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->setSpacing(0);
    // Keeps the frame from being made smaller than its contents need.
    m_outerLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // Gives the strip a current row from the start, so the methods that add to it need no null
    // check.
    newRow();
}

void WidgetStrip::newRow()
{
    m_rowLayout = new QHBoxLayout;
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setAlignment(Qt::AlignLeft);
    // The row is made without a parent; this call hands it to the outer layout, which then owns
    // it.
    m_outerLayout->addLayout(m_rowLayout);
}

void WidgetStrip::addLayout(QLayout *layout)
{
    m_rowLayout->addLayout(layout, 0);
}

namespace widgetstrip {

// Empties a layout, nested layouts first; widgets leave through the event loop.
void takeItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once because the deletion waits for the event loop. The delay lets a
            // widget's own signal handler clear the strip it sits in.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *nested = item->layout()) {
            // Has to happen before the nested layout is deleted: deleting a layout does not delete
            // its widgets, which would stay behind as children of the strip.
            takeItems(nested);
        }
        // A nested layout is its own item.
        delete item;
    }
}

} // namespace widgetstrip

void WidgetStrip::clear()
{
    // Empties the current row but keeps its layout, so it can be filled again; earlier rows are
    // untouched.
    widgetstrip::takeItems(m_rowLayout);
}

WidgetStrip::~WidgetStrip() = default;

void WidgetStrip::addSpacing(int size)
{
    m_rowLayout->addSpacing(size);
}

void WidgetStrip::addSeparator()
{
    m_rowLayout->addWidget(new WidgetStripSeparator(this, nullptr, {}), 0);
}

namespace widgetstrip {

QToolButton *makeStepButton(QWidget *parent, const QString &iconName)
{
    auto *button = new QToolButton(parent);
    // A name without an icon leaves the button blank but working.
    if (const QIcon *icon = iconForName(iconName))
        button->setIcon(*icon);
    // Holding the button down repeats clicked(), so the slider keeps stepping.
    button->setAutoRepeat(true);
    button->setAutoRaise(true);
    button->setBackgroundRole(QPalette::Window);
    return button;
}

} // namespace widgetstrip

StudioSlider::StudioSlider(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : WidgetStrip(parent, name, flags)
{
    setBackgroundRole(QPalette::Window);
    m_slider = new QSlider(this);
    m_slider->setBackgroundRole(QPalette::Window);
    m_decreaseButton = widgetstrip::makeStepButton(this, QStringLiteral("Collapse"));
    m_increaseButton = widgetstrip::makeStepButton(this, QStringLiteral("Expand"));
    connect(m_decreaseButton, &QToolButton::clicked, this, &StudioSlider::decreaseClicked);
    connect(m_increaseButton, &QToolButton::clicked, this, &StudioSlider::increaseClicked);
    rowLayout()->addWidget(m_decreaseButton);
    rowLayout()->addSpacing(2);
    rowLayout()->addWidget(m_slider);
    rowLayout()->addSpacing(2);
    rowLayout()->addWidget(m_increaseButton);
}

StudioSlider::~StudioSlider() = default;

void StudioSlider::increaseClicked()
{
    // Moves by the slider's single step and stops at the end of its range, as a key press on the
    // slider would.
    m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void StudioSlider::decreaseClicked()
{
    m_slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
}
