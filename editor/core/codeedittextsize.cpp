// The text-size commands of the code editor: one point larger or smaller
// within the bounds, back to the shared font setting, or the current size
// saved as that setting from the text-size pop-up.

#include "editor/core/codeedittextsize.h"

#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeeditsettingvalues.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/fontsetting.h"

#include <QApplication>

namespace {

const QString FontKey = QStringLiteral("Text Editor/Font");

} // namespace

void CodeEditTextSize::increaseTextSize()
{
    changeTextSize(+1);
}

void CodeEditTextSize::decreaseTextSize()
{
    changeTextSize(-1);
}

void CodeEditTextSize::changeTextSize(int delta)
{
    QFont font = m_widget.font();
    const int size = font.pointSize();
    // A font sized in pixels has no point size to step (-1): it is kept.
    const bool inRange = delta > 0 ? size > 0 && size < LargestTextSize : size > SmallestTextSize;
    if (inRange)
        font.setPointSize(size + delta);
    m_fonts.ownTextSize = true;
    m_setFont(font);
    updateIconGutterWidth();
}

void CodeEditTextSize::restoreTextSize()
{
    m_fonts.ownTextSize = false;
    const EnvironmentPropertyValue *setting = codeEditSettings::value(FontKey);
    m_setFont(setting ? fontSetting(*setting, defaultMonospaceFont(10)) : defaultMonospaceFont(10));
    updateIconGutterWidth();
}

void CodeEditTextSize::saveTextSize()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    if (EnvironmentPropertyValue *setting = codeEditSettings::value(FontKey))
        setFontSetting(*setting, m_widget.font());
    popup->close();
}

void CodeEditTextSize::updateIconGutterWidth()
{
    const int width = codeEditSettings::boolean("Text Editor/Icon Gutter", false) ? 2 * m_fonts.lineHeight : 0;
    m_displayOptions.setIconGutterWidth(width);
}


void CodeEdit::increaseTextSize()
{
    textSize.increaseTextSize();
}

void CodeEdit::decreaseTextSize()
{
    textSize.decreaseTextSize();
}

void CodeEdit::restoreTextSize()
{
    textSize.restoreTextSize();
}

void CodeEdit::saveTextSize()
{
    textSize.saveTextSize();
}
