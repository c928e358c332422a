/*
 * Draws register diagrams in a scrolling area. showElement lays the registers out into m_diagrams,
 * sorts them by source line and sets the contents size, from which the scroll bar ranges follow.
 * Painting moves the painter by the scroll position and draws the diagrams near the exposed part.
 * The diagrams hold contents coordinates, so scrolling changes nothing in them.
 */
#include "debugwindows/datasheetpane.h"

#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QFont familiesFont(const QStringList &families, int pointSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

// The cell of the fields from position `v` (0 = the leftmost bit) for `span`
// bits, both ends included as the datasheet draws them.
QRect cellRect(const RegisterDiagram &diagram, int v, int span, int top, int bottom)
{
    // QRect counts both corners as inside, so neighbouring cells share a border column: with a
    // cellWidth of 20, position 0 covers x 20 to 40 and position 1 covers 40 to 60.
    return QRect(QPoint(20 + v * diagram.cellWidth, top), QPoint(20 + (v + span) * diagram.cellWidth, bottom));
}

} // namespace

DatasheetPane::DatasheetPane(QWidget *parent)
    : QAbstractScrollArea(parent),
      m_fieldFont(familiesFont({QStringLiteral("Arial"), QStringLiteral("helvetica"), QStringLiteral("Courier New"),
                                QStringLiteral("courier")},
                               9)),
      m_titleFont(familiesFont({QStringLiteral("Arial"), QStringLiteral("helvetica")}, 10))
{
    m_smallFont = QFont(font().family(), 6);
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    // With both bars always shown the viewport size does not depend on the contents, so setting a
    // range cannot change the size it was computed from.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Appends to m_diagrams without sorting or setting the contents size; showElement does both
// afterwards. The text width function holds its own copy of the font metrics.
void DatasheetPane::addRegisters(const XMLNode *element, int &y)
{
    const QFontMetrics field(m_fieldFont);
    DatasheetMetrics metrics{QFontMetrics(m_titleFont).lineSpacing(),
                             [field](const QString &text) { return field.horizontalAdvance(text); }};
    layOutRegisters(element, y, metrics, m_diagrams);
}

void DatasheetPane::clear()
{
    m_diagrams.clear();
    setContentsSize(QSize(0, 0));
}

void DatasheetPane::showElement(const XMLNode *element)
{
    m_diagrams.clear();
    // The first title then starts at 10.
    int y = -2 * QFontMetrics(m_titleFont).lineSpacing() - 10;
    addRegisters(element, y);
    // scrollToLine does a binary search and needs this order. Each diagram carries its own y, so
    // sorting does not move it on the pane, and the stable sort keeps registers of the same line
    // in layout order.
    std::stable_sort(m_diagrams.begin(), m_diagrams.end(),
                     [](const RegisterDiagram &a, const RegisterDiagram &b) { return a.line < b.line; });
    setContentsSize(QSize(1000, y + 40));
}

void DatasheetPane::scrollToLine(int line)
{
    const auto after = std::upper_bound(m_diagrams.begin(), m_diagrams.end(), line,
                                        [](int l, const RegisterDiagram &d) { return l < d.line; });
    if (after == m_diagrams.begin())
        return;
    verticalScrollBar()->setValue((after - 1)->y - 10);
}

void DatasheetPane::setContentsSize(const QSize &size)
{
    m_contentsSize = size;
    updateScrollBars();
    viewport()->update();
}

void DatasheetPane::updateScrollBars()
{
    const QSize view = viewport()->size();
    // The range is the part of the contents that does not fit: 1000 wide in a view of 600 gives 0
    // to 400. A view larger than the contents gives 0 to 0 instead of a negative end.
    horizontalScrollBar()->setRange(0, std::max(0, m_contentsSize.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, m_contentsSize.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void DatasheetPane::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DatasheetPane::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    painter.translate(-x, -y);
    // The exposed rectangle comes in viewport coordinates and is shifted to match the translated
    // painter.
    const QRect clip = event->rect().translated(x, y);
    drawContents(&painter, clip.x(), clip.y(), clip.width(), clip.height());
}

void DatasheetPane::drawContents(QPainter *painter, int clipX, int clipY, int clipWidth, int clipHeight)
{
    painter->fillRect(QRect(clipX, clipY, clipWidth, clipHeight), palette().color(QPalette::Base));
    for (const RegisterDiagram &diagram : m_diagrams) {
        // diagram.y is the top of the title, so the test must allow for the title and the cells
        // below it. With clipY 500 and rowHeight 60, diagrams from y 400 on are drawn.
        if (diagram.y >= clipY - 40 - diagram.rowHeight && diagram.y <= clipY + clipHeight + 40)
            drawDiagram(painter, diagram);
    }
}

void DatasheetPane::drawDiagram(QPainter *painter, const RegisterDiagram &diagram)
{
    const StudioLinearGradient title(3868);
    StudioLinearGradient reserved(3873);
    const QColor reservedEdge = reserved.stops().isEmpty() ? QColor() : reserved.stops().first();
    reserved.setLeftColor(reservedEdge);
    reserved.setRightColor(reservedEdge);
    reserved.setTopColor(reservedEdge);
    reserved.setBottomColor(reservedEdge);

    const QFontMetrics titleMetrics(m_titleFont);
    painter->setFont(m_titleFont);
    const int nameWidth = titleMetrics.horizontalAdvance(diagram.name);
    // The box is 40 pixels wider than the name, and the badge starts 10 pixels after its right
    // edge.
    const QRect titleBox(QPoint(20, diagram.y), QPoint(nameWidth + 59, diagram.y + titleMetrics.height() + 1));
    title.paint(painter, titleBox, true, 0);
    painter->setPen(QColor(64, 64, 64));
    painter->drawText(titleBox, Qt::AlignCenter, diagram.name);

    if (!diagram.access.isEmpty() && diagram.access != QLatin1String("ReadWrite")
        && diagram.access != QLatin1String("Read/Write")) {
        QFont badgeFont = painter->font();
        badgeFont.setPointSize(int(badgeFont.pointSizeF() * 0.8));
        const QPixmap badge = badgePixmap(StudioLinearGradient(3841), diagram.access, badgeFont, 5, 0, 7);
        painter->drawPixmap(nameWidth + 70, diagram.y + (titleMetrics.height() - badge.height()) / 2, badge);
    }

    const int top = diagram.y + titleMetrics.lineSpacing();
    const int bottom = top + diagram.rowHeight - 1;
    const QFontMetrics small(m_smallFont);
    // v counts positions from the left, while high is the bit number that indexes the diagram's
    // arrays. With 32 bits and a span of 8 at bit 31, the cell covers bits 31 to 24 and the next
    // one starts at v 8, bit 23. A span of 0 counts as 1, otherwise the loop would never advance.
    for (int v = 0; v < diagram.bitCount;) {
        const int high = diagram.bitCount - 1 - v;
        const int span = std::max(1, diagram.spans[high]);
        const QRect cell = cellRect(diagram, v, span, top, bottom);
        const QString &name = diagram.fieldNames[high];
        const StudioLinearGradient &fill = name.isEmpty() ? reserved : title;
        fill.paint(painter, cell, true, 0);
        painter->setPen(fill.bottomColor());
        for (int i = v + 1; i < v + span; ++i)
            painter->drawLine(10 + i * diagram.cellWidth, bottom - 4, 10 + i * diagram.cellWidth, bottom);
        painter->setPen(fill.textColor());
        painter->setFont(m_fieldFont);
        if (span * diagram.cellWidth < diagram.textWidths[high] + 10) {
            // Turned on its side: the text runs down the cell.
            painter->save();
            painter->translate(cell.center());
            painter->rotate(90);
            // After the turn the origin is the cell's centre and x runs down the cell, so height
            // and width change places.
            const QRect turned(-cell.height() / 2, -cell.width() / 2, cell.height(), cell.width());
            painter->drawText(turned, Qt::AlignCenter | Qt::TextHideMnemonic, name);
            painter->restore();
        } else {
            painter->drawText(cell, Qt::AlignCenter | Qt::TextHideMnemonic, name);
        }
        painter->setFont(m_smallFont);
        // The top of this rectangle lies one small text line above the end of the cell. The shift
        // of 2 insets the high number from the left edge, and moving back by 4 insets the low
        // number by 2 from the right edge. A one-bit cell gets a single number.
        QRect numbers = cell.translated(2, diagram.rowHeight - small.lineSpacing());
        painter->drawText(numbers, 0, QString::number(high));
        numbers.translate(-4, 0);
        if (span > 1)
            painter->drawText(numbers, Qt::AlignRight | Qt::TextHideMnemonic, QString::number(high - span + 1));
        v += span;
    }
}

void DatasheetPane::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        break;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        break;
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    default:
        break;
    }
    // Keys without a case are accepted as well, so they do not go on to the parent widget.
    event->accept();
}
