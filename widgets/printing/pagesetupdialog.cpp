/*
 * Builds the page setup form and keeps a scaled drawing of the page in step with it. The
 * constructor creates the controls, gives them starting values, connects them and pushes the whole
 * state to the preview through updatePreview, which later edits of margins and orientation also
 * use. The setter slots write both the control and the preview. The preview only stores values and
 * asks for a repaint; the sheet and margin rectangles are worked out afresh from the widget's
 * size. The page size lives in m_pageSize rather than in the combo box, so a code without a list
 * entry survives.
 */
#include "widgets/printing/pagesetupdialog.h"

#include "icons/images.h"
#include "widgets/printing/papersizes.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/controls/studioframe.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace QTx {

namespace {

// In millimetres, and equal to the margins the preview widget starts with.
constexpr int initialMargin = 15;

// Millimetres to points, rounded to the nearest point.
int millimetresToPoints(int millimetres)
{
    // An inch is 25.4 mm or 72 points; both are scaled by ten to stay in integers, and 127 is half
    // the divisor, for rounding. 15 mm gives 10927 / 254 = 43 points. The rounding holds for
    // values of zero or more.
    return (millimetres * 720 + 127) / 254;
}

QPixmap storedPixmap(QPixmap *pixmap)
{
    // A null pointer becomes an empty pixmap, so the list entries simply have no icon.
    return pixmap ? *pixmap : QPixmap();
}

QGridLayout *centredGrid(QVBoxLayout *column)
{
    auto *grid = new QGridLayout;
    grid->setAlignment(Qt::AlignCenter);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    column->addLayout(grid);
    return grid;
}

QVBoxLayout *groupColumn(QGroupBox *group, int spacing, int margin)
{
    // Constructing the layout with the group installs it there, so call this once per group.
    auto *column = new QVBoxLayout(group);
    column->setSpacing(spacing);
    column->setContentsMargins(margin, margin, margin, margin);
    return column;
}

// Sets no buddy itself. Callers must do so, or the ampersand in the text gives no shortcut to the
// control.
QLabel *buddyLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// ---------------------------------------------------------------------------
// QPagePreviewWidget

QPagePreviewWidget::QPagePreviewWidget(QWidget *parent)
    : QWidget(parent)
{
}

// Like the other setters, this only schedules a repaint; several changes in a row are merged into
// one paint event.
void QPagePreviewWidget::setLeftMargin(int millimetres)
{
    m_leftMargin = millimetres;
    update();
}

void QPagePreviewWidget::setRightMargin(int millimetres)
{
    m_rightMargin = millimetres;
    update();
}

void QPagePreviewWidget::setTopMargin(int millimetres)
{
    m_topMargin = millimetres;
    update();
}

void QPagePreviewWidget::setBottomMargin(int millimetres)
{
    m_bottomMargin = millimetres;
    update();
}

void QPagePreviewWidget::setOrientation(QPageLayout::Orientation orientation)
{
    // Portrait is 0 and Landscape 1; pagePoints turns the page for any value but 0.
    m_orientation = int(orientation);
    update();
}

void QPagePreviewWidget::setPageSize(int code)
{
    m_pageSize = code;
    update();
}

QSize QPagePreviewWidget::pagePoints() const
{
    // For A4 this is 595 by 842, turned to 842 by 595 in landscape.
    QSize size = paperSize(m_pageSize).points;
    if (m_orientation != 0)
        size.transpose();
    return size;
}

QRect QPagePreviewWidget::sheetRect(const QSize &widgetSize) const
{
    const QSize page = pagePoints();
    const int pageWidth = page.width();
    const int pageHeight = page.height();
    // Decided by the page's shape, not the orientation: Ledger is listed wider than tall and comes
    // here in portrait. The longer side gets the widget's length less 10 pixels at each end, and
    // the shorter follows in proportion.
    if (pageWidth > pageHeight) {
        const int width = widgetSize.width() - 20;
        const int height = width * pageHeight / pageWidth;
        return QRect(10, (widgetSize.height() - height) / 2, width, height);
    }
    // Upright A4 in a 300 by 300 widget: height 280, width 280 * 595 / 842 = 197, left edge (300 -
    // 197) / 2 = 51.
    const int height = widgetSize.height() - 20;
    const int width = height * pageWidth / pageHeight;
    return QRect((widgetSize.width() - width) / 2, 10, width, height);
}

QRect QPagePreviewWidget::marginRect(const QSize &widgetSize) const
{
    const QRect sheet = sheetRect(widgetSize);
    const QSize page = pagePoints();
    // Multiplies before dividing, as the integer ratio of sheet to page would often be 0. On a
    // sheet 197 pixels wide, 15 mm of A4 is 43 * 197 / 595 = 14 pixels.
    const int left = millimetresToPoints(m_leftMargin) * sheet.width() / page.width();
    const int right = millimetresToPoints(m_rightMargin) * sheet.width() / page.width();
    const int top = millimetresToPoints(m_topMargin) * sheet.height() / page.height();
    const int bottom = millimetresToPoints(m_bottomMargin) * sheet.height() / page.height();
    // Reachable from the form: each spin box goes up to 250 mm, more than the width of A4.
    // paintEvent tests for the null rectangle and leaves out the dotted line.
    if (left + right >= sheet.width() || top + bottom >= sheet.height())
        return QRect();
    // A QRect built from two corners includes both, hence the - 1. A sheet from 51, 197 wide, with
    // margins of 14 runs from 65 to 233, which is 169 = 197 - 28 pixels.
    return QRect(QPoint(sheet.left() + left, sheet.top() + top),
                 QPoint(sheet.left() + sheet.width() - right - 1, sheet.top() + sheet.height() - bottom - 1));
}

void QPagePreviewWidget::paintEvent(QPaintEvent *)
{
    const QRect sheet = sheetRect(size());
    // A widget too small for a page draws nothing.
    if (sheet.width() <= 0 || sheet.height() <= 0)
        return;
    QPainter painter(this);
    // Painted first, so the sheet covers all of the shadow but a strip at the right and bottom.
    // The 10 pixels around the sheet leave room for the offset of 5.
    painter.fillRect(sheet.translated(5, 5), palette().brush(QPalette::Dark));
    painter.setBrush(palette().brush(QPalette::Base));
    // A one-pixel outline covers the rectangle's last row and column too.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    const QRect margins = marginRect(size());
    if (margins.isNull())
        return;
    painter.setBrush(Qt::NoBrush);
    // A pen of width 0 is cosmetic: one pixel wide under any scaling.
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(margins.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// QPageSetupDialog

QPageSetupDialog::QPageSetupDialog(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioDialog(parent, name, true, "Page Setup Dialog", QSize(), flags)
{
    setCaption(QStringLiteral("Page Setup"));
    addTitle(QStringLiteral("Set up page sizes for ") + QPrinterInfo::defaultPrinterName());

    auto *outer = new QVBoxLayout(mainFrame());
    outer->setSpacing(6);
    outer->setContentsMargins(7, 7, 7, 7);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(row);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(6);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    row->addLayout(leftColumn);

    // Loaded before makePaperGroup, which copies these pixmaps into the list entries.
    m_paperPixmap = storedPixmap(paperSizePixmap());
    m_envelopePixmap = storedPixmap(envelopeSizePixmap());
    m_printerPixmap = storedPixmap(paperSourcePixmap());

    leftColumn->addWidget(makePaperGroup());
    auto *groups = new QHBoxLayout;
    groups->setSpacing(6);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(makeOrientationGroup());
    groups->addWidget(makeMarginGroup());
    leftColumn->addLayout(groups);
    // The left column has no stretch, so extra width goes to the preview.
    row->addWidget(makePreviewGroup(), 100);

    buttonFrame(false);
    setButtons(0x2101, 0x4202);

    // Each call puts the second widget after the first, so the calls must follow the chain from
    // start to end. The groups and buttons have to be set up by now.
    setTabOrder(m_paperSizeCombo, m_paperSourceCombo);
    setTabOrder(m_paperSourceCombo, m_portrait);
    setTabOrder(m_portrait, m_leftSpin);
    setTabOrder(m_leftSpin, m_rightSpin);
    setTabOrder(m_rightSpin, m_topSpin);
    setTabOrder(m_topSpin, m_bottomSpin);
    setTabOrder(m_bottomSpin, buttonAt(0));
    setTabOrder(buttonAt(0), buttonAt(1));

    m_portrait->setChecked(true);
    for (QSpinBox *spin : {m_leftSpin, m_rightSpin, m_topSpin, m_bottomSpin}) {
        // Set before connecting, so that filling in the start values does not run updatePreview
        // for each spin box.
        spin->setValue(initialMargin);
        connect(spin, &QSpinBox::valueChanged, this, &QPageSetupDialog::updatePreview);
    }
    // clicked() comes from the user and not from setChecked(), so setOrientation has to update the
    // preview itself.
    connect(m_portrait, &QRadioButton::clicked, this, &QPageSetupDialog::updatePreview);
    connect(m_landscape, &QRadioButton::clicked, this, &QPageSetupDialog::updatePreview);
    // activated() is likewise not sent by setCurrentIndex(). Otherwise setPageSize with an
    // unlisted code would have m_pageSize overwritten by -1.
    connect(m_paperSizeCombo, &QComboBox::activated, this, &QPageSetupDialog::paperSizeChanged);
    updatePreview();
}

QGroupBox *QPageSetupDialog::makePaperGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Paper"), mainFrame());
    group->setObjectName(QStringLiteral("paperGroupBox"));
    QGridLayout *grid = centredGrid(groupColumn(group, 0, 0));

    m_paperSizeCombo = new StudioComboBox(group, "paperSizeCombo");
    m_paperSizeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Inserted in code order because paperSizeChanged and setPageSize use the list index as the
    // size code. Sorting the list or adding an entry in front would break that.
    for (int code = 0; code < PaperSizeCount; ++code) {
        // The icon depends on the name's first word, so renaming an envelope in the table changes
        // its icon.
        const QString name = paperSizeName(code);
        m_paperSizeCombo->insertItem(name.startsWith(QLatin1String("Envelope")) ? m_envelopePixmap : m_paperPixmap,
                                     name);
    }
    QLabel *sizeLabel = buddyLabel("paperSizeLabel", QStringLiteral("Si&ze:"), group);
    sizeLabel->setBuddy(m_paperSizeCombo);
    grid->addWidget(sizeLabel, 0, 0);
    grid->addWidget(m_paperSizeCombo, 0, 1);

    // The source list is for show: nothing reads its choice.
    m_paperSourceCombo = new StudioComboBox(group, "paperSourceCombo");
    m_paperSourceCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Offers "Lower" (1) to "Cassette" (11); the names for 0 and 12 are left out, so a list index
    // is the source code less one.
    for (int code = 1; code <= 11; ++code)
        m_paperSourceCombo->insertItem(m_printerPixmap, paperSourceName(code));
    QLabel *sourceLabel = buddyLabel("paperSourceLabel", QStringLiteral("&Source:"), group);
    sourceLabel->setBuddy(m_paperSourceCombo);
    grid->addWidget(sourceLabel, 1, 0);
    grid->addWidget(m_paperSourceCombo, 1, 1);
    return group;
}

QGroupBox *QPageSetupDialog::makeOrientationGroup()
{
    m_orientationGroup = new QGroupBox(QStringLiteral("Orientation"), mainFrame());
    m_orientationGroup->setObjectName(QStringLiteral("orientationGroupBox"));
    QVBoxLayout *column = groupColumn(m_orientationGroup, 0, 0);
    auto *buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignCenter);
    buttons->setSpacing(6);
    buttons->setContentsMargins(11, 11, 11, 11);
    column->addLayout(buttons);

    m_portrait = new QRadioButton(QStringLiteral("Portrait"), m_orientationGroup);
    m_portrait->setObjectName(QStringLiteral("portraitRadioButton"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), m_orientationGroup);
    m_landscape->setObjectName(QStringLiteral("landscapeRadioButton"));
    buttons->addWidget(m_portrait);
    buttons->addWidget(m_landscape);
    m_orientationButtons = new QButtonGroup(m_orientationGroup);
    // With one of the two checked at all times, orientation() needs to ask only the portrait
    // button.
    m_orientationButtons->setExclusive(true);
    // The ids match the numbers orientation() returns.
    m_orientationButtons->addButton(m_portrait, 0);
    m_orientationButtons->addButton(m_landscape, 1);
    return m_orientationGroup;
}

QSpinBox *QPageSetupDialog::makeMarginSpin(const char *name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // setValue clamps to this range, so a margin of 0 becomes 1 and one of 300 becomes 250.
    spin->setRange(1, 250);
    spin->setSingleStep(1);
    return spin;
}

QGroupBox *QPageSetupDialog::makeMarginGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Margins (millimeters)"), mainFrame());
    group->setObjectName(QStringLiteral("marginGroupBox"));
    auto *grid = new QGridLayout(group);
    grid->setAlignment(Qt::AlignCenter);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_leftSpin = makeMarginSpin("margin-left-spin", group);
    m_rightSpin = makeMarginSpin("margin-right-spin", group);
    m_topSpin = makeMarginSpin("margin-top-spin", group);
    m_bottomSpin = makeMarginSpin("margin-bottom-spin", group);
    // Built after the spin boxes, since it copies their pointers. Each label takes the given
    // column and its spin box the next one: 0 and 1 on the left, 3 and 4 on the right.
    const struct
    {
        const char *name;
        const char *text;
        QSpinBox *spin;
        int row;
        int column;
    } cells[] = {
        {"marginLeftLabel", "&Left:", m_leftSpin, 0, 0},
        {"marginRightLabel", "&Right", m_rightSpin, 0, 3},
        {"marginTopLabel", "&Top", m_topSpin, 1, 0},
        {"marginBottomLabel", "&Bottom", m_bottomSpin, 1, 3},
    };
    for (const auto &cell : cells) {
        QLabel *label = buddyLabel(cell.name, QString::fromLatin1(cell.text), group);
        label->setBuddy(cell.spin);
        grid->addWidget(label, cell.row, cell.column);
        grid->addWidget(cell.spin, cell.row, cell.column + 1);
    }
    // Column 2 holds only these spacers, which keep the two label and spin box pairs 20 pixels
    // apart.
    for (int row = 0; row < 2; ++row)
        grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 2);
    return group;
}

QGroupBox *QPageSetupDialog::makePreviewGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Preview"), mainFrame());
    group->setObjectName(QStringLiteral("previewGroupBox"));
    group->setMinimumWidth(150);
    QVBoxLayout *column = groupColumn(group, 0, 10);
    // The setters and updatePreview use this pointer unchecked, so it must exist before any of
    // them runs.
    m_preview = new QPagePreviewWidget(group);
    column->addWidget(m_preview);
    m_preview->show();
    return group;
}

int QPageSetupDialog::orientation() const
{
    return m_portrait->isChecked() ? 0 : 1;
}

int QPageSetupDialog::leftMargin() const
{
    return m_leftSpin->value();
}

int QPageSetupDialog::rightMargin() const
{
    return m_rightSpin->value();
}

int QPageSetupDialog::topMargin() const
{
    return m_topSpin->value();
}

int QPageSetupDialog::bottomMargin() const
{
    return m_bottomSpin->value();
}

void QPageSetupDialog::setLeftMargin(int millimetres)
{
    // A changed value also runs updatePreview through valueChanged(). The line below covers an
    // unchanged value, which sends no signal, and reads the spin box back so that the preview
    // shows the clamped margin. The other three margin setters work alike.
    m_leftSpin->setValue(millimetres);
    m_preview->setLeftMargin(m_leftSpin->value());
}

void QPageSetupDialog::setRightMargin(int millimetres)
{
    m_rightSpin->setValue(millimetres);
    m_preview->setRightMargin(m_rightSpin->value());
}

void QPageSetupDialog::setTopMargin(int millimetres)
{
    m_topSpin->setValue(millimetres);
    m_preview->setTopMargin(m_topSpin->value());
}

void QPageSetupDialog::setBottomMargin(int millimetres)
{
    m_bottomSpin->setValue(millimetres);
    m_preview->setBottomMargin(m_bottomSpin->value());
}

void QPageSetupDialog::setOrientation(QPageLayout::Orientation orientation)
{
    (orientation == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);
    m_preview->setOrientation(orientation == QPageLayout::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void QPageSetupDialog::setPageSize(int code)
{
    m_pageSize = code;
    // An index of -1 clears the selection.
    m_paperSizeCombo->setCurrentIndex(code >= 0 && code < PaperSizeCount ? code : -1);
    m_preview->setPageSize(code);
}

void QPageSetupDialog::paperSizeChanged(int index)
{
    m_pageSize = index;
    m_preview->setPageSize(index);
}

// Shared by the spin boxes and radio buttons, whose signal arguments are dropped, so it sends the
// full state whichever control changed. It passes m_pageSize, not the list's index, which is -1
// for an unlisted code.
void QPageSetupDialog::updatePreview()
{
    m_preview->setOrientation(orientation() == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    m_preview->setPageSize(m_pageSize);
    m_preview->setLeftMargin(m_leftSpin->value());
    m_preview->setRightMargin(m_rightSpin->value());
    m_preview->setTopMargin(m_topSpin->value());
    m_preview->setBottomMargin(m_bottomSpin->value());
}

} // namespace QTx
