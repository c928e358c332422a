/*
 * Draws flat buttons that look like links and can be clicked or dragged away as a bookmark. The
 * base class records where the mouse was pressed, and a later move that goes far enough starts the
 * drag instead of a click. Both subclasses paint by calling beginLinkPaint first, which prepares
 * background, font and pen, and then draw their elided text. Their minimumSizeHint uses the same
 * margins as their paintEvent, so the two must be changed together.
 */
#include "widgets/menus/linkbutton.h"

#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/filetypes.h"
#include "support/gui/widgethelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

LinkButtonBase::LinkButtonBase(QWidget *parent, const QString &text, const QString &secondText, double scale)
    : QToolButton(parent), m_text(text), m_secondText(secondText)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    if (scale != 1.0) {
        QFont scaled = font();
        // A font sized in pixels reports a point size of -1 and stays unscaled. The product is
        // cut, not rounded: 9 points at scale 1.5 give 13.
        if (scaled.pointSize() > 0)
            scaled.setPointSize(int(scaled.pointSize() * scale));
        setFont(scaled);
    }
}

QColor LinkButtonBase::linkColor()
{
    return QColor(0, 51, 128);
}

int LinkButtonBase::hintHeight() const
{
    const int spacing = fontMetrics().lineSpacing();
    // The two cases meet at 16: a spacing of 15 gives the minimum of 18, 16 also gives 18, and 20
    // gives 22.
    return spacing < 16 ? 18 : spacing + 2;
}

QSize LinkButtonBase::sizeHint() const
{
    // The call is virtual, so the preferred size is the subclass's minimum size.
    return minimumSizeHint();
}

void LinkButtonBase::mousePressEvent(QMouseEvent *event)
{
    // Kept because mouseMoveEvent measures the drag distance from this point, not from the
    // previous move.
    m_pressPosition = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void LinkButtonBase::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint moved = event->position().toPoint() - m_pressPosition;
    // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 5
    // down counts as 11 and starts the drag. Moves with no button held never do.
    if (event->buttons() == Qt::NoButton || moved.manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    event->accept();
    startBookmarkDrag();
    // The drag took the release: the button must not stay down or click.
    setDown(false);
}

void LinkButtonBase::startBookmarkDrag()
{
    (new BookmarkDragObject(this, nullptr, m_bookmark))->dragCopy();
}

void LinkButtonBase::beginLinkPaint(QPainter &painter)
{
    // With WA_NoSystemBackground set, the fill is skipped so that whatever is already behind the
    // text stays visible.
    if (!testAttribute(Qt::WA_NoSystemBackground))
        painter.fillRect(rect(), palette().color(QPalette::Base));
    if (testAttribute(Qt::WA_UnderMouse)) {
        // The underline goes on the painter's font only; the widget's own font, which the size
        // hints and eliding measure with, stays the same while the mouse is over the link.
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
    }
    painter.setPen(linkColor());
}

LinkButton::LinkButton(QWidget *parent, const QString &text, QObject *receiver, const char *member,
                       const QPixmap &pixmap, double scale)
    : LinkButtonBase(parent, text, QString(), scale), m_pixmap(pixmap)
{
    // The string form of connect is needed because the member arrives as SLOT() text; without a
    // receiver or member the button is left unconnected.
    if (receiver && member)
        connect(this, SIGNAL(clicked()), receiver, member);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

LinkButton::LinkButton(QWidget *parent, const QString &text, const QString &secondText, const QPixmap &pixmap,
                       double scale)
    : LinkButtonBase(parent, text, secondText, scale), m_pixmap(pixmap)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setToolTip(QString(QLatin1String("")));
}

LinkButton::LinkButton(QWidget *parent, const QString &text, Bookmark &bookmark, double scale)
    : LinkButtonBase(parent, text, QString(), scale)
{
    QPixmap *icon = bookmarkPixmap(bookmark, 1, FileTypes::instance());
    bookmark.setCachedPixmap(icon, 1);
    // Without an icon m_pixmap stays null with width 0, and the text then starts at x = 10.
    if (icon)
        m_pixmap = *icon;
    m_bookmark = bookmark;
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setToolTip(bookmark.url());
}

void LinkButton::setTrailingPixmap(const QPixmap &pixmap)
{
    m_trailingPixmap = pixmap;
    update();
}

QSize LinkButton::minimumSizeHint() const
{
    // The 15 is 5 before the pixmap, 5 between pixmap and text, and 5 after the text. A 100-pixel
    // text with a 16-pixel pixmap asks for 131, and paintEvent then gives the text x = 26 to 125,
    // exactly 100 pixels.
    return QSize(fontMetrics().horizontalAdvance(m_text) + m_pixmap.width() + 15, hintHeight());
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    beginLinkPaint(painter);
    painter.drawPixmap(5, (height() - m_pixmap.height()) / 2, m_pixmap);
    // From x = pixmap width + 10 up to and including x = width - 6: at its
    // size hint the button shows its whole text.
    QRect textRect(m_pixmap.width() + 10, 0, 0, height());
    textRect.setRight(width() - 6);
    if (!m_trailingPixmap.isNull())
        textRect.setWidth(textRect.width() - m_trailingPixmap.width() - 5);
    const QString shown = elideRight(m_text, fontMetrics(), textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    // Placed after the text as drawn, so it follows a short link in a wide button instead of
    // sitting at the right edge.
    if (!m_trailingPixmap.isNull())
        painter.drawPixmap(textRect.left() + fontMetrics().horizontalAdvance(shown) + 20,
                           (height() + 1 - m_trailingPixmap.height()) / 2, m_trailingPixmap);
}

PlainLinkButton::PlainLinkButton(QWidget *parent, const QString &text, QObject *receiver, const char *member,
                                 double scale)
    : LinkButtonBase(parent, text, QString(), scale)
{
    if (receiver && member)
        connect(this, SIGNAL(clicked()), receiver, member);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
}

PlainLinkButton::PlainLinkButton(QWidget *parent, const QString &text, const QString &secondText, double scale)
    : LinkButtonBase(parent, text, secondText, scale)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    setToolTip(QString(QLatin1String("")));
}

PlainLinkButton::PlainLinkButton(QWidget *parent, const QString &text, const Bookmark &bookmark, double scale)
    : LinkButtonBase(parent, text, QString(), scale)
{
    m_bookmark = bookmark;
    setToolTip(QString(QLatin1String("")));
}

QSize PlainLinkButton::minimumSizeHint() const
{
    // No margin is added because paintEvent draws the text across the whole width.
    return QSize(fontMetrics().horizontalAdvance(m_text), hintHeight());
}

void PlainLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    beginLinkPaint(painter);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, elideRight(m_text, fontMetrics(), width()));
}
