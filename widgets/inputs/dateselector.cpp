/*
 * Paints a grid of month calendars and moves a selected date through it by keyboard. All positions
 * are multiples of a cell the size of the digit "0", with 24 by 10 cells for each month.
 * measureCells must come first, then resizeEvent works out how many months fit, and painting and
 * makeSelectionVisible use those counts. m_firstMonth is the month at the top left and is kept on
 * its first day, which the stepping from month to month depends on. Holding the mouse button in a
 * corner of the top title row scrolls by timer.
 */
#include "widgets/inputs/dateselector.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {

const char *const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

} // namespace

DateSelector::DateSelector(QWidget *parent, const char *name) : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(QDate::currentDate());
}

DateSelector::DateSelector(const QDate &date, QWidget *parent, const char *name) : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(date);
}

void DateSelector::init(const QDate &date)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollTimer.setObjectName(QStringLiteral("date scroll timer"));
    // The timer is a member as well as a child. Members are destroyed before the QObject base, and
    // the timer then leaves its parent's child list, so it isn't deleted twice.
    m_scrollTimer.setParent(this);
    connect(&m_scrollTimer, &QTimer::timeout, this, &DateSelector::scroll);
    measureCells();
    m_selectedDate = date;
    m_firstMonth = firstOfMonth(date);
}

void DateSelector::measureCells()
{
    const QSize zero = QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral("0"));
    m_cellWidth = zero.width();
    m_cellHeight = zero.height();
    // Lets a window that honours size increments grow by whole months: a cell of 7 by 14 gives
    // steps of 168 by 140.
    setSizeIncrement(24 * m_cellWidth, 10 * m_cellHeight);
}

void DateSelector::setDisplayPeriod(DisplayPeriod period)
{
    m_displayPeriod = period;
}

void DateSelector::setFirstMonth(const QDate &date)
{
    if (date == m_firstMonth)
        return;
    m_firstMonth = firstOfMonth(date);
    update();
}

void DateSelector::previousMonth()
{
    m_firstMonth = monthsBack(m_firstMonth, 1);
    update();
}

void DateSelector::nextMonth()
{
    m_firstMonth = monthsForward(m_firstMonth, 1);
    update();
}

// Returns -1 for an invalid date, so callers that use the result as a step need a valid one.
int DateSelector::daysInMonth(const QDate &date)
{
    if (!date.isValid())
        return -1;
    switch (date.month()) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return QDate::isLeapYear(date.year()) ? 29 : 28;
    }
}

QDate DateSelector::firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

// Starts from the first day, so a long month doesn't clip the result: January 31 and one month
// give February 1.
QDate DateSelector::monthsForward(const QDate &date, int n)
{
    return firstOfMonth(date).addMonths(n);
}

// For n of 0 or less the date comes back as it is, not moved to the first day; a caller that needs
// a month's start must wrap the result in firstOfMonth.
QDate DateSelector::monthsBack(const QDate &date, int n)
{
    return n <= 0 ? date : firstOfMonth(date).addMonths(-n);
}

// The sizes are whole months of 24 by 10 cells: three side by side, three by two for half a year,
// and four by three (96 by 30) for a year.
QSize DateSelector::minimumSizeHint() const
{
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    switch (m_displayPeriod) {
    case OneMonth:
        return QSize(24 * w + 2 * contentsRect().left(), 10 * h);
    case ThreeMonths:
        return QSize(72 * w, 10 * h);
    case SixMonths:
        return QSize(72 * w, 20 * h);
    case OneYear:
        return QSize(96 * w, 30 * h);
    }
    return QSize(24 * w, 10 * h);
}

QSize DateSelector::sizeHint() const
{
    return minimumSizeHint();
}

// Half of what is left beside the whole months, which centres the grid. With a cell 7 wide a month
// takes 168, so a width of 400 holds two, leaves 64 and gives a margin of 32.
int DateSelector::marginX() const
{
    return (width() % (24 * m_cellWidth)) / 2;
}

int DateSelector::marginY() const
{
    return (height() % (10 * m_cellHeight)) / 2;
}

// A widget smaller than one month gets 0 columns or rows. Nothing but background and frame is
// painted then, and dayCellRect returns an empty rectangle.
void DateSelector::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
    m_columns = width() / (24 * m_cellWidth);
    m_rows = height() / (10 * m_cellHeight);
}

void DateSelector::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        measureCells();
    QFrame::changeEvent(event);
}

QRect DateSelector::dayCellRect(const QDate &date) const
{
    if (!date.isValid() || m_columns <= 0 || m_rows <= 0)
        return QRect();
    // Months between the first one shown and the date. From November to February of the next year
    // it is 12 + 2 - 11 = 3, which in a grid of two columns is the second column of the second
    // row.
    const int index = (date.year() - m_firstMonth.year()) * 12 + date.month() - m_firstMonth.month();
    if (index < 0 || index >= m_rows * m_columns)
        return QRect();
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int x = marginX() + (index % m_columns) * 24 * w;
    const int y = marginY() + (index / m_columns) * 10 * h;
    // Monday counts as 0. In a month starting on a Thursday first is 3, so day 14 has p = 16:
    // column 2 (Wednesday) in week row 2.
    const int first = firstOfMonth(date).dayOfWeek() - 1;
    const int p = first + date.day() - 1;
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    // The same formula as in drawMonth; change both together or the rectangle no longer covers the
    // painted day. p is at most 6 + 30 = 36, so there are six week rows. With h and the line
    // spacing at 14 the last ends at 128 of the month's 140 pixels.
    return QRect(x + w + 3 * w * (p % 7), y + h + 16 + lineSpacing * (p / 7 + 1), 3 * w, h);
}

void DateSelector::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.save();
    painter.setClipRect(contentsRect());
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QDate month = m_firstMonth;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            drawMonth(painter, month, marginX() + column * 24 * m_cellWidth, marginY() + row * 10 * m_cellHeight);
            // Adding a month's own length to its first day gives the next month's first day.
            month = month.addDays(daysInMonth(month));
        }
    }
    painter.restore();
    // Drawn after restore(), because the clip to the contents would cut the frame off.
    drawFrame(&painter);
}

// Needs a valid date on the first of a month: the month number indexes the name table, and the
// weekday places day 1.
void DateSelector::drawMonth(QPainter &painter, const QDate &month, int x, int y) const
{
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    // A QRect made from two points includes both corners, hence the -1 that keeps the title from
    // reaching into the next month.
    const QRect title(QPoint(x, y), QPoint(x + 24 * w - 1, y + h + 4));
    painter.fillRect(title, palette().color(QPalette::Window));
    qDrawShadePanel(&painter, title, palette(), false, 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(title, Qt::AlignCenter,
                     QStringLiteral("%1 %2").arg(QString::fromLatin1(monthNames[month.month() - 1])).arg(month.year()));

    // Starts with Monday, to agree with dayOfWeek() - 1 below.
    static const QString letters = QStringLiteral("MTWTFSS");
    for (int i = 0; i < 7; ++i) {
        const QRect cell(QPoint(x + w + 3 * w * i, y + h + 10), QPoint(x + w + 3 * w * i + 3 * w - 1, y + 2 * h + 9));
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, letters.mid(i, 1));
    }
    painter.setPen(palette().color(QPalette::Window));
    painter.drawLine(x + w, y + 2 * h + 13, x + 23 * w, y + 2 * h + 13);

    const int first = month.dayOfWeek() - 1;
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    const int days = daysInMonth(month);
    for (int day = 1; day <= days; ++day) {
        const int p = first + day - 1;
        const QRect cell(x + w + 3 * w * (p % 7), y + h + 16 + lineSpacing * (p / 7 + 1), 3 * w, h);
        drawDay(painter, QDate(month.year(), month.month(), day), cell);
    }
}

// Sets pen and font anew for each day, so bold type or a colour doesn't carry over to the next
// one.
void DateSelector::drawDay(QPainter &painter, const QDate &date, const QRect &rect) const
{
    const DayStyle style = dayStyle(date);
    if (date == m_selectedDate) {
        painter.fillRect(rect.adjusted(3, 0, 1, 0), style.selectedBackgroundColor);
        painter.setPen(style.selectedTextColor);
    } else {
        painter.setPen(style.textColor);
    }
    QFont dayFont = font();
    dayFont.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    dayFont.setItalic(style.italic);
    painter.setFont(dayFont);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, QString::number(date.day()));
    if (date == QDate::currentDate()) {
        painter.setPen(style.todayFrameColor);
        painter.setBrush(Qt::NoBrush);
        const QRect frame = rect.adjusted(3, 0, 2, 0);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so both are reduced first.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
}

// Every date gets the same colours; the selected day and today are told apart in drawDay.
DateSelector::DayStyle DateSelector::dayStyle(const QDate &date) const
{
    Q_UNUSED(date);
    DayStyle style;
    style.textColor = palette().color(QPalette::Text);
    style.backgroundColor = palette().color(QPalette::Base);
    // The style's selection colours: light text on the pale button colour
    // left the selected day all but invisible.
    style.selectedTextColor = palette().color(QPalette::HighlightedText);
    style.selectedBackgroundColor = palette().color(QPalette::Highlight);
    style.todayFrameColor = QColor(128, 0, 0);
    return style;
}

void DateSelector::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int m = marginX();
    const int n = marginY();
    const int h = m_cellHeight;
    const int e = m_columns * 24 * m_cellWidth + m;
    // A square with sides of h at the left end of the top title row; the one below mirrors it at
    // the right end of the last column. With m = 32, h = 14 and two months of 168, e is 368 and
    // the squares span 35 to 48 and 351 to 364.
    if (QRect(QPoint(m + 3, n + 3), QPoint(m + h + 2, n + h + 2)).contains(pos)) {
        previousMonth();
        m_scrollDirection = -1;
    } else if (QRect(QPoint(e - h - 3, n + 3), QPoint(e - 4, n + h + 2)).contains(pos)) {
        nextMonth();
        m_scrollDirection = 1;
    } else {
        return;
    }
    m_scrolling = true;
    // The press has already moved one month; the longer first wait keeps a short click from moving
    // a second.
    m_scrollTimer.start(500);
}

void DateSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_scrollTimer.stop();
}

void DateSelector::mouseMoveEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
}

void DateSelector::scroll()
{
    if (!m_scrolling) {
        m_scrollTimer.stop();
        return;
    }
    if (m_scrollDirection < 1)
        previousMonth();
    else
        nextMonth();
    // Restarts with a shorter interval, so after the first 500 ms the months go by every 100 ms.
    m_scrollTimer.start(100);
}

// Page keys move by a month, or by a year with Ctrl. addMonths keeps the day where it can and
// clips it otherwise: January 31 goes to the last day of February. Any other key is accepted too
// and still brings the selection into view.
void DateSelector::keyPressEvent(QKeyEvent *event)
{
    const QDate before = m_selectedDate;
    const int months = event->modifiers() & Qt::ControlModifier ? 12 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        m_selectedDate = m_selectedDate.addDays(-1);
        break;
    case Qt::Key_Right:
        m_selectedDate = m_selectedDate.addDays(1);
        break;
    case Qt::Key_Up:
        m_selectedDate = m_selectedDate.addDays(-7);
        break;
    case Qt::Key_Down:
        m_selectedDate = m_selectedDate.addDays(7);
        break;
    case Qt::Key_PageUp:
        m_selectedDate = m_selectedDate.addMonths(-months);
        break;
    case Qt::Key_PageDown:
        m_selectedDate = m_selectedDate.addMonths(months);
        break;
    default:
        break;
    }
    event->accept();
    makeSelectionVisible();
    // Emitted after the view has moved, so a receiver finds the new date already on show.
    if (m_selectedDate != before)
        Q_EMIT dateSelected();
}

// Scrolls no further than needed: an earlier date becomes the first month, a later one the last.
// With two months shown from March, a date in May makes April the first.
void DateSelector::makeSelectionVisible()
{
    const int shown = m_rows * m_columns;
    QDate first = m_firstMonth;
    if (m_selectedDate < m_firstMonth)
        first = firstOfMonth(m_selectedDate);
    else if (m_selectedDate >= monthsForward(m_firstMonth, shown))
        // Always a month's first day, also while no month fits.
        first = firstOfMonth(monthsBack(m_selectedDate, shown - 1));
    m_firstMonth = first;
    update();
}
