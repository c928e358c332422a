#pragma once

#include "widgets/controls/studioframe.h"

// A frame that lights its outline up while the mouse is over it and reports
// left clicks; the tiles of choosers and start pages.
class ActiveFrame : public StudioFrame
{
    Q_OBJECT

public:
    explicit ActiveFrame(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    // The outline under the mouse and at rest.
    static QColor hoverColor() { return QColor(185, 215, 252); }
    static QColor restColor() { return QColor(227, 237, 255); }

    // Repaints every widget inside the frame, at every depth.
    void updateChildWidgets();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void drawFrame(QPainter *painter) override;
};
