// Docking areas for review: an editor area with one button per editor (one
// modified, one not) and a dock window, an area of two dock windows, an
// empty area showing "Dock Here", an area in single-button mode, and both
// palette strips, in docking.png. Exits 1 when a pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "framework/docking/palettestrip.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "tests/framework/testeditor.h"
#include "tests/shots/shotpages.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using frameworktest::TestEditor;

namespace {

// The label font set here replaces the application font that main chooses, so captions stay
// distinct from the widgets under test. The parent owns the label.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(labelFont());
    return label;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Docking areas"));
    // Captions sit in rows 0 and 2, and the area each one describes in the row below it, in the
    // same column.
    auto *grid = new QGridLayout(&window);

    grid->addWidget(caption(QStringLiteral("Editor area: modified and unmodified editor, a dock window"), &window),
                    0, 0);
    auto *editors = new WindowGroup(&window, "DockCenter", QStringLiteral("Editors"));
    TestEditor *modified = shotEditor(QStringLiteral("/home/user/blinky/src/main.c"),
                                  QStringLiteral("int main(void)\n{\n    for (;;)\n        toggle_led();\n}\n"), true);
    TestEditor *clean = shotEditor(QStringLiteral("/home/user/blinky/src/board.h"),
                               QStringLiteral("#define LED_PIN 13\n"), false);
    // The modified editor is added as shown and the other as active. The button probed at the end
    // therefore belongs to a page that was not added as the active one.
    editors->addWidget(modified, PageShown);
    editors->addWidget(clean, PageActive);
    editors->addWidget(new ShotDock(QStringLiteral("Outline"), "Outline", QStringLiteral("main\ntoggle_led")),
                       PageShown);
    editors->updateTitle(modified);
    editors->updateTitle(clean);
    editors->setMinimumSize(420, 200);
    grid->addWidget(editors, 1, 0);

    grid->addWidget(caption(QStringLiteral("Dock windows: Output raised, Find Results shown"), &window), 0, 1);
    auto *docks = new WindowGroup(&window, "DockBottom", QStringLiteral("Output"));
    // Here the page added last is the active one, in contrast to the editor area, where another
    // page follows the active one.
    docks->addWidget(new ShotDock(QStringLiteral("Find Results"), "FindResults", QStringLiteral("3 matches")),
                     PageShown);
    docks->addWidget(new ShotDock(QStringLiteral("Output"), "Output", QStringLiteral("Build finished: 0 errors")),
                     PageActive);
    docks->setMinimumSize(320, 200);
    grid->addWidget(docks, 1, 1);

    grid->addWidget(caption(QStringLiteral("Empty area kept on screen"), &window), 2, 0);
    auto *empty = new WindowGroup(&window, "DockLeft", QStringLiteral("Empty"));
    // No page is ever added to this group. The setting comes before the refresh so that the
    // refresh already works with it.
    empty->setHideWhenEmpty(false);
    empty->refresh();
    empty->setMinimumSize(420, 120);
    grid->addWidget(empty, 3, 0);

    grid->addWidget(caption(QStringLiteral("Palette strips: kind 1, and kind 0 with Clear"), &window), 2, 1);
    auto *palettes = new QWidget(&window);
    auto *paletteLayout = new QVBoxLayout(palettes);
    auto *wide = new PaletteStrip(palettes, "Bookmarks", 1, false);
    auto *narrow = new PaletteStrip(palettes, "Project", 0, true);
    // With an alignment the layout gives a strip its preferred width instead of stretching it
    // across the column; the stretch added below does the same for the height.
    paletteLayout->addWidget(wide, 0, Qt::AlignLeft);
    paletteLayout->addWidget(narrow, 0, Qt::AlignLeft);
    paletteLayout->addStretch(1);
    grid->addWidget(palettes, 3, 1);

    // The minimum widths of 420 and 320 add up to 740, which leaves 60 of the 800 for margins and
    // spacing.
    window.resize(800, 640);
    window.show();
    QApplication::processEvents();

    // Both probes read this one image, so they judge exactly what the saved picture shows. It is
    // taken after the events are processed, when the positions mapped below are settled.
    const QImage image = window.grab().toImage();
    image.save(output + QStringLiteral("/docking.png"));

    bool ok = true;
    // The modified editor's button is orange at rest.
    if (QToolButton *button = editors->buttons().value(modified)) {
        const QPoint inside = button->mapTo(&window, QPoint(3, button->height() / 2));
        const QColor colour = image.pixelColor(inside);
        // Tests the order and spread of the channels instead of one exact colour. (255, 165, 0)
        // passes with a spread of 255; a grey fails because its channels are equal, and (240, 230,
        // 220) fails because its spread is only 20.
        const bool orange = colour.red() > colour.green() && colour.green() > colour.blue()
                         && colour.red() - colour.blue() > 60;
        if (!orange)
            std::fprintf(stderr, "probe failed: modified editor button is %s\n", qPrintable(colour.name()));
        // This form of and does not short-circuit: it keeps an earlier failure and never turns the
        // flag back to true.
        ok &= orange;
    } else {
        ok = false;
    }
    // The first swatch of the wide strip is the red fill.
    const auto buttons = wide->findChildren<QToolButton *>();
    if (!buttons.isEmpty()) {
        QToolButton *red = buttons.first();
        // The expected colour is read from the fill's own pixmap, so the probe follows any change
        // to that fill. The pixmap has to be at least 9 pixels each way for this position to
        // exist.
        const QColor expected = bookmarkFillPixmap(1)->toImage().pixelColor(8, 8);
        // The centre of the button is mapped to the window, so the probe does not depend on where
        // the layout places the strip.
        ok &= probe(image, red->mapTo(&window, red->rect().center()), expected, "red swatch", 24);
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
