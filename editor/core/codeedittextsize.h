#pragma once

// The code editor's text size: one point larger or smaller within the
// bounds, back to the shared font setting, or saved as that setting from
// the text-size pop-up. An editor owns one (`CodeEdit::textSize`); the
// text-size commands are CodeEdit's slots (the editor commands reach them
// by name) and call it. It is given the widget whose font it reads, the
// editor's own font setter (which measures the new font), the editor's
// fields and its display options.

#include <QFont>

#include <functional>

class CodeEditDisplayOptions;
class QWidget;
struct CodeEditFontState;

class CodeEditTextSize
{
public:
    using FontSetter = std::function<void(const QFont &font)>;

    CodeEditTextSize(const QWidget &widget, FontSetter setFont, CodeEditFontState &fonts,
                     CodeEditDisplayOptions &displayOptions)
        : m_widget(widget), m_setFont(std::move(setFont)), m_fonts(fonts), m_displayOptions(displayOptions)
    {
    }
    CodeEditTextSize(const CodeEditTextSize &) = delete;
    CodeEditTextSize &operator=(const CodeEditTextSize &) = delete;

    // Point sizes stay within these bounds.
    static constexpr int SmallestTextSize = 6;
    static constexpr int LargestTextSize = 36;

    // One point larger (smaller) unless at the bound; the editor then keeps
    // its own size (and margin-icon cache) and the size becomes "Text
    // Editor/Font", which every editor without a size of its own follows.
    void increaseTextSize();
    void decreaseTextSize();
    // Back to "Text Editor/Font" (the first fixed-pitch font at 10 points
    // when neither the setting nor its default names one).
    void restoreTextSize();
    // While an application pop-up (the text-size pop-up) is open: stores
    // the editor's font as "Text Editor/Font" and closes the pop-up. Does
    // nothing otherwise.
    void saveTextSize();

    // 2 x the line height with "Text Editor/Icon Gutter" on, else 0;
    // repaints (or marks the repaint pending) when the width changed.
    void updateIconGutterWidth();

private:
    void changeTextSize(int delta);

    const QWidget &m_widget;
    FontSetter m_setFont;
    CodeEditFontState &m_fonts;
    CodeEditDisplayOptions &m_displayOptions;
};
