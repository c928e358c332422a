/*
 * Declares a link-like label whose link is separate from its visible text: the text and pixmap are
 * painted, while the link only travels in the signals.
 */
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A one-line label: an optional pixmap, then a text in the link colour,
// underlined while the pointer is over it. Clicks report the label's link.
class PixmapLabel : public QWidget
{
    Q_OBJECT

public:
    explicit PixmapLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString link() const { return m_link; }
    // Needs no repaint, as the link is not drawn; the next click or hover reports the new value.
    void setLink(const QString &link) { m_link = link; }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);
    virtual void setSpacing(int spacing);
    virtual void setMargin(int margin);
    int spacing() const { return m_spacing; }
    int margin() const { return m_margin; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    // A square of the style's small icon size, whatever the text, so a layout may shrink the label
    // and let the text elide.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void linkClicked(const QString &link);
    // Carries the link when the pointer enters and an empty string when it leaves.
    void linkHighlighted(const QString &link);
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QString m_text;
    QString m_link;
    int m_margin = 2;
    int m_spacing = 4;
    bool m_hovered = false;
};
