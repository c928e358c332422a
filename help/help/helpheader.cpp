/*
 * Draws a row of path parts over a title and turns mouse positions into link signals. setPath()
 * stores padded pairs and has layoutParts() compute one rectangle per clickable part; painting and
 * hit testing both use those rectangles by index, so m_path and m_parts must change together.
 * hover() keeps the index of the part under the mouse, which paintEvent() underlines and
 * mousePressEvent() reports.
 */
#include "help/help/helpheader.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const char separator[] = " > ";

QColor hoverColour()
{
    return QColor(19, 100, 196);
}

} // namespace

HelpHeader::HelpHeader(QWidget *parent, const char *name)
    : QFrame(parent),
      m_titleFont(QStringLiteral("Verdana"), 16, QFont::Normal),
      m_partFont(QStringLiteral("Verdana"), 8, QFont::Normal),
      m_titleMetrics(m_titleFont),
      m_partMetrics(m_partFont)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFixedHeight(m_titleMetrics.lineSpacing() + m_partMetrics.lineSpacing() + 20);
}

void HelpHeader::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
    Q_EMIT titleChanged(title);
}

void HelpHeader::setPath(const QStringList &path)
{
    QStringList padded = path;
    // One pair {A, a} becomes {A, a, A, a}: two pairs, of which layoutParts() makes one part. An
    // empty path ends as four empty texts, whose empty link hover() passes over.
    while (padded.size() <= 3) {
        padded.append(path.value(0));
        padded.append(path.value(1));
    }
    if (padded == m_path)
        return;
    m_path = padded;
    layoutParts();
    unsetCursor();
    update();
}

void HelpHeader::layoutParts()
{
    m_parts.clear();
    int x = 10;
    const int top = contentsRect().top();
    const int pairs = int(m_path.size() / 2);
    // The last pair gets no rectangle: six texts are three pairs and give parts 0 and 1.
    for (int i = 0; i <= pairs - 2; ++i) {
        const int width = m_partMetrics.horizontalAdvance(partText(i));
        // QRect counts its second corner as inside, hence the - 1 and the top + 4: the height is
        // exactly one line spacing.
        m_parts.append(QRect(QPoint(x, top + 5), QPoint(x + width - 1, top + 4 + m_partMetrics.lineSpacing())));
        x += width + m_partMetrics.horizontalAdvance(QLatin1String(separator));
    }
}

void HelpHeader::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    ++m_paintCount;
    QPainter painter(this);
    QFont underlined = m_partFont;
    underlined.setUnderline(true);
    for (int i = 0; i < m_parts.size(); ++i) {
        const QRect &part = m_parts.at(i);
        const bool hovered = i == m_hovered;
        painter.setFont(hovered ? underlined : m_partFont);
        painter.setPen(hovered ? hoverColour() : palette().color(QPalette::Shadow));
        painter.drawText(part, Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine, partText(i));
        // Back to the plain font, so that the separator after a hovered part isn't underlined.
        // Drawing at a point takes the baseline, hence the added ascent.
        painter.setFont(m_partFont);
        if (i != m_parts.size() - 1)
            painter.drawText(QPoint(part.right() + 1, part.top() + m_partMetrics.ascent()),
                             QLatin1String(separator));
    }
    const QRect contents = contentsRect();
    const QString elided = fontMetrics().elidedText(m_title, Qt::ElideRight, contents.width() - 10);
    painter.setFont(m_titleFont);
    painter.setPen(palette().color(QPalette::WindowText));
    // With line spacings of 12 and 26 the header is 58 high: the title area covers rows 22 to 52
    // and the bottom line lies at 57.
    const QRect titleArea(QPoint(10, contents.top() + m_partMetrics.lineSpacing() + 10),
                          QSize(contents.width() - 10, m_titleMetrics.lineSpacing() + 5));
    painter.drawText(titleArea, Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine, elided);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void HelpHeader::hover(const QPoint &position)
{
    int candidate = -1;
    for (int i = 0; i < m_parts.size(); ++i) {
        if (m_parts.at(i).contains(position) && !partLink(i).isEmpty())
            candidate = i;
    }
    if (candidate != m_hovered) {
        // setPath() leaves m_hovered as it was, so the index may lie past the end of a shorter new
        // row.
        if (m_hovered >= 0 && m_hovered < m_parts.size())
            update(m_parts.at(m_hovered));
        m_hovered = candidate;
        if (candidate < 0) {
            Q_EMIT linkHighlighted(QString());
        } else {
            update(m_parts.at(candidate));
            Q_EMIT linkHighlighted(partLink(candidate));
        }
    }
    if (m_hovered >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void HelpHeader::mouseMoveEvent(QMouseEvent *event)
{
    hover(event->position().toPoint());
}

void HelpHeader::mousePressEvent(QMouseEvent *event)
{
    // A press may come without a move before it, so the part is found anew here.
    hover(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_hovered >= 0)
        Q_EMIT linkClicked(partLink(m_hovered));
}

void HelpHeader::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (m_hovered >= 0) {
        m_hovered = -1;
        update();
    }
    unsetCursor();
}
