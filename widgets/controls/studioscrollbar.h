#pragma once

#include <QScrollBar>

class QTimer;

// A scroll bar that keeps signalling while an arrow is held at the end of
// its range, or while the slider of a bar without range is held, so that a
// view can move or page on beyond its contents. The first signal comes at
// the press, the next after 500 ms and then every 50 ms until the button is
// released or the pointer leaves the bar. Normal scrolling stays with
// QScrollBar.
class StudioScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    // The repeating move; 0 is none.
    enum Direction {
        NoMove = 0,
        Down = 1, Up, Left, Right, DownPage, UpPage, LeftPage, RightPage
    };
    static constexpr int FirstRepeatMs = 500;
    static constexpr int RepeatMs = 50;

    StudioScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr, const char *name = nullptr);

    void setWheelEnabled(bool enabled) { m_wheelEnabled = enabled; }
    bool isWheelEnabled() const { return m_wheelEnabled; }
    // Ends a repetition (when one runs).
    void stopRepeat();

    int repeatDirection() const { return m_repeatDirection; }
    const QTimer *repeatTimer() const { return m_repeatTimer; }

public Q_SLOTS:
    void repeaterTimeout();
    // Emits the signal of the repeating move, never re-entrantly.
    void doEmit();

Q_SIGNALS:
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void moveUpPage();
    void moveDownPage();
    void moveLeftPage();
    void moveRightPage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int directionAt(const QPoint &position) const;

    QTimer *m_repeatTimer;
    int m_repeatDirection = NoMove;
    bool m_wheelEnabled = true;
    bool m_emitting = false;
};
