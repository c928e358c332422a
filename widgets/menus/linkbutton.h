#pragma once

#include "support/bookmark.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QToolButton>

// What both link buttons share: a flat button with a pointing-hand cursor
// that shows its text as a link (underlined under the mouse) and can be
// dragged away as its bookmark once the mouse moves the drag distance.
class LinkButtonBase : public QToolButton
{
    Q_OBJECT

public:
    QString linkText() const { return m_text; }
    QString secondText() const { return m_secondText; }
    Bookmark bookmark() const { return m_bookmark; }

    static QColor linkColor();
    QSize sizeHint() const override;

protected:
    // A scale other than exactly 1.0 sets the font to int(points * scale).
    LinkButtonBase(QWidget *parent, const QString &text, const QString &secondText, double scale);

    // 18 when the font's line spacing is below 16, else the spacing + 2.
    int hintHeight() const;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Fills with the Base colour and sets up the painter for the link text.
    void beginLinkPaint(QPainter &painter);
    // Runs the bookmark drag (waits for the drop).
    virtual void startBookmarkDrag();

    QString m_text;
    QString m_secondText;
    Bookmark m_bookmark;
    QPoint m_pressPosition;
};

// A link with a leading icon and an optional trailing pixmap after the text.
class LinkButton : public LinkButtonBase
{
    Q_OBJECT

public:
    // clicked() goes to the receiver's member (a SLOT() signature).
    LinkButton(QWidget *parent, const QString &text, QObject *receiver, const char *member, const QPixmap &pixmap,
               double scale = 1.0);
    LinkButton(QWidget *parent, const QString &text, const QString &secondText, const QPixmap &pixmap,
               double scale = 1.0);
    // The icon is the bookmark's own (code 1, file icons from the registry),
    // and it is also left in the caller's record as its cached icon.
    LinkButton(QWidget *parent, const QString &text, Bookmark &bookmark, double scale = 1.0);

    void setTrailingPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    QPixmap trailingPixmap() const { return m_trailingPixmap; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QPixmap m_trailingPixmap;
};

// A link of text alone.
class PlainLinkButton : public LinkButtonBase
{
    Q_OBJECT

public:
    PlainLinkButton(QWidget *parent, const QString &text, QObject *receiver, const char *member, double scale = 1.0);
    PlainLinkButton(QWidget *parent, const QString &text, const QString &secondText, double scale = 1.0);
    PlainLinkButton(QWidget *parent, const QString &text, const Bookmark &bookmark, double scale = 1.0);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
