#pragma once

#include "widgets/controls/studiolabel.h"

#include <QPixmap>

// The large title band at the top of message boxes and of dialogs with a
// title: text in a font 1.9 times the normal size, an optional icon at the
// left, and the label's gradient running left to right behind both.
class MessageBoxTitleLabel : public StudioLabel
{
    Q_OBJECT

public:
    explicit MessageBoxTitleLabel(const QString &text, QWidget *parent = nullptr, bool bold = true);

    // The icon at the left; the text starts 20 pixels right of it.
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};
