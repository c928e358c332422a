// The status bar, progress displays and the application style for review,
// style.png: the three message bands of the status bar, menu items with
// badges and switches, header labels with the three alignment prefixes,
// disabled icons tinted and faded, progress bars, row gauges and a progress
// label, check sliders in their three states, and a flow layout. Exits 1
// when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "widgets/inputs/checkslider.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/controls/progresslabel.h"
#include "widgets/kernel/progresspaint.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/kernel/studiostyle.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTreeWidget>

namespace {

// Builds one image per group of widgets or painted samples, then stacks the images on a grey sheet
// saved as style.png. Most helpers put live widgets in a local holder, show it, let pending events
// settle the layout and return a grab of it; the icon and progress helpers paint straight into an
// image. main installs the application style before it calls the helpers, so they are drawn with
// it. The flag ok runs by reference through the progress helper and is joined with the result of
// the save to give the exit code.
QImage statusBars()
{
    QWidget holder;
    holder.resize(420, 3 * 26);
    const QStringList texts{QStringLiteral("Search reached the end of the file"),
                            QStringLiteral("3 warnings while building main.c"),
                            QStringLiteral("Build failed: undefined symbol 'start'")};
    // Bars sit 26 pixels apart but are 24 high, which leaves a two-pixel gap: the third covers y
    // 52 to 76 of the 78-pixel holder.
    for (int i = 0; i < 3; ++i) {
        auto *bar = new StudioStatusBar(&holder);
        bar->setGeometry(0, i * 26, 420, 24);
        bar->addPermanentWidget(new QLabel(QStringLiteral("Ln 12, Col 4")));
        if (i == 0)
            bar->find(texts.at(i));
        else if (i == 1)
            bar->warning(texts.at(i));
        else
            bar->error(texts.at(i));
    }
    holder.show();
    QApplication::processEvents();
    return holder.grab().toImage();
}

QImage menuItems()
{
    QMenu menu;
    // The entries cover each form of text after the arrow U+21E5: a number, +++, ---, no arrow, a
    // number on a disabled entry, and an arrow with nothing behind it.
    menu.addAction(QString::fromUtf16(u"Errors\u21E512"));
    menu.addAction(QString::fromUtf16(u"Wrap Lines\u21E5+++"));
    menu.addAction(QString::fromUtf16(u"Show Spaces\u21E5---"));
    menu.addAction(QStringLiteral("Plain entry"));
    menu.addAction(QString::fromUtf16(u"Warnings\u21E53"))->setEnabled(false);
    menu.addAction(QString::fromUtf16(u"Nothing after the arrow\u21E5"));
    // popup() returns at once, whereas exec() would block here until somebody closed the menu. The
    // rounds of events below let it appear before the grab.
    menu.popup(QPoint(20, 20));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    menu.close();
    return image;
}

QImage headers()
{
    QTreeWidget tree;
    // The first character of a label picks its alignment; the fourth label has no prefix and shows
    // the default. Four columns of 100 pixels fit the 420-pixel tree, so no header is cut off.
    tree.setHeaderLabels({QStringLiteral("<Name"), QStringLiteral("=Size"), QStringLiteral(">Address"),
                          QStringLiteral("Plain")});
    tree.resize(420, 60);
    for (int i = 0; i < 4; ++i)
        tree.setColumnWidth(i, 100);
    tree.show();
    QApplication::processEvents();
    return tree.grab().toImage();
}

QPixmap sampleIcon()
{
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels, so it must be cleared before the disc is drawn. The
    // transparent corners also show whether the disabled variants keep the alpha channel.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(220, 60, 40));
    painter.drawEllipse(2, 2, 28, 28);
    painter.setBrush(Qt::white);
    painter.drawRect(10, 10, 12, 12);
    return pixmap;
}

QImage disabledIcons(QStyle *style)
{
    QImage image(4 * 40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPixmap icon = sampleIcon();
    QStyleOption option;
    painter.drawPixmap(4, 4, icon);
    painter.drawPixmap(44, 4, style->generatedIconPixmap(QIcon::Disabled, icon, &option));
    // Tint and opacity are static settings that add up: the second icon uses the defaults, the
    // third has the tint, the fourth has the tint and the opacity. Changing the order of these
    // calls changes what each cell shows.
    StudioStyle::setDisabledIconTint(QColor(0, 0, 128));
    painter.drawPixmap(84, 4, style->generatedIconPixmap(QIcon::Disabled, icon, &option));
    StudioStyle::setDisabledIconOpacity(0.35);
    painter.drawPixmap(124, 4, style->generatedIconPixmap(QIcon::Disabled, icon, &option));
    // The settings are shared by the whole process, so they are put back before other parts are
    // drawn.
    StudioStyle::resetDisabledIcons();
    return image;
}

QImage progress(bool &ok)
{
    QImage image(420, 110, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintProgressBar(&painter, Qt::white, 10, 6, 180, 8, 3, 1);
    paintProgressBar(&painter, Qt::white, 210, 6, 180, 8, 10, 10);
    paintListProgress(&painter, 10, 24, 62, 12, 3, 1);
    // Zero for both counts covers a list row that has no steps at all.
    paintListProgress(&painter, 80, 24, 62, 12, 0, 0);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::gray};
    for (int i = 0; i < colours.size(); ++i)
        paintGaugeFill(&painter, QRect(160 + i * 50, 24, 40, 12), colours.at(i));
    // The first bar spans x 10 to 190 and y 6 to 14, so (30, 10) lies 20 pixels in, within the
    // first third of its width. The probe stands left of && so that it runs even when ok is
    // already false.
    ok = probe(image, QPoint(30, 10), QColor(76, 154, 255), "progress bar") && ok;

    StudioProgressBar bar;
    bar.resize(180, bar.sizeHint().height());
    bar.setProgress(2, 3);
    // grab() also renders a widget that was never shown, so the bar and the label need neither
    // show() nor a round of events.
    painter.drawImage(10, 46, bar.grab().toImage());
    ProgressLabel label;
    label.resize(300, 20);
    label.setTotalSteps(4);
    label.setProgress(1);
    label.setText(QStringLiteral("Copying files (1 of 4)"));
    painter.drawImage(10, 70, label.grab().toImage());
    return image;
}

QImage sliders()
{
    QWidget holder;
    holder.resize(420, 34);
    const QStringList texts{QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Third state")};
    for (int i = 0; i < 3; ++i) {
        auto *slider = new CheckSlider(texts.at(i), &holder);
        // The index doubles as the state, so 0, 1 and 2 match the texts Off, On and Third state.
        slider->setState(i);
        slider->setGeometry(i * 140, 2, 136, 30);
    }
    holder.show();
    QApplication::processEvents();
    return holder.grab().toImage();
}

QImage flow()
{
    QWidget holder;
    // The seven labels do not fit side by side in 240 pixels, which makes the layout wrap them
    // onto further rows.
    holder.resize(240, 100);
    auto *layout = new FlowLayout(&holder, 0, 6);
    for (const char *word : {"main.c", "startup.s", "linker.icf", "board.h", "clock.c", "uart.c", "README"}) {
        auto *label = new QLabel(QString::fromLatin1(word), &holder);
        label->setFrameStyle(QFrame::Box);
        layout->addWidget(label);
    }
    holder.show();
    QApplication::processEvents();
    return holder.grab().toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // The pointer is kept because disabledIcons() calls the style directly; QApplication takes
    // ownership in setStyle().
    auto *style = new StudioStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setStyle(style);

    bool ok = true;
    // A braced list is evaluated from left to right, so the parts are built in the order they are
    // stacked. ok must be set before this line because progress() reads it.
    const QList<QImage> parts{statusBars(), menuItems(), headers(), disabledIcons(style), progress(ok),
                              sliders(), flow()};
    // Height starts with the top margin and adds ten pixels below each part: parts 78 and 40 high
    // would give 10 + 88 + 50 = 148. The drawing loop further down steps y by the same amounts, so
    // the two must change together.
    int height = 10;
    int width = 0;
    for (const QImage &part : parts) {
        height += part.height() + 10;
        width = qMax(width, part.width());
    }
    QImage sheet(width + 20, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    int y = 10;
    for (const QImage &part : parts) {
        painter.drawImage(10, y, part);
        y += part.height() + 10;
    }
    // The painter has to let go of the sheet before the image is saved.
    painter.end();
    ok = sheet.save(output + QStringLiteral("/style.png")) && ok;
    return ok ? 0 : 1;
}
