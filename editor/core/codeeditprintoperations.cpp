// The text-size commands of the code editor: one point larger or smaller
// within the bounds, back to the shared font setting, or the current size
// saved as that setting from the text-size pop-up.

#include "editor/core/codeeditprintoperations.h"

#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditsettingvalues.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/fontsetting.h"

#include <QApplication>

namespace {

const QString FontKey = QStringLiteral("Text Editor/Font");

} // namespace

void CodeEditPrintOperations::increaseTextSize()
{
    changeTextSize(+1);
}

void CodeEditPrintOperations::decreaseTextSize()
{
    changeTextSize(-1);
}

void CodeEditPrintOperations::changeTextSize(int delta)
{
    CodeEdit &editor = m_editor;
    QFont font = editor.QWidget::font();
    const int size = font.pointSize();
    // A font sized in pixels has no point size to step (-1): it is kept.
    const bool inRange = delta > 0 ? size > 0 && size < LargestTextSize : size > SmallestTextSize;
    if (inRange)
        font.setPointSize(size + delta);
    editor.fields.ownTextSize = true;
    editor.setFont(font);
    updateIconGutterWidth();
}

void CodeEditPrintOperations::restoreTextSize()
{
    CodeEdit &editor = m_editor;
    editor.fields.ownTextSize = false;
    const EnvironmentPropertyValue *setting = codeEditSettings::value(FontKey);
    editor.setFont(setting ? fontSetting(*setting, defaultMonospaceFont(10)) : defaultMonospaceFont(10));
    updateIconGutterWidth();
}

void CodeEditPrintOperations::saveTextSize()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    if (EnvironmentPropertyValue *setting = codeEditSettings::value(FontKey))
        setFontSetting(*setting, m_editor.QWidget::font());
    popup->close();
}

void CodeEditPrintOperations::updateIconGutterWidth()
{
    CodeEdit &editor = m_editor;
    const int width = codeEditSettings::boolean("Text Editor/Icon Gutter", false) ? 2 * editor.fields.lineHeight : 0;
    editor.displayOptions.setIconGutterWidth(width);
}


void CodeEdit::increaseTextSize()
{
    printing.increaseTextSize();
}

void CodeEdit::decreaseTextSize()
{
    printing.decreaseTextSize();
}

void CodeEdit::restoreTextSize()
{
    printing.restoreTextSize();
}

void CodeEdit::saveTextSize()
{
    printing.saveTextSize();
}
