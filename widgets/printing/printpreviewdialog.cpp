/*
 * Lays a document out once, in the dialog's constructor, and then paints one page at a time on a
 * drawn sheet. The finished context is copied into the preview widget, whose paint event scales
 * the page to the sheet and asks the document for the page the scroll bar stands on. Buttons,
 * keys, wheel and scroll bar all end in setPageNumber, which keeps bar, buttons and label in step.
 * One painter serves both measuring and painting, so it must be closed on the image before the
 * widget can use it.
 */
#include "widgets/printing/printpreviewdialog.h"

#include "icons/images.h"
#include "widgets/controls/studioframe.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The dots per metre of a logical resolution in dots per inch.
int dotsPerMetre(int dpi)
{
    // An inch is 0.0254 m: 96 dpi gives 3779.5, rounded to 3780.
    return qRound(dpi / 0.0254);
}

} // namespace

// ---------------------------------------------------------------------------
// PreviewWidget

PreviewWidget::PreviewWidget(QWidget *parent)
    : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setMinimumSize(100, 100);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_scrollBar->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// Keeps a copy, so later changes to the caller's context do not reach the widget; call it once
// deviceRect is filled in.
void PreviewWidget::setPrintContext(const PrintContext &context)
{
    m_context = context;
    update();
}

QSize PreviewWidget::sizeHint() const
{
    return QSize(500, 580);
}

void PreviewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar is in no layout, so it is placed by hand, 2 pixels from the right, top and bottom
    // edges.
    m_scrollBar->setGeometry(width() - m_scrollBar->width() - 2, 2, m_scrollBar->width(), height() - 4);
}

QRect PreviewWidget::sheetRect(const QSize &size, int barX) const
{
    const int pageWidth = m_context.pageWidth;
    const int pageHeight = m_context.pageHeight;
    // Also keeps the divisions below from dividing by zero.
    if (pageWidth <= 0 || pageHeight <= 0 || barX <= 0 || size.height() <= 0)
        return QRect();
    // The sheet is limited by the widget's height or by the width left of the bar, whichever is
    // tighter, less 20 pixels. For a 210 x 297 page in a height of 580 with barX 480, the width
    // would allow 678, so 580 counts: the sheet is 560 high, 395 wide and starts at (43, 10).
    const int available = std::min(size.height(), barX * pageHeight / pageWidth);
    const int height = available - 20;
    const int width = pageWidth * height / pageHeight;
    // Less than the outline and its shadow leaves nothing to draw.
    if (height < 5 || width < 5)
        return QRect();
    return QRect(barX / 2 - width / 2, size.height() / 2 - height / 2, width, height);
}

QRect PreviewWidget::sheetRect() const
{
    // Where resizeEvent puts the bar, also before a pending resize event.
    return sheetRect(size(), width() - m_scrollBar->width() - 2);
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    const QRect sheet = sheetRect();
    if (sheet.isNull())
        return;
    const int dw = sheet.width();
    const int dh = sheet.height();
    {
        // This painter draws the outline, a two-pixel shadow at the right and bottom, and the
        // white paper. Its block ends it before the context's painter begins, since a widget takes
        // one active painter at a time.
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.translate(sheet.topLeft());
        painter.drawRect(0, 0, dw - 3, dh - 3);
        painter.drawLine(2, dh - 2, dw - 1, dh - 2);
        painter.drawLine(2, dh - 1, dw - 1, dh - 1);
        painter.drawLine(dw - 2, 2, dw - 2, dh - 1);
        painter.drawLine(dw - 1, 2, dw - 1, dh - 1);
        painter.fillRect(QRect(QPoint(1, 1), QPoint(dw - 4, dh - 4)), Qt::white);
    }

    QPainter *painter = m_context.painter;
    // An active painter is still in use elsewhere, such as on the measuring image; the sheet then
    // stays blank.
    if (!painter || !m_context.printInterface || !m_context.deviceMetrics || painter->isActive())
        return;
    const double dotsPerMillimetre = m_context.deviceMetrics->logicalDpiX() / 25.4;
    if (dotsPerMillimetre <= 0)
        return;
    if (!painter->begin(this))
        return;
    // Set in widget coordinates, before the transformations, and equal to the white area, so the
    // page cannot paint over the outline or shadow.
    painter->setClipRect(QRect(sheet.topLeft() + QPoint(1, 1), sheet.topLeft() + QPoint(dw - 4, dh - 4)));
    painter->translate(sheet.left() + 1, sheet.top() + 1);
    // Makes the full page width, in pixels of the logical resolution, fill dw - 2. At 96 dpi a 210
    // mm page is about 794 pixels wide, so a sheet 395 wide gives 393 / 794, about 0.495. The
    // height uses the same factor.
    const double scale = (dw - 2) / dotsPerMillimetre / m_context.pageWidth;
    painter->scale(scale, scale);
    // Comes after scale(), so the margins shrink with the page; (0, 0) is then the corner of
    // deviceRect, as when printing.
    painter->translate(m_context.deviceRect.left(), m_context.deviceRect.top());
    m_context.printInterface->printPage(m_scrollBar->value());
    painter->end();
}

// ---------------------------------------------------------------------------
// PrintPreviewDialog

PrintPreviewDialog::PrintPreviewDialog(PrintInterface *printInterface, QWidget *parent,
                                       const PrintSettings &settings)
    : StudioDialog(parent, nullptr, true, "Print Preview Dialog", QSize()),
      m_painter(std::make_unique<QPainter>())
{
    setCaption(QStringLiteral("Preview"));
    addTitle(QStringLiteral("Preview"));

    m_preview = new PreviewWidget(mainFrame());
    auto *previewLayout = new QHBoxLayout(mainFrame());
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    previewLayout->addWidget(m_preview, 100);

    StudioFrame *frame = buttonFrame(true);
    auto *buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    m_first = makePageButton(QStringLiteral("&First"), firstPagePixmap(), false);
    m_previous = makePageButton(QStringLiteral("&Previous"), previousPagePixmap(), true);
    m_next = makePageButton(QStringLiteral("&Next"), nextPagePixmap(), true);
    m_last = makePageButton(QStringLiteral("&Last"), lastPagePixmap(), false);
    for (QToolButton *button : {m_first, m_previous, m_next, m_last})
        buttons->addWidget(button);
    connect(m_first, &QToolButton::clicked, this, &PrintPreviewDialog::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &PrintPreviewDialog::previousPage);
    connect(m_next, &QToolButton::clicked, this, &PrintPreviewDialog::nextPage);
    connect(m_last, &QToolButton::clicked, this, &PrintPreviewDialog::lastPage);

    // The label stands beside the buttons, before the stretch.
    m_pageLabel = new QLabel(frame);
    m_pageLabel->setContentsMargins(0, 0, 0, 0);
    m_pageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pageLabel->setTextFormat(Qt::PlainText);
    m_pageLabel->setFrameShape(QFrame::NoFrame);
    buttons->addWidget(m_pageLabel, 0, Qt::AlignVCenter);
    buttons->addStretch(100);
    auto *close = new QPushButton(QStringLiteral("Close"), frame);
    connect(close, &QPushButton::clicked, this, &PrintPreviewDialog::reject);
    buttons->addWidget(close);

    // The shortcuts belong to the dialog and work whichever of its widgets has the focus.
    const struct
    {
        Qt::Key key;
        void (PrintPreviewDialog::*slot)();
    } keys[] = {
        {Qt::Key_PageDown, &PrintPreviewDialog::nextPage},
        {Qt::Key_PageUp, &PrintPreviewDialog::previousPage},
        {Qt::Key_Home, &PrintPreviewDialog::firstPage},
        {Qt::Key_End, &PrintPreviewDialog::lastPage},
    };
    for (const auto &entry : keys)
        connect(new QShortcut(QKeySequence(entry.key), this), &QShortcut::activated, this, entry.slot);

    // The layout has to come first: the bar's range is taken from the page count.
    preparePrinting(printInterface, settings);
    QScrollBar *bar = m_preview->scrollBar();
    bar->setRange(0, std::max(0, pageCount() - 1));
    bar->setPageStep(1);
    connect(bar, &QScrollBar::valueChanged, this, &PrintPreviewDialog::setPageNumber);
    // m_currentPage starts at -1, so this first call passes the check for an unchanged page and
    // fills in the label and button states.
    setPageNumber(0);
}

// Defined here, where QPainter is a complete type, as the unique_ptr needs to delete it.
PrintPreviewDialog::~PrintPreviewDialog() = default;

QToolButton *PrintPreviewDialog::makePageButton(const QString &text, QPixmap *pixmap, bool repeats)
{
    auto *button = new QToolButton(buttonFrame());
    button->setText(text);
    if (pixmap)
        button->setIcon(QIcon(*pixmap));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A repeating button goes on turning pages while it is held down.
    button->setAutoRepeat(repeats);
    return button;
}

// The document lays itself out with a painter on an image of the preview's
// logical resolution (so that its font metrics are those of the preview);
// the same painter later paints on the preview widget.
void PrintPreviewDialog::preparePrinting(PrintInterface *document, const PrintSettings &settings)
{
    m_context.setPage(settings);
    m_context.printInterface = document;
    m_context.painter = m_painter.get();
    m_measuringImage = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_measuringImage.setDotsPerMeterX(dotsPerMetre(m_preview->logicalDpiX()));
    m_measuringImage.setDotsPerMeterY(dotsPerMetre(m_preview->logicalDpiY()));
    // Without a document, or when the painter cannot open, both layout calls are skipped. The
    // document is not owned and is used at every repaint and page change, so it must outlive the
    // dialog's use.
    const bool measuring = document && m_painter->begin(&m_measuringImage);
    if (measuring)
        document->beginPrinting(m_context);
    m_context.setDevice(m_preview);
    m_preview->setPrintContext(m_context);
    if (measuring) {
        document->setPageLayout(m_context);
        // Releases the painter; paintEvent draws no page while it is active.
        m_painter->end();
    }
}

int PrintPreviewDialog::pageCount() const
{
    return m_context.printInterface ? m_context.printInterface->pageCount() : 0;
}

void PrintPreviewDialog::setPageNumber(int page)
{
    const int count = pageCount();
    // The lower bound is applied last, so an empty document gives 0 rather than -1; page 9 of 5
    // pages gives 4.
    const int shown = std::max(std::min(page, count - 1), 0);
    if (shown == m_currentPage)
        return;
    // Stored before the bar moves: setValue() emits valueChanged, which calls this method again,
    // and that call returns at the check above.
    m_currentPage = shown;
    m_preview->scrollBar()->setValue(shown);
    m_first->setEnabled(shown >= 1 && count > 1);
    m_last->setEnabled(shown < count - 1 && count > 1);
    m_next->setEnabled(shown < count - 1);
    m_previous->setEnabled(shown != 0);
    m_preview->update();
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(shown + 1).arg(count));
}

void PrintPreviewDialog::firstPage()
{
    setPageNumber(0);
}

void PrintPreviewDialog::previousPage()
{
    // May ask for -1 on the first page; setPageNumber clamps it to 0 and nothing changes.
    setPageNumber(m_currentPage - 1);
}

void PrintPreviewDialog::nextPage()
{
    setPageNumber(m_currentPage + 1);
}

void PrintPreviewDialog::lastPage()
{
    setPageNumber(pageCount() - 1);
}

void PrintPreviewDialog::wheelEvent(QWheelEvent *event)
{
    // Each event with a vertical part turns one page, whatever its size; a purely horizontal one
    // goes to the base class.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        StudioDialog::wheelEvent(event);
        return;
    }
    if (delta < 0)
        nextPage();
    else
        previousPage();
    event->accept();
}
