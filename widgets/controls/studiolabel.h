#pragma once

#include "widgets/kernel/studiolineargradient.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QPainter;

// A label that can paint a gradient behind its text (inside its frame) and
// reports double clicks and context-menu requests as signals instead of
// passing them on.
class StudioLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StudioLabel(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    explicit StudioLabel(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                         Qt::WindowFlags flags = {});

    // Takes the gradient and its text colour for the label's text; the label
    // then draws no background of its own. Does not repaint by itself.
    void setGradient(const StudioLinearGradient &gradient);
    const StudioLinearGradient &gradient() const { return m_gradient; }

Q_SIGNALS:
    void contextMenuRequested(const QPoint &globalPos);
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // Whether the gradient names a preset (edge bits alone are no fill).
    bool hasGradientFill() const;
    // Paints the gradient left to right over the contents rectangle.
    void paintGradient(QPainter &painter) const;

private:
    StudioLinearGradient m_gradient;
};

// A row of up to twenty segments, each an optional icon and an optional
// text (plain or bold), laid out left to right; the tip line of menus and the
// connection field of the status area. Indices outside 0 to 19 are ignored.
class TextIconLabel : public StudioLabel
{
    Q_OBJECT

public:
    static constexpr int SegmentCount = 20;

    explicit TextIconLabel(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    virtual void setPixmap(int index, const QPixmap &pixmap);
    virtual void setText(int index, const QString &text);
    virtual void setBold(int index, bool bold);
    QPixmap pixmap(int index) const;
    QString text(int index) const;
    bool isBold(int index) const;

    // Extra room that goes with each icon.
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }
    // 1: each icon before its text; 2: icons at the right edge; else none.
    void setIconPosition(int position);
    int iconPosition() const { return m_iconPosition; }
    void setLeftMargin(int margin);
    int leftMargin() const { return m_leftMargin; }
    // Added twice to the height of the size hint.
    void setVerticalMargin(int margin);
    int verticalMargin() const { return m_verticalMargin; }

    // Empties every segment.
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static bool isIndex(int index) { return index >= 0 && index < SegmentCount; }
    const QFont &segmentFont(int index) const;

    QString m_texts[SegmentCount];
    QPixmap m_pixmaps[SegmentCount];
    bool m_bold[SegmentCount] = {};
    int m_spacing = 0;
    int m_iconPosition = 1;
    int m_leftMargin = 2;
    int m_verticalMargin = 0;
    // Taken once from the font at construction; later font changes leave it.
    QFont m_boldFont;
};
