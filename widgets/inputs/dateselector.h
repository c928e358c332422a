#pragma once

// A calendar panel: whole months side by side and above each other, each
// with a title strip, the weekday letters and the days in a Monday-first
// grid. Today is framed dark red and the selected day filled. The arrow and
// page keys move the selection (emitting dateSelected()); holding the left
// button on the left or right end of the top row of titles scrolls month by
// month. The display period says how many months the widget asks room for;
// it shows as many as fit.
//
// Every distance is a multiple of the size of "0" in the widget's font
// (cell width w and height h); a month takes a block of 24 x 10 cells. The
// blocks are centred in the widget by the margins m and n that the two
// scroll areas use as well, so that the areas lie over the ends of the
// first row of titles.

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QRect>
#include <QTimer>

class QPainter;

class DateSelector : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(DisplayPeriod displayPeriod READ displayPeriod WRITE setDisplayPeriod)

public:
    enum DisplayPeriod { OneMonth = 0, ThreeMonths = 1, SixMonths = 2, OneYear = 3 };
    Q_ENUM(DisplayPeriod)

    struct DayStyle
    {
        bool bold = false;
        bool italic = false;
        QColor textColor;
        QColor backgroundColor;
        QColor selectedTextColor;
        QColor selectedBackgroundColor;
        QColor todayFrameColor;
    };

    explicit DateSelector(QWidget *parent = nullptr, const char *name = nullptr);
    DateSelector(const QDate &date, QWidget *parent = nullptr, const char *name = nullptr);

    DisplayPeriod displayPeriod() const { return m_displayPeriod; }
    // Only stores the period; the size hints follow it.
    virtual void setDisplayPeriod(DisplayPeriod period);
    QDate selectedDate() const { return m_selectedDate; }
    QDate firstMonth() const { return m_firstMonth; }
    // The first day of the date's month becomes the first month shown.
    void setFirstMonth(const QDate &date);
    void previousMonth();
    void nextMonth();
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }

    // The look of a day; subclasses mark days by overriding it.
    virtual DayStyle dayStyle(const QDate &date) const;
    // The rectangle in which the day's number is painted, in widget
    // coordinates; null when its month is not shown.
    QRect dayCellRect(const QDate &date) const;

    // 31, 30, 28 or 29 by month; -1 for an invalid date.
    static int daysInMonth(const QDate &date);
    static QDate firstOfMonth(const QDate &date);
    static QDate monthsForward(const QDate &date, int n);
    // The date itself for n of 0 or less.
    static QDate monthsBack(const QDate &date, int n);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dateSelected();

public Q_SLOTS:
    void scroll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void init(const QDate &date);
    void measureCells();
    // The centring margins of the month grid.
    int marginX() const;
    int marginY() const;
    void drawMonth(QPainter &painter, const QDate &month, int x, int y) const;
    void drawDay(QPainter &painter, const QDate &date, const QRect &rect) const;
    void makeSelectionVisible();

    int m_cellWidth = -1;
    int m_cellHeight = -1;
    QDate m_firstMonth;
    QTimer m_scrollTimer;
    bool m_scrolling = false;
    int m_rows = 0;
    int m_columns = 0;
    int m_scrollDirection = -1;
    QDate m_selectedDate;
    DisplayPeriod m_displayPeriod = OneYear;
};
