/*
 * Gives a dialog a title band with an optional picture beside the text; the title is added first
 * because the label styled afterwards is taken from the dialog.
 */
#include "projectexplorer/cmake/logotitle.h"

#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFileInfo>
#include <QPixmap>

void addLogoTitle(StudioDialog *dialog, const QString &text)
{
    dialog->addTitle(text, StudioLinearGradient(62));
    MessageBoxTitleLabel *label = dialog->titleLabel();
    if (!label)
        return;
    QString picture = QStringLiteral("$(StudioDir)/html/images/nRFConnectLogo.png");
    // Without a macro table the name keeps its unexpanded macro, and the band shows the picture
    // only if that literal name is a file.
    if (MacroTable *macros = guiHost() ? guiHost()->macroTable() : nullptr)
        picture = macros->expandMacros(picture);
    const QPixmap pixmap = QFileInfo(picture).isFile() ? QPixmap(picture) : QPixmap();
    if (!pixmap.isNull()) {
        label->setPixmap(pixmap);
        // The indent moves the text past the picture with a gap of 20 pixels: a picture 180 wide
        // gives 200.
        label->setIndent(pixmap.width() + 20);
    }
    label->setFixedHeight(100);
    QFont font = label->font();
    font.setPixelSize(24);
    label->setFont(font);
}
