#pragma once

// The print preview: a sheet of paper on which a PrintInterface paints one
// page, scaled, with a scroll bar that chooses the page, inside a modal
// dialog with First, Previous, Next and Last buttons, a page label, and
// keyboard and wheel navigation. The page comes from the printing settings.

#include "widgets/printing/printinterface.h"
#include "widgets/dialogs/studiodialog.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollBar;
class QToolButton;

class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget *parent = nullptr);

    void setPrintContext(const PrintContext &context);
    const PrintContext &printContext() const { return m_context; }
    QScrollBar *scrollBar() const { return m_scrollBar; }

    // The sheet drawn in a widget of `size` with the bar at `barX`, shadow
    // included; null when the page or the widget has no size.
    QRect sheetRect(const QSize &size, int barX) const;
    QRect sheetRect() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollBar *m_scrollBar;
    PrintContext m_context;
};

class PrintPreviewDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit PrintPreviewDialog(PrintInterface *printInterface, QWidget *parent = nullptr,
                                const PrintSettings &settings = PrintSettings::fromEnvironment());
    ~PrintPreviewDialog() override;

    int currentPage() const { return m_currentPage; }
    PreviewWidget *previewWidget() const { return m_preview; }
    QToolButton *firstButton() const { return m_first; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }
    QLabel *pageLabel() const { return m_pageLabel; }

public Q_SLOTS:
    // Clamped to the pages there are (page 0 without any).
    void setPageNumber(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QToolButton *makePageButton(const QString &text, QPixmap *pixmap, bool repeats);
    void preparePrinting(PrintInterface *document, const PrintSettings &settings);
    int pageCount() const;

    PrintContext m_context;
    // The painter of the context: active on a measuring image while the
    // document lays itself out, then on the preview widget while it paints.
    std::unique_ptr<QPainter> m_painter;
    QImage m_measuringImage;
    PreviewWidget *m_preview = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_previous = nullptr;
    QLabel *m_pageLabel = nullptr;
    int m_currentPage = -1;
};
