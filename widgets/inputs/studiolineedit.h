#pragma once

#include "widgets/kernel/studiolineargradient.h"

#include <QLineEdit>
#include <QRect>
#include <QString>

// The single-line text field of the framework: a grey italic hint while it
// is empty (with an optional progress bar behind it), a rounded badge at its
// right end that can be made clickable, a first click that selects the whole
// text, and Up and Down left to the parent (lists under search fields).
class StudioLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // An empty field whose hint also shows while it has the focus.
    explicit StudioLineEdit(QWidget *parent = nullptr, const char *name = nullptr);
    // A field holding `text` whose hint shows only without the focus.
    explicit StudioLineEdit(const QString &text, QWidget *parent = nullptr, const char *name = nullptr);

    void setHintText(const QString &text);
    QString hintText() const { return m_hintText; }
    bool hintAlwaysShown() const { return m_hintAlwaysShown; }
    bool badgeAlwaysShown() const { return m_badgeAlwaysShown; }

    // The badge: an empty text removes it. A hover gradient whose preset
    // number (low byte) is not 0 makes it clickable. Nothing happens (not even
    // a repaint) when the text and the preset numbers stay the same.
    void setBadge(const QString &text, const StudioLinearGradient &normal, const StudioLinearGradient &hover);
    // The same gradient normal and hovered.
    void setBadge(const QString &text, const StudioLinearGradient &gradient);
    // The default colours (preset 33), clickable.
    void setBadge(const QString &text);
    QString badgeText() const { return m_badgeText; }
    const StudioLinearGradient &badgeGradient() const { return m_badgeGradient; }
    const StudioLinearGradient &badgeHoverGradient() const { return m_badgeHoverGradient; }
    bool isBadgeClickable() const;
    // Where the badge was last painted; null while none is shown.
    QRect badgeRect() const { return m_badgeRect; }

    // The part of the bar drawn behind the hint; 0 draws none. The bar shows
    // only together with the hint.
    void setProgress(double fraction);
    double progress() const { return m_progress; }

public Q_SLOTS:
    virtual void setHintAlwaysShown(bool shown);
    virtual void setBadgeAlwaysShown(bool shown);

Q_SIGNALS:
    void badgeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont hintFont() const;
    QRect hintRect() const;
    void paintHint(QPainter &painter);
    bool isOverClickableBadge(const QPoint &pos) const;

    QString m_hintText;
    QString m_badgeText;
    bool m_hintAlwaysShown;
    bool m_badgeAlwaysShown = true;
    // Armed by each focus-in: the next press and release only take the focus.
    bool m_swallowClick = false;
    bool m_badgeHovered = false;
    StudioLinearGradient m_badgeGradient;
    StudioLinearGradient m_badgeHoverGradient;
    QRect m_badgeRect;
    double m_progress = 0.0;
};
