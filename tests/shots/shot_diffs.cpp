// The comparisons for review: the "File Difference" dialog on a small
// source pair with a deletion, a changed block and an insertion
// (diffs-dialog.png), the same display above and below (diffs-stacked.png),
// and the verification comparison of expected and read-back memory lines
// (diffs-verify.png). Probes: the legend's square and a marked character of
// the verification have their scheme colours. Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"

#include "console/simpletextdiffwidget.h"
#include "console/verifydiffdialog.h"
#include "editor/companions/diffdialog.h"
#include "editor/companions/diffdisplaywidget.h"
#include "support/gui/guihost.h"
#include "widgets/textlog/textview.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QStyleFactory>

namespace {

// Both colours feed the host's table and are also what the probes look for, so changing one here
// keeps the two in step.
const QColor deletedBlue(0, 0, 238);
const QColor errorRed(200, 0, 0);

// Supplies the scheme colours by registering itself as the global GUI host. The table is filled
// before registration, so a lookup finds it complete, and the destructor clears the registration
// so that no dangling pointer stays behind.
class ShotHost : public WindowOnlyGuiHost
{
public:
    ShotHost()
    {
        colors.insert(QStringLiteral("terminal-blue"), deletedBlue);
        colors.insert(QStringLiteral("terminal-red"), QColor(205, 0, 0));
        colors.insert(QStringLiteral("terminal-green"), QColor(0, 150, 0));
        colors.insert(QStringLiteral("terminal-white"), QColor(229, 229, 229));
        colors.insert(QStringLiteral("error"), errorRed);
        setGuiHost(this);
    }
    ~ShotHost() override { setGuiHost(nullptr); }
    // An entry missing from the table gives a default-constructed, invalid colour rather than an
    // error.
    QColor schemeColor(const QString &entry) const override { return colors.value(entry); }
    QHash<QString, QColor> colors;
};

const QStringList editorText = {
    "#include <stdio.h>",
    "#include <stdlib.h>",
    "",
    "static int total;",
    "",
    "int add(int value)",
    "{",
    "    total += value;",
    "    return total;",
    "}",
};

const QStringList diskText = {
    "#include <stdio.h>",
    "",
    "static long total;",
    "",
    "int add(int value)",
    "{",
    "    if (value < 0)",
    "        return -1;",
    "    total += value;",
    "    return (int)total;",
    "}",
};

// Whether some pixel of the rectangle is near the colour.
bool anyPixel(const QImage &image, const QRect &area, const QColor &expected)
{
    // The bounds are inclusive because a QRect's bottom and right are its last row and column.
    // Pixels outside the image are skipped, so the area may extend past it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y)) {
                const QColor actual = image.pixelColor(x, y);
                // The channel differences are added up and may reach 60. Against (200, 0, 0), the
                // colour (205, 0, 0) is 5 away and matches, while white is 55 + 255 + 255 = 565
                // away and does not.
                if (qAbs(actual.red() - expected.red()) + qAbs(actual.green() - expected.green())
                        + qAbs(actual.blue() - expected.blue()) <= 60)
                    return true;
            }
    return false;
}

// Grabs the whole window and searches only the widget's part of it. The widget must be inside that
// window, since its origin is mapped through its parents.
bool probeWidget(QWidget *widget, QWidget *window, const QColor &colour, const char *what)
{
    const QImage image = window->grab().toImage();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (anyPixel(image, area, colour))
        return true;
    std::fprintf(stderr, "probe failed: no %s pixel\n", what);
    return false;
}

void settle()
{
    // Handling one round of events can post more, such as layout requests and repaints; the
    // further rounds pick those up before an image is taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // A fixed style and font keep the images from following the desktop's settings.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Declared before both dialogs, so it is registered when they are built and destroyed after
    // them.
    ShotHost host;
    bool ok = true;

    DiffDialog dialog(nullptr, QStringLiteral("main.c (editor)"), QStringLiteral("main.c (disk)"), editorText,
                      diskText, QStringLiteral("Compare with the file on disk"));
    dialog.resize(760, 420);
    dialog.show();
    settle();
    dialog.display()->nextDifference();
    settle();
    QLabel *legend = dialog.display()->findChildren<QLabel *>().value(0);
    ok = probeWidget(legend, &dialog, deletedBlue, "blue legend") && ok;
    dialog.grab().save(output + QStringLiteral("/diffs-dialog.png"));
    // Switches the same dialog rather than building a second one, so the stacked image shows the
    // same comparison. The window becomes narrower and taller to suit.
    dialog.display()->viewAboveAndBelow();
    dialog.resize(560, 560);
    settle();
    dialog.grab().save(output + QStringLiteral("/diffs-stacked.png"));

    const QStringList expected = {"08000000  00 20 00 20 C1 01 00 08", "08000008  C3 01 00 08 C5 01 00 08",
                                  "08000010  C7 01 00 08 C9 01 00 08", "08000018  00 00 00 00 00 00 00 00"};
    const QStringList read = {"08000000  00 20 00 20 C1 01 00 08", "08000008  C3 01 00 08 FF FF FF FF",
                              "08000010  C7 01 00 08 C9 01 00 08", "08000018  00 00 00 00 00 00 10 00"};
    VerifyDiffDialog verify(nullptr, QStringLiteral("Expected"), QStringLiteral("Read back"), expected, read);
    verify.setWindowTitle(QStringLiteral("Verify"));
    verify.resize(760, 260);
    verify.show();
    settle();
    // Searches the right view alone, and one matching pixel is enough. The probe stands before the
    // flag so that it runs even after the legend's has failed.
    ok = probeWidget(verify.diffWidget()->rightView(), &verify, errorRed, "error-coloured mark") && ok;
    verify.grab().save(output + QStringLiteral("/diffs-verify.png"));
    return ok ? 0 : 1;
}
