// Font choosers for review: the font combo box with its popup open, three
// recent families above the double line (fonts-combo.png), the font dialog on
// DejaVu Sans Mono Bold at 13 points (fonts-dialog.png) and the
// text-encoding dialog for a file whose name holds markup, its setting
// "Default" offered as an extra first entry (fonts-codec.png). Exits 1 when a
// pixel probe fails.

#include "tests/shots/shotsheet.h"

#include "project/builtinproperties.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/fontcombo.h"
#include "widgets/dialogs/fontdialog.h"
#include "widgets/dialogs/textcodecdialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

QImage comboShot(bool &ok)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Font combo"));
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new FontCombo(QStringList{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Sans"),
                                            QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Mono"),
                                            QStringLiteral("Nowhere Mono")},
                                &window, "fonts");
    layout->addWidget(combo);
    window.resize(300, 40);
    window.show();
    // Serif, then Liberation Mono, then DejaVu Sans Mono (rows shift down
    // under the recent ones).
    combo->fontActivated(2);
    combo->fontActivated(4);
    combo->fontActivated(2);
    combo->showPopup();
    QApplication::processEvents();
    QWidget *popup = combo->view()->window();
    const QImage comboImage = window.grab().toImage();
    const QImage popupImage = popup->grab().toImage();
    const QImage viewport = combo->view()->viewport()->grab().toImage();
    const QColor mid = combo->listBox()->palette().color(QPalette::Mid);
    // The last recent row is the third: its lines at 59 and 57.
    ok = probe(viewport, QPoint(200, 59), mid, "lower line") && ok;
    ok = probe(viewport, QPoint(200, 57), mid, "upper line") && ok;
    combo->hidePopup();

    QImage sheet(qMax(comboImage.width(), popupImage.width()) + 20,
                 comboImage.height() + popupImage.height() + 20, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter painter(&sheet);
    painter.drawImage(10, 5, comboImage);
    painter.drawImage(10, 10 + comboImage.height(), popupImage);
    return sheet;
}

QImage fontDialogShot()
{
    FontDialog dialog(false, nullptr, "fonts", true);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 13);
    font.setBold(true);
    dialog.selectFont(font);
    dialog.setCaption(QStringLiteral("Select Font"));
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

QImage codecShot()
{
    environmentSettings->setting(QStringLiteral("Text Editor/Default Codec"))
        ->setPropertyValue(QStringLiteral("Default"));
    TextCodecDialog dialog(QStringLiteral("/work/src/<b>notes</b>.txt"));
    dialog.resize(420, 240);
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTemporaryDir directory;
    const auto settings = std::make_unique<EnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        textCodecNames(true, true));

    bool ok = true;
    comboShot(ok).save(output + QStringLiteral("/fonts-combo.png"));
    fontDialogShot().save(output + QStringLiteral("/fonts-dialog.png"));
    codecShot().save(output + QStringLiteral("/fonts-codec.png"));
    return ok ? 0 : 1;
}
