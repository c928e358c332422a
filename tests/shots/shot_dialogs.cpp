// Dialog parts for review: a dialog with title band, three buttons, a footer
// and the size grip (dialogs-dialog.png), a disclosure panel revealed and
// concealed with its gradient bar (dialogs-disclosure.png), title labels
// (dialogs-titles.png), the about box (dialogs-about.png) and every fill
// preset as a swatch without and with full borders at corner radius 0 and 7
// (dialogs-swatches.png). Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/dialogs/aboutdialog.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/gradientwidget.h"
#include "widgets/itemviews/labelcell.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/controls/studioframe.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/controls/titlelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

// Builds the dialog on the stack with no parent, so the dialog and its child widgets go when the
// function returns; only the grabbed image outlives it. The flag is passed by reference and only
// ever lowered: the probe result is and-ed with the value that came in.
QImage dialogShot(bool &ok)
{
    StudioDialog dialog(nullptr, "Sample Dialog", false, nullptr, QSize(460, 300));
    dialog.setCaption(QStringLiteral("Sample"));
    dialog.addTitle(QStringLiteral("Replace in Files"));
    // Passing the frame to the layout's constructor installs the layout on it. A widget takes only
    // one layout, so this relies on the main frame having none yet; the footer frame below is
    // handled the same way.
    auto *form = new QVBoxLayout(dialog.mainFrame());
    form->setContentsMargins(20, 12, 20, 12);
    form->addWidget(new QLabel(QStringLiteral("Find what:"), dialog.mainFrame()));
    form->addWidget(new QLineEdit(QStringLiteral("StudioDialog"), dialog.mainFrame()));
    // The stretch takes up the spare height, which keeps the label and the line edit together at
    // the top of the 460 by 300 dialog.
    form->addStretch(1);
    dialog.setButtons(0x2101, 0x4202, StudioDialog::Close);
    auto *footer = new QVBoxLayout(dialog.footerFrame());
    footer->setContentsMargins(11, 0, 11, 11);
    footer->addWidget(new QCheckBox(QStringLiteral("Match case"), dialog.footerFrame()));
    // Showing and then processing events lets the pending polish and layout work run first. The
    // grip's position compared below is meaningful only after that.
    dialog.show();
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    QSizeGrip *grip = dialog.buttonFrame()->sizeGrip();
    // A missing grip ends the expression before it is dereferenced. The grip's geometry is in its
    // parent's coordinates and the frame's rectangle in its own, so the corners compare directly
    // when the grip is a direct child of the button frame.
    ok = grip && grip->geometry().bottomRight() == dialog.buttonFrame()->rect().bottomRight() && ok;
    if (!grip)
        std::fprintf(stderr, "probe failed: the button frame has no size grip\n");
    return image;
}

QImage disclosureShot(bool &ok)
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    // The palette is copied, changed and set back because a widget hands out its palette
    // read-only. White matters here: the probe at the end takes pure white to mean that nothing
    // was painted over the sheet.
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(palette);
    auto *layout = new QVBoxLayout(&sheet);
    DisclosurePanel *panels[2];
    for (int i = 0; i < 2; ++i) {
        auto *panel = new DisclosurePanel(i == 0 ? QStringLiteral("&Options (revealed)")
                                                 : QStringLiteral("&More (concealed)"),
                                          &sheet);
        panel->setFrameStyle(0x11);
        panel->setGradient(StudioLinearGradient(46));
        panel->disclosureWidget()->setButtonAlwaysVisible(true);
        panel->disclosureWidget()->label()->setSecondText(QStringLiteral("2 options set"));
        panel->disclosureWidget()->label()->setRuleColor(QColor(204, 204, 204));
        panel->contentsLayout()->addWidget(new QCheckBox(QStringLiteral("Whole words"), panel->contents()));
        panel->contentsLayout()->addWidget(new QCheckBox(QStringLiteral("Regular expression"), panel->contents()));
        layout->addWidget(panel);
        panels[i] = panel;
    }
    layout->addStretch(1);
    // Only the first panel is revealed, before the sheet is shown. The second gets no such call
    // and stays as its constructor left it, so one image holds both states.
    panels[0]->reveal();
    sheet.resize(360, 220);
    sheet.show();
    QApplication::processEvents();
    const QImage image = sheet.grab().toImage();
    // The point lies 12 right and 10 down inside the bar and is mapped through the parents to the
    // sheet. It then indexes the image directly, which needs one image pixel per widget unit.
    const QPoint bar = panels[0]->gradientBar()->mapTo(&sheet, QPoint(12, 10));
    // The bar is painted: not the white of the sheet.
    if (image.pixelColor(bar) == QColor(Qt::white)) {
        std::fprintf(stderr, "probe failed: the gradient bar is not painted\n");
        ok = false;
    }
    return image;
}

// Takes no flag because it probes nothing; for this image only the result of saving counts in
// main.
QImage titlesShot()
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(palette);
    auto *layout = new QVBoxLayout(&sheet);
    QPixmap sign(16, 16);
    sign.fill(QColor(40, 120, 200));
    auto *plain = new TitleLabel(QStringLiteral("Plain title"), &sheet);
    auto *ruled = new TitleLabel(sign, QStringLiteral("Pixmap, second text and rule"), &sheet);
    ruled->setPixmap(sign, 6);
    ruled->setSecondText(QStringLiteral("(grey)"));
    ruled->setRuleColor(QColor(170, 170, 170));
    auto *right = new TitleLabel(sign, QStringLiteral("Pixmap at the right"), &sheet);
    right->setPixmapPosition(2);
    auto *graded = new TitleLabel(QStringLiteral("On a gradient"), &sheet, 1.3);
    // Preset number and edge flags travel in one integer, joined with a bitwise or. The swatch
    // sheet builds its bordered fills the same way.
    graded->setGradient(StudioLinearGradient(46 | StudioLinearGradient::AllEdges));
    graded->setTextColor(Qt::white);
    for (TitleLabel *label : {plain, ruled, right, graded}) {
        label->setIndent(6);
        label->setMinimumHeight(26);
        layout->addWidget(label);
    }
    // Four labels at least 26 high need 104 of the 150 pixels, which leaves 46 for the layout's
    // margins and spacing.
    sheet.resize(360, 150);
    sheet.show();
    QApplication::processEvents();
    return sheet.grab().toImage();
}

QImage aboutShot(bool &ok)
{
    AboutDialog about;
    about.show();
    QApplication::processEvents();
    const QImage image = about.grab().toImage();
    // Each probe stands to the left of the and, so the second still runs when the first has
    // failed. Both sample the row at half height: column 0 for the outline, column 10 for the card
    // inside it.
    ok = probe(image, QPoint(0, image.height() / 2), QColor(Qt::black), "about outline") && ok;
    ok = probe(image, QPoint(10, image.height() / 2), QColor(Qt::white), "about card") && ok;
    return image;
}

QImage swatchSheet(bool &ok)
{
    constexpr int cellWidth = 150;
    constexpr int cellHeight = 40;
    constexpr int columns = 6;
    QImage sheet = contactSheet(StudioLinearGradient::LastPreset, cellWidth, cellHeight, columns);
    QPainter painter(&sheet);
    QFont font = labelFont();
    painter.setFont(font);
    for (int preset = 1; preset <= StudioLinearGradient::LastPreset; ++preset) {
        const int i = preset - 1;
        // Presets count from 1 but cells from 0, filled row by row. Preset 8 has index 7 and lands
        // in column 1, row 1, at x 150, y 40. The box is 2 pixels smaller than the cell both ways,
        // which leaves a gap between neighbours.
        const QRect box((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth - 2, cellHeight - 2);
        painter.fillRect(box, Qt::white);
        const StudioLinearGradient bare(preset);
        const StudioLinearGradient bordered(preset | StudioLinearGradient::AllEdges);
        paintLabelCell(&painter, QRect(box.x() + 3, box.y() + 3, 30, 22), bare, QColor(), bare.textColor(),
                       QString::number(preset));
        // The swatches start 35 apart and are 30 wide; the last ends at 138.5 within the 148 wide
        // box. The half-pixel origin puts the rectangle's edges on pixel centres, where a
        // one-pixel line fills one row or column.
        bordered.paint(&painter, QRectF(box.x() + 38.5, box.y() + 3.5, 30, 22), true, 0);
        bare.paint(&painter, QRectF(box.x() + 73.5, box.y() + 3.5, 30, 22), true, 7);
        bordered.paint(&painter, QRectF(box.x() + 108.5, box.y() + 3.5, 30, 22), true, 7);
        painter.setPen(Qt::black);
        // The swatches end at 25.5 and the text starts at 26; its 12 pixels reach the bottom of
        // the 38 high box exactly.
        painter.drawText(QRect(box.x(), box.y() + 26, box.width(), 12), Qt::AlignCenter,
                         QStringLiteral("%1: plain, edges, r7, r7 edges").arg(preset));
    }
    painter.end();
    // Preset 37 is flat dark red.
    const int i = 36;
    // Index 36 gives column 0, row 6, so the probe reads pixel (10, 248). The first swatch of that
    // cell starts at (3, 243), which puts the point 7 right and 5 down inside it. A change to the
    // cell size or the swatch offsets must keep it there.
    ok = probe(sheet, QPoint((i % columns) * cellWidth + 10, (i / columns) * cellHeight + 8), QColor(173, 0, 0),
               "preset 37 swatch") && ok;
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    bool ok = true;
    // The left side of the and runs first, so the shot function has already updated the flag when
    // it is read on the right. Swapping the operands would skip later shots after a failure and
    // lose a failed probe.
    ok = dialogShot(ok).save(output + QStringLiteral("/dialogs-dialog.png")) && ok;
    ok = disclosureShot(ok).save(output + QStringLiteral("/dialogs-disclosure.png")) && ok;
    ok = titlesShot().save(output + QStringLiteral("/dialogs-titles.png")) && ok;
    ok = aboutShot(ok).save(output + QStringLiteral("/dialogs-about.png")) && ok;
    ok = swatchSheet(ok).save(output + QStringLiteral("/dialogs-swatches.png")) && ok;
    return ok ? 0 : 1;
}
