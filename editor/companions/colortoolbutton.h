#pragma once

#include <QColor>
#include <QToolButton>

#include <functional>

class ColorGrid;
class QTimer;
class StaticColorToolButton;
class StudioPopupMenu;

// A button that shows the current colour (invalid = Automatic) and opens a
// menu with the colour grid, an "Automatic" entry and "More Colors...".
// With a popup delay of 0 the menu drops down from a 9-pixel strip along
// the right edge and a click elsewhere opens the colour dialog; with a delay
// a press anywhere is a button press that pops the menu up after the delay.
class ColorToolButton : public QToolButton
{
    Q_OBJECT

public:
    // Asks for a colour: initial colour, parent, whether to offer alpha; an
    // invalid answer means cancelled.
    using ColorDialog = std::function<QColor(const QColor &, QWidget *, bool)>;

    ColorToolButton(const QColor &color, QWidget *parent);
    ~ColorToolButton() override;

    QColor color() const { return m_color; }
    void setShowAlphaChannel(bool show) { m_showAlpha = show; }
    // The popup delay in milliseconds; 0 (the default) gives the drop-down
    // strip.
    int popupDelay() const { return m_popupDelay; }
    void setPopupDelay(int milliseconds) { m_popupDelay = milliseconds; }
    StudioPopupMenu *popupMenu() const { return m_menu; }
    QSize sizeHint() const override;

    // Replaces the standard colour dialog (for tests); an empty function
    // restores it.
    static void setColorDialog(ColorDialog dialog);

public Q_SLOTS:
    void setColor(const QColor &color);
    // The colour dialog; a valid answer becomes the colour.
    virtual void chooseColor();
    // Fills the menu the first time it is about to show.
    void menuAboutToShow();
    // The part of the button a press treats as the button, and the
    // drop-down strip (empty without one).
    QRect buttonRect() const;
    QRect dropdownRect() const;

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool hasDropdown() const;
    // Runs the menu below the button (or above, to the left or to the
    // right where the screen ends).
    void runMenu();

    QColor m_color;
    ColorGrid *m_grid = nullptr;
    StaticColorToolButton *m_automatic = nullptr;
    bool m_showAlpha = false;
    int m_popupDelay = 0;
    StudioPopupMenu *m_menu = nullptr;
    QTimer *m_popupTimer = nullptr;
};
