#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;
class QTimer;

// The framework's own tool-tip window: a framed top-level label that can
// show rich text with links. It stays while the pointer is over its widget's
// hot rectangle and hides itself 300 ms after the user moves on, clicks,
// scrolls or types. It watches the events of the whole application and
// never consumes one.
class StudioToolTip : public QFrame
{
    Q_OBJECT

public:
    static constexpr int HideDelayMs = 300;

    explicit StudioToolTip(QWidget *parent = nullptr);

    // Shows `text` at the global position, moved left or up where it would
    // pass the right or bottom edge of the widget's screen (but never past
    // its left or top edge). `hotRect`, in the widget's coordinates, keeps
    // the tip open while the pointer stays inside it; a null rectangle sets
    // no limit.
    void showText(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect);

    QWidget *watchedWidget() const { return m_watchedWidget; }
    QRect tipRect() const { return m_tipRect; }
    QLabel *label() const { return m_label; }
    const QTimer *hideTimer() const { return m_hideTimer; }

    // Starts the hide timer (300 ms) unless it is already running.
    void startHideTimer();

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // A link of the label: hides the tip and has the host open the link.
    virtual void linkActivated(const QString &link);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool hidesOnKey(const QEvent *event) const;

    QPointer<QWidget> m_watchedWidget;
    QRect m_tipRect;
    QLabel *m_label;
    QTimer *m_hideTimer;
};
