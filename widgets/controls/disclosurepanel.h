#pragma once

#include "widgets/controls/studioframe.h"

#include <QPalette>

class DisclosureWidget;
class GradientWidget;
class QHBoxLayout;
class QVBoxLayout;
class StudioLinearGradient;

// A collapsible section: a disclosure widget above a contents frame that
// follows its state, with an optional gradient bar down the left side. It is
// the options panel that dialogs reveal on request.
class DisclosurePanel : public StudioFrame
{
    Q_OBJECT

public:
    DisclosurePanel(int layoutStyle, const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                    double fontScale = 1.0);
    explicit DisclosurePanel(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                             double fontScale = 1.0);

    DisclosureWidget *disclosureWidget() const { return m_disclosure; }
    // Put the panel's controls into this frame, through its layout.
    QFrame *contents() const { return m_contents; }
    QVBoxLayout *contentsLayout() const { return m_contentsLayout; }
    GradientWidget *gradientBar() const { return m_gradientBar; }

    // Shows the bar for a gradient with a preset, hides it otherwise.
    void setGradient(const StudioLinearGradient &gradient);
    // A plain box also gets a one-pixel margin inside.
    void setFrameStyle(int style);
    // The background of the panel, its disclosure widget and its contents:
    // filled with a palette role, or none (the parent shows through).
    void setBackgroundMode(QPalette::ColorRole role);

public Q_SLOTS:
    void reveal();
    void conceal();

private:
    void setUp(int layoutStyle, const QString &text, double fontScale);

    DisclosureWidget *m_disclosure = nullptr;
    QFrame *m_contents = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    GradientWidget *m_gradientBar = nullptr;
    QHBoxLayout *m_outerLayout = nullptr;
};

// Qt 4's background mode of a widget: a palette role it is filled with, or
// NoRole for none.
void setWidgetBackgroundMode(QWidget *widget, QPalette::ColorRole role);
QPalette::ColorRole widgetBackgroundMode(const QWidget *widget);
