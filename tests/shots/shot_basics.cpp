// The painted basics for review: line edits with hint, badge and progress
// (basics-lineedits.png), a pop-up list with titles and separators
// (basics-popuplist.png), gradient and icon labels (basics-labels.png) and
// message-box title bands (basics-titles.png). Exits 1 when a pixel probe
// fails.

#include "tests/shots/shotsheet.h"

#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/controls/widgetseparator.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

// A round 32-pixel sign with a letter, standing in for the message icons.
QPixmap signPixmap(QColor colour, const QString &letter)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared first; the corners outside the circle
    // stay transparent and let the title band show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // The circle runs from 1.5 to 30.5, so its one-pixel outline covers 1 to 31 and is not cut off
    // at the pixmap's edge.
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    return pixmap;
}

QPixmap swatch(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// The window has no parent, so the caller owns it; the callers here put it in a unique_ptr. Base
// and text colours are fixed so that they do not follow the desktop's palette, and child widgets
// inherit them.
QWidget *whiteWindow(const QString &title)
{
    auto *window = new QWidget;
    window->setWindowTitle(title);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    window->setPalette(colours);
    return window;
}

// The edits are children of the window and go with it on return, while the returned image stands
// on its own. A failed probe clears ok, and a passing one never sets it back to true.
QImage lineEdits(bool &ok)
{
    std::unique_ptr<QWidget> window(whiteWindow(QStringLiteral("Line edits")));
    auto *layout = new QVBoxLayout(window.get());
    auto *hint = new StudioLineEdit(window.get());
    hint->setHintText(QStringLiteral("Search files"));
    auto *progress = new StudioLineEdit(window.get());
    progress->setHintText(QStringLiteral("Searching 40 of 100 folders"));
    // The same share as in the hint text, 40 of 100. The bar starts at the left, where the probe
    // below looks for it.
    progress->setProgress(0.4);
    auto *count = new StudioLineEdit(QStringLiteral("main.c"), window.get());
    count->setBadge(QStringLiteral("12"));
    auto *browse = new StudioLineEdit(QStringLiteral("/usr/share/doc"), window.get());
    // Preset number and edge flag are joined into one value with |, so the flag is added to the
    // preset and does not replace it.
    browse->setBadge(QStringLiteral("Browse"), StudioLinearGradient(33 | StudioLinearGradient::AllEdges),
                     StudioLinearGradient(28 | StudioLinearGradient::AllEdges));
    auto *noMatch = new StudioLineEdit(QStringLiteral("xyzzy"), window.get());
    noMatch->setBadge(QStringLiteral("No match"), StudioLinearGradient(1 | StudioLinearGradient::AllEdges));
    for (StudioLineEdit *edit : {hint, progress, count, browse, noMatch})
        layout->addWidget(edit);
    window->resize(320, 200);
    window->show();
    // Lets the layout place the edits before their geometry is read; the probe point depends on
    // it.
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    // The bar of preset 35 at the left of the progress field.
    const QPoint barPoint = progress->geometry().topLeft() + QPoint(2, progress->height() - 3);
    ok = probe(image, barPoint, QColor(110, 202, 98), "progress bar") && ok;
    return image;
}

// Titles and separators are built with the list as their parent and join it in the order of
// construction, so these statements must stay in the order in which the rows are to appear.
QImage popupList(bool &ok)
{
    StudioListBox list(true, nullptr, "basics-popup");
    new ListBoxTitle(&list, QStringLiteral("Recent"));
    QPixmap icon = swatch(QColor(0x30, 0x70, 0xD0));
    list.insertItem(icon, QStringLiteral("main.c"));
    list.insertItem(icon, QStringLiteral("board.h"));
    new ListBoxSeparator(&list);
    new ListBoxTitle(&list, QStringLiteral("Project"));
    list.insertStringList({QStringLiteral("startup.s"), QStringLiteral("linker.ld"), QStringLiteral("README.md")});
    list.setCurrentItem(2);
    list.resize(220, 200);
    list.show();
    QApplication::processEvents();
    const QImage image = list.grab().toImage();
    // Below the title band's top line, near preset 53's first stop.
    const QRect title = list.visualItemRect(list.QListWidget::item(0)).translated(list.viewport()->pos());
    ok = probe(image, title.topLeft() + QPoint(4, 3), QColor(249, 252, 253), "title band", 10) && ok;
    return image;
}

// Stacks the labels with a separator of each kind between them; the order of the addWidget()
// calls, not that of construction, decides the order on the image.
QImage labels(bool &ok)
{
    std::unique_ptr<QWidget> window(whiteWindow(QStringLiteral("Labels")));
    auto *layout = new QVBoxLayout(window.get());
    auto *band = new StudioLabel(QStringLiteral("  Gradient label (preset 46)"), window.get());
    band->setGradient(StudioLinearGradient(46));
    band->setMinimumHeight(28);
    auto *framed = new StudioLabel(QStringLiteral("  Framed, preset 30 with edges"), window.get());
    framed->setFrameStyle(QFrame::Box | QFrame::Plain);
    framed->setLineWidth(2);
    framed->setGradient(StudioLinearGradient(30 | StudioLinearGradient::AllEdges));
    framed->setMinimumHeight(28);
    auto *tip = new TextIconLabel(window.get());
    tip->setPixmap(0, swatch(QColor(0xE0, 0x90, 0x20)));
    tip->setSpacing(4);
    // Text parts are addressed by index, so setBold(1, true) makes only the key name bold and
    // leaves part 0 as it is.
    tip->setText(0, QStringLiteral(" You can access this quickly using "));
    tip->setText(1, QStringLiteral("Ctrl+K"));
    tip->setBold(1, true);
    auto *status = new TextIconLabel(window.get());
    status->setPixmap(0, swatch(QColor(0xC0, 0x20, 0x20)));
    status->setText(0, QStringLiteral(" Disconnected "));
    status->setIconPosition(2);
    layout->addWidget(band);
    layout->addWidget(new WidgetSeparator(window.get()));
    layout->addWidget(framed);
    layout->addWidget(new StudioMenuSeparator(window.get(), 1));
    layout->addWidget(tip);
    layout->addWidget(status);
    window->resize(360, 170);
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    // Two pixels inside the band's corner, where the gradient begins; the label's text starts with
    // two spaces and so keeps clear of this spot.
    ok = probe(image, band->geometry().topLeft() + QPoint(2, 2), QColor(8, 65, 115), "label gradient start", 6)
        && ok;
    return image;
}

// Builds one band for each table entry and probes only the first, whose sign colour the check
// repeats.
QImage titles(bool &ok)
{
    std::unique_ptr<QWidget> window(whiteWindow(QStringLiteral("Title bands")));
    auto *layout = new QVBoxLayout(window.get());
    layout->setSpacing(6);
    struct Band
    {
        const char *text;
        int fill;
        QColor colour;
        const char *letter;
        // Passed to the label's constructor, while the fill and the sign are set afterwards.
        bool bold;
    };
    const Band bands[] = {
        {"Information", 46, QColor(0x20, 0x60, 0xC0), "i", true},
        {"Warning", 47, QColor(0xE0, 0xA0, 0x00), "!", true},
        {"Critical error", 48, QColor(0xC0, 0x10, 0x10), "x", true},
        {"Dialog title (not bold)", 46, QColor(), "", false},
    };
    MessageBoxTitleLabel *first = nullptr;
    for (const Band &band : bands) {
        auto *label = new MessageBoxTitleLabel(QString::fromLatin1(band.text), window.get(), band.bold);
        label->setGradient(StudioLinearGradient(band.fill));
        if (band.colour.isValid())
            label->setPixmap(signPixmap(band.colour, QString::fromLatin1(band.letter)));
        layout->addWidget(label);
        // Keeps the information band for the probe, so that entry has to stay first in the table.
        if (!first)
            first = label;
    }
    window->resize(420, 300);
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    // The sign's middle at x 10 + 16, half-way down the band.
    const QPoint sign = first->geometry().topLeft() + QPoint(10 + 16, first->height() / 2 + 10);
    ok = probe(image, sign, QColor(0x20, 0x60, 0xC0), "information sign", 12) && ok;
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // Set before any widget exists, so that all four images are laid out with the same font.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    bool ok = true;
    // The call and the save come before && ok, so each image is made and saved even after an
    // earlier failure. The right-hand ok is read only after the function has updated it through
    // the reference: a failed probe gives false there even when the save succeeds.
    ok = lineEdits(ok).save(output + QStringLiteral("/basics-lineedits.png")) && ok;
    ok = popupList(ok).save(output + QStringLiteral("/basics-popuplist.png")) && ok;
    ok = labels(ok).save(output + QStringLiteral("/basics-labels.png")) && ok;
    ok = titles(ok).save(output + QStringLiteral("/basics-titles.png")) && ok;
    return ok ? 0 : 1;
}
