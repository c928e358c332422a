#pragma once

#include "widgets/kernel/studiolineargradient.h"

#include <QWidget>

// A plain widget filled top to bottom with a gradient (no fill by default).
class GradientWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GradientWidget(QWidget *parent = nullptr);

    void setGradient(const StudioLinearGradient &gradient);
    const StudioLinearGradient &gradient() const { return m_gradient; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StudioLinearGradient m_gradient;
};
