// How a CodeEdit takes the environment settings: the option block, the
// painting state, the process-wide mirrors, and the fonts.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "framework/docking/widgetstrip.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/fontsetting.h"
#include "support/gui/widgethelpers.h"

#include <QFontMetrics>
#include <QSlider>

namespace codeEditSettings {

// Null when there is no such setting. The typed readers below turn that into their fallback, while
// setFont also writes through the pointer, so a caller has to test it first.
EnvironmentPropertyValue *value(const QString &key)
{
    return environmentSetting(key);
}

bool boolean(const char *key, bool fallback)
{
    const EnvironmentPropertyValue *setting = value(QString::fromLatin1(key));
    return setting ? setting->booleanValue() : fallback;
}

int integer(const QString &key, int fallback)
{
    const EnvironmentPropertyValue *setting = value(key);
    return setting ? setting->intValue() : fallback;
}

int integer(const char *key, int fallback)
{
    return integer(QString::fromLatin1(key), fallback);
}

// Takes no fallback: a setting that is not there gives an empty text. The callers compare the text
// with known names, so an empty one ends in their last case, for example 1 in
// fontRenderingFromText and 0 in caretStyleFromText.
QString text(const char *key)
{
    const EnvironmentPropertyValue *setting = value(QString::fromLatin1(key));
    return setting ? setting->propertyValue() : QString();
}

} // namespace codeEditSettings

namespace {

bool booleanSetting(const char *key, bool fallback)
{
    return codeEditSettings::boolean(key, fallback);
}

int intSetting(const char *key, int fallback)
{
    return codeEditSettings::integer(key, fallback);
}

QString textSetting(const char *key)
{
    return codeEditSettings::text(key);
}

// Only the two exact names are told apart. Any other text, an empty one included, gives 1.
int fontRenderingFromText(const QString &text)
{
    if (text == QLatin1String("Auto"))
        return 0;
    if (text == QLatin1String("Proportional"))
        return 2;
    return 1;
}

} // namespace

// Looks for words inside the text and not for whole names, so their place in it does not matter.
// The shape is 0, 1 or 2, and blinking adds 4 to it: a text with "Block" and "Blinking" gives 1 +
// 4 = 5. "Vertical" is tested first and wins over "Block".
int caretStyleFromText(const QString &text)
{
    int style = 0;
    if (text.contains(QLatin1String("Vertical")))
        style = 2;
    else if (text.contains(QLatin1String("Block")))
        style = 1;
    if (text.contains(QLatin1String("Blinking")))
        style += 4;
    return style;
}

// Runs in two stages: the option block is filled first, then the values are handed to the parts
// that act on them, some of them taken from the block just filled. Without a settings object
// nothing changes at all.
void CodeEdit::readSettings()
{
    if (!environmentSettings || d->readingSettings)
        return;
    // Storing the font announces a setting change, which reads the
    // settings again: that round does nothing.
    d->readingSettings = true;
    // The two caret styles have no fallback to the current value: a missing setting gives style 0.
    fields.options.insertCaretStyle = caretStyleFromText(textSetting("Text Editor/Insert Caret Style"));
    fields.options.overwriteCaretStyle = caretStyleFromText(textSetting("Text Editor/Overwrite Caret Style"));
    // From here on the fallback is the field's own value, so a missing setting leaves the option
    // as it was.
    fields.options.lineNumberMode = intSetting("Text Editor/Line Number Mode", fields.options.lineNumberMode);
    fields.options.diagnosticIcons = booleanSetting("Text Editor/Diagnostic Icons", fields.options.diagnosticIcons);
    fields.options.ibeamCursor = booleanSetting("Text Editor/Ibeam cursor", fields.options.ibeamCursor);
    fields.options.hideCursorWhenTyping = booleanSetting("Text Editor/Hide Cursor When Typing", fields.options.hideCursorWhenTyping);
    fields.options.minimumScrollWidth = intSetting("Text Editor/Minimum Scroll Width", fields.options.minimumScrollWidth);
    fields.options.horizontalScrollBar = booleanSetting("Text Editor/HScroll Bar", fields.options.horizontalScrollBar);
    fields.options.verticalScrollBar = booleanSetting("Text Editor/VScroll Bar", fields.options.verticalScrollBar);
    fields.options.virtualSpace = booleanSetting("Text Editor/Enable Virtual Space", fields.options.virtualSpace);
    fields.options.tabKeyIndentsPreprocessorDirectives = booleanSetting(
        "Text Editor/Tab Key Indents Preprocessor Directives", fields.options.tabKeyIndentsPreprocessorDirectives);
    fields.options.viewWhiteSpace = booleanSetting("Text Editor/View Whitespace", fields.options.viewWhiteSpace);
    fields.options.editReadOnly = booleanSetting("Text Editor/Edit Read Only", fields.options.editReadOnly);
    fields.options.undoMode = intSetting("Text Editor/Undo Mode", fields.options.undoMode);
    fields.options.mateMatchingMode = intSetting("Text Editor/Mate Matching Mode", fields.options.mateMatchingMode);
    fields.options.mateMatchOffScreen = booleanSetting("Text Editor/Mate Match Off Screen", fields.options.mateMatchOffScreen);
    fields.options.defaultLineEndings = intSetting("Text Editor/Default Line Endings", fields.options.defaultLineEndings);

    // An editor with a text size of its own keeps its font when the settings are read again.
    // Otherwise setFont measures the font and may store it back into the setting, which is what
    // leads to the nested call that the flag above stops.
    if (!fields.ownTextSize) {
        const EnvironmentPropertyValue *font = codeEditSettings::value(QStringLiteral("Text Editor/Font"));
        setFont(font ? fontSetting(*font, defaultMonospaceFont(10)) : defaultMonospaceFont(10));
    }
    textSize.updateIconGutterWidth();
    displayOptions.updateFoldMarginWidth();
    displayOptions.setHighlightCursorLine(booleanSetting("Text Editor/Highlight Cursor Line", fields.highlightCursorLine));
    setHighlightAllSelectedText(booleanSetting("Text Editor/Highlight All Selected Text", fields.highlightAllSelectedText));

    // The opacity is a percentage and the alpha runs to 255: 40 gives 40 * 255 / 100 = 102. The
    // multiplication has to come first, as 40 / 100 in whole numbers is 0. A missing "Show
    // Inactive Code" is not "No", so the opacity then decides.
    if (textSetting("Text Editor/Show Inactive Code") == QLatin1String("No"))
        displayOptions.setInactiveCodeAlpha(255);
    else
        displayOptions.setInactiveCodeAlpha(intSetting("Text Editor/Inactive Code Opacity", 100) * 255 / 100);
    // Dividing by 100.0 keeps the fraction: 50 becomes 0.5, where a whole-number division would
    // give 0.
    displayOptions.setSelectionOpacity(intSetting("Text Editor/Selection Opacity", 100) / 100.0);

    // The fallbacks of the margins, of drag and drop and of the cut and copy actions are the
    // process-wide values, so a missing setting keeps what the editors already share.
    CodeEditShared &shared = codeEditShared();
    setMarginsEnabled(booleanSetting("Text Editor/Margins/Enabled", shared.marginsEnabled));
    setLeftMargin(intSetting("Text Editor/Margins/Left", shared.leftMargin));
    setRightMargin(intSetting("Text Editor/Margins/Right", shared.rightMargin));
    setTopMargin(intSetting("Text Editor/Margins/Top", shared.topMargin));
    setBottomMargin(intSetting("Text Editor/Margins/Bottom", shared.bottomMargin));

    // Mode 5 shows a disassembly view's addresses, which no setting replaces.
    displayOptions.setLineNumberMode(fields.options.lineNumberMode);
    displayOptions.setDiagnosticIcons(fields.options.diagnosticIcons);
    displayOptions.setDragDropEditing(booleanSetting("Text Editor/Drag Drop Editing", shared.dragDropEditing));
    // Called on the class and not on displayOptions: the cut and copy actions are not kept per
    // editor.
    CodeEditDisplayOptions::setCutAction(intSetting("Text Editor/Cut Action", shared.cutAction));
    CodeEditDisplayOptions::setCopyAction(intSetting("Text Editor/Copy Action", shared.copyAction));
    shared.undoMode = fields.options.undoMode;
    setCursorShape(fields.options.ibeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);

    // These marks fall back to false and not to their current value, so a missing setting turns
    // them off.
    fields.options.showCaretInScrollBar = booleanSetting("Text Editor/Show Caret In Vertical Scroll Bar", false);
    fields.options.showBreakpointsInScrollBar = booleanSetting("Text Editor/Show Breakpoints In Vertical Scroll Bar", false);
    fields.options.showBookmarksInScrollBar = booleanSetting("Text Editor/Show Bookmarks In Vertical Scroll Bar", false);
    fields.options.showErrorsInScrollBar = booleanSetting("Text Editor/Show Errors In Vertical Scroll Bar", false);
    fields.options.showWarningsInScrollBar = booleanSetting("Text Editor/Show Warnings In Vertical Scroll Bar", false);
    fields.options.maximumFoldPreviewLines = intSetting("Text Editor/Maximum Collapsed Fold Preview Lines",
                                                 fields.options.maximumFoldPreviewLines);
    // A bit set: 1 for comments, 2 for preprocessor directives, 3 for both.
    fields.options.foldOptions = (booleanSetting("Text Editor/Fold Comments", false) ? 1 : 0)
                        | (booleanSetting("Text Editor/Fold Preprocessor Directives", false) ? 2 : 0);
    fields.options.fontRendering = fontRenderingFromText(textSetting("Text Editor/Font Rendering"));
    // Comes after the options are stored and while the flag is still set, so a setting change
    // announced from here does not start another round.
    applyLanguageMode();
    displayOptions.updateViewGeometry();
    // Has to be reached on each way out once the flag is set. A return added further up without
    // clearing it would make the later calls do nothing.
    d->readingSettings = false;
}

// Asks the setting on each call, so a change counts before readSettings has run. An editor without
// a parser has no folding.
bool CodeEdit::foldingAvailable() const
{
    return booleanSetting("Text Editor/Fold Gutter", true) && parser && parser->supportsFolding();
}


// Keeps a copy of the font with an antialiasing strategy for painting, while the slider and the
// setting get the size and the font as they were passed in.
void CodeEdit::setFont(const QFont &font)
{
    fields.textFont = font;
    // A threshold of 0 asks for antialiasing at any size. With a threshold of 9, a font of 8
    // points is drawn without it and one of 9 points is left to the platform's default. A font
    // sized in pixels reports -1 points and so counts as below a positive threshold.
    const int threshold = intSetting("Text Editor/Antialias Threshold", 0);
    if (threshold == 0)
        fields.textFont.setStyleStrategy(QFont::PreferAntialias);
    else if (fields.textFont.pointSize() < threshold)
        fields.textFont.setStyleStrategy(QFont::NoAntialias);
    else
        fields.textFont.setStyleStrategy(QFont::PreferDefault);
    // Renews the line height and the character widths, so it comes before the geometry update and
    // the repaint.
    updateFonts();
    displayOptions.updateViewGeometry();
    update();
    // An open text-size pop-up follows the size; otherwise the font is kept
    // in the setting, where every editor reads it.
    if (pointer.textSizePopup)
        pointer.textSizePopup->slider()->setValue(font.pointSize());
    else if (EnvironmentPropertyValue *value = codeEditSettings::value(QStringLiteral("Text Editor/Font")))
        setFontSetting(*value, font);
}

// Derives the style fonts, the margin font and their measures from fields.textFont, which has to
// be set before the call.
void CodeEdit::updateFonts()
{
    // The base class is named on purpose: a plain setFont would be CodeEdit's own, which calls
    // this method again without end.
    QWidget::setFont(fields.textFont);
    // The style fonts start from a plain copy, so that their look follows the index bits alone,
    // even when the chosen font is itself bold or italic.
    QFont normal = QWidget::font();
    normal.setWeight(QFont::Normal);
    normal.setItalic(false);
    normal.setUnderline(false);
    // Index 5, for example, has bits 0 and 2 set and becomes bold and underlined.
    for (std::size_t index = 0; index < fields.styleFonts.size(); ++index) {
        QFont &styled = fields.styleFonts[index];
        styled = normal;
        // Bit 0 bold, bit 1 italic, bit 2 underlined.
        styled.setWeight(index & 1 ? QFont::Bold : QFont::Normal);
        styled.setItalic(index & 2);
        styled.setUnderline(index & 4);
    }
    // Both are maxima collected by the loop below. Without the reset a change to a smaller font
    // would keep the old, larger height.
    fields.lineHeight = 0;
    fields.ascent = 0;
    for (const QFont &measured : {QWidget::font(), fields.styleFonts[1], fields.styleFonts[2], fields.styleFonts[4]}) {
        const QFontMetrics metrics(measured);
        fields.lineHeight = std::max(fields.lineHeight, metrics.height());
        fields.ascent = std::max(fields.ascent, metrics.ascent());
    }
    fields.spaceWidth = charWidth(QFontMetrics(QWidget::font()), QLatin1Char(' '));
    // Line numbers and addresses: the widget font at 90 %.
    fields.marginFont = QWidget::font();
    // Whole-number arithmetic rounds down: 11 points give 99 / 10 = 9. One point would give 0,
    // hence the lower limit of 1. A font sized in pixels has no positive point size and keeps its
    // size.
    if (fields.marginFont.pointSize() > 0)
        fields.marginFont.setPointSize(std::max(1, fields.marginFont.pointSize() * 9 / 10));
    // Measured with the margin font, so only after that has its final size.
    fields.digitWidth = charWidth(QFontMetrics(fields.marginFont), QLatin1Char('0'));
    // Whether a line's characters are all a space wide is the font's: each
    // line is asked again.
    for (const auto &line : buffer.lines)
        line->flags &= ~quint32(CodeEditLine::WidthChecked);
    displayOptions.updateFoldMarginWidth();
}
