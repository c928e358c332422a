#pragma once

// The header above a help page: the page's way through the help contents as
// a row of clickable parts (" > " between them) and below it the page's
// title, elided, with a line along the bottom. Both texts are drawn as plain
// text: titles come from packages' own index files.

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class HelpHeader : public QFrame
{
    Q_OBJECT

public:
    explicit HelpHeader(QWidget *parent = nullptr, const char *name = nullptr);

    // Stores the title and repaints when it differs from the stored one.
    virtual void setTitle(const QString &title);
    // Pairs of (text, link), outermost first; fewer than four texts are
    // padded with copies of the first pair, so that a single page shows its
    // own title as the one part. An equal path changes nothing.
    virtual void setPath(const QStringList &path);

    QString title() const { return m_title; }
    QStringList path() const { return m_path; }
    // The rectangles of the clickable parts (all pairs but the last).
    QList<QRect> partRectangles() const { return m_parts; }
    int hoveredPart() const { return m_hovered; }
    // Paint events handled so far (tests of needless repaints).
    int paintCount() const { return m_paintCount; }

Q_SIGNALS:
    void linkClicked(const QString &link);
    // The title changed (the shown page's).
    void titleChanged(const QString &title);
    // A part's link when the mouse moved onto it; a null text off all parts.
    void linkHighlighted(const QString &link);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutParts();
    void hover(const QPoint &position);
    QString partText(int index) const { return m_path.value(2 * index); }
    QString partLink(int index) const { return m_path.value(2 * index + 1); }

    QStringList m_path;
    QList<QRect> m_parts;
    QString m_title;
    QFont m_titleFont;
    QFont m_partFont;
    QFontMetrics m_titleMetrics;
    QFontMetrics m_partMetrics;
    int m_hovered = -1;
    int m_paintCount = 0;
};
