#pragma once

#include <QColor>
#include <QToolButton>

// A swatch that stands for one fixed colour (an invalid colour for
// "Automatic", shown white and hatched). Clicking it announces the colour and
// closes the menu it sits in.
class StaticColorToolButton : public QToolButton
{
    Q_OBJECT

public:
    StaticColorToolButton(QWidget *parent, const QColor &color);

    QColor color() const { return m_color; }
    QSize minimumSizeHint() const override { return {18, 18}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

    // The swatch of a colour within `rect`: solid, or white with black
    // backward diagonals for Automatic, outlined in `outline`.
    static void paintSwatch(QPainter &painter, const QRect &rect, const QColor &color, const QColor &outline);

public Q_SLOTS:
    // Stores the colour; no signal, no repaint.
    void setColor(const QColor &color) { m_color = color; }
    // Announces the colour, then closes the menu the swatch is shown in.
    void selected();

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// Closes the menu that shows `widget` as an entry, if it is in one.
void closeParentMenu(QWidget *widget);
