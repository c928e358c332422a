// How a CodeEdit takes the environment settings: the option block, the
// painting state, the process-wide mirrors, and the fonts.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditparser.h"
#include "mainwindow/framework/docking/widgetstrip.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/fontsetting.h"
#include "support/gui/widgethelpers.h"

#include <QFontMetrics>
#include <QSlider>

namespace codeEditSettings {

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

int fontRenderingFromText(const QString &text)
{
    if (text == QLatin1String("Auto"))
        return 0;
    if (text == QLatin1String("Proportional"))
        return 2;
    return 1;
}

} // namespace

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

void CodeEdit::readSettings()
{
    if (!environmentSettings || m_readingSettings)
        return;
    // Storing the font announces a setting change, which reads the
    // settings again: that round does nothing.
    m_readingSettings = true;
    options.insertCaretStyle = caretStyleFromText(textSetting("Text Editor/Insert Caret Style"));
    options.overwriteCaretStyle = caretStyleFromText(textSetting("Text Editor/Overwrite Caret Style"));
    options.lineNumberMode = intSetting("Text Editor/Line Number Mode", options.lineNumberMode);
    options.diagnosticIcons = booleanSetting("Text Editor/Diagnostic Icons", options.diagnosticIcons);
    options.ibeamCursor = booleanSetting("Text Editor/Ibeam cursor", options.ibeamCursor);
    options.hideCursorWhenTyping = booleanSetting("Text Editor/Hide Cursor When Typing", options.hideCursorWhenTyping);
    options.minimumScrollWidth = intSetting("Text Editor/Minimum Scroll Width", options.minimumScrollWidth);
    options.horizontalScrollBar = booleanSetting("Text Editor/HScroll Bar", options.horizontalScrollBar);
    options.verticalScrollBar = booleanSetting("Text Editor/VScroll Bar", options.verticalScrollBar);
    options.virtualSpace = booleanSetting("Text Editor/Enable Virtual Space", options.virtualSpace);
    options.tabKeyIndentsPreprocessorDirectives = booleanSetting(
        "Text Editor/Tab Key Indents Preprocessor Directives", options.tabKeyIndentsPreprocessorDirectives);
    options.viewWhiteSpace = booleanSetting("Text Editor/View Whitespace", options.viewWhiteSpace);
    options.editReadOnly = booleanSetting("Text Editor/Edit Read Only", options.editReadOnly);
    options.undoMode = intSetting("Text Editor/Undo Mode", options.undoMode);
    options.mateMatchingMode = intSetting("Text Editor/Mate Matching Mode", options.mateMatchingMode);
    options.mateMatchOffScreen = booleanSetting("Text Editor/Mate Match Off Screen", options.mateMatchOffScreen);
    options.defaultLineEndings = intSetting("Text Editor/Default Line Endings", options.defaultLineEndings);

    if (!ownTextSize) {
        const EnvironmentPropertyValue *font = codeEditSettings::value(QStringLiteral("Text Editor/Font"));
        setFont(font ? fontSetting(*font, defaultMonospaceFont(10)) : defaultMonospaceFont(10));
    }
    printing.updateIconGutterWidth();
    displayOptions.updateFoldMarginWidth();
    displayOptions.setHighlightCursorLine(booleanSetting("Text Editor/Highlight Cursor Line", highlightCursorLine));
    setHighlightAllSelectedText(booleanSetting("Text Editor/Highlight All Selected Text", highlightAllSelectedText));

    if (textSetting("Text Editor/Show Inactive Code") == QLatin1String("No"))
        displayOptions.setInactiveCodeAlpha(255);
    else
        displayOptions.setInactiveCodeAlpha(intSetting("Text Editor/Inactive Code Opacity", 100) * 255 / 100);
    displayOptions.setSelectionOpacity(intSetting("Text Editor/Selection Opacity", 100) / 100.0);

    CodeEditShared &shared = codeEditShared();
    setMarginsEnabled(booleanSetting("Text Editor/Margins/Enabled", shared.marginsEnabled));
    setLeftMargin(intSetting("Text Editor/Margins/Left", shared.leftMargin));
    setRightMargin(intSetting("Text Editor/Margins/Right", shared.rightMargin));
    setTopMargin(intSetting("Text Editor/Margins/Top", shared.topMargin));
    setBottomMargin(intSetting("Text Editor/Margins/Bottom", shared.bottomMargin));

    // Mode 5 shows a disassembly view's addresses, which no setting replaces.
    displayOptions.setLineNumberMode(options.lineNumberMode);
    displayOptions.setDiagnosticIcons(options.diagnosticIcons);
    displayOptions.setDragDropEditing(booleanSetting("Text Editor/Drag Drop Editing", shared.dragDropEditing));
    CodeEditDisplayOptions::setCutAction(intSetting("Text Editor/Cut Action", shared.cutAction));
    CodeEditDisplayOptions::setCopyAction(intSetting("Text Editor/Copy Action", shared.copyAction));
    shared.undoMode = options.undoMode;
    setCursorShape(options.ibeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);

    options.showCaretInScrollBar = booleanSetting("Text Editor/Show Caret In Vertical Scroll Bar", false);
    options.showBreakpointsInScrollBar = booleanSetting("Text Editor/Show Breakpoints In Vertical Scroll Bar", false);
    options.showBookmarksInScrollBar = booleanSetting("Text Editor/Show Bookmarks In Vertical Scroll Bar", false);
    options.showErrorsInScrollBar = booleanSetting("Text Editor/Show Errors In Vertical Scroll Bar", false);
    options.showWarningsInScrollBar = booleanSetting("Text Editor/Show Warnings In Vertical Scroll Bar", false);
    options.maximumFoldPreviewLines = intSetting("Text Editor/Maximum Collapsed Fold Preview Lines",
                                                 options.maximumFoldPreviewLines);
    options.foldOptions = (booleanSetting("Text Editor/Fold Comments", false) ? 1 : 0)
                        | (booleanSetting("Text Editor/Fold Preprocessor Directives", false) ? 2 : 0);
    options.fontRendering = fontRenderingFromText(textSetting("Text Editor/Font Rendering"));
    applyLanguageMode();
    updateViewGeometry();
    m_readingSettings = false;
}

bool CodeEdit::foldingAvailable() const
{
    return booleanSetting("Text Editor/Fold Gutter", true) && parser && parser->supportsFolding();
}


void CodeEdit::setFont(const QFont &font)
{
    textFont = font;
    const int threshold = intSetting("Text Editor/Antialias Threshold", 0);
    if (threshold == 0)
        textFont.setStyleStrategy(QFont::PreferAntialias);
    else if (textFont.pointSize() < threshold)
        textFont.setStyleStrategy(QFont::NoAntialias);
    else
        textFont.setStyleStrategy(QFont::PreferDefault);
    updateFonts();
    updateViewGeometry();
    update();
    // An open text-size pop-up follows the size; otherwise the font is kept
    // in the setting, where every editor reads it.
    if (pointer.textSizePopup)
        pointer.textSizePopup->slider()->setValue(font.pointSize());
    else if (EnvironmentPropertyValue *value = codeEditSettings::value(QStringLiteral("Text Editor/Font")))
        setFontSetting(*value, font);
}

void CodeEdit::updateFonts()
{
    QWidget::setFont(textFont);
    QFont normal = QWidget::font();
    normal.setWeight(QFont::Normal);
    normal.setItalic(false);
    normal.setUnderline(false);
    for (std::size_t index = 0; index < styleFonts.size(); ++index) {
        QFont &styled = styleFonts[index];
        styled = normal;
        // Bit 0 bold, bit 1 italic, bit 2 underlined.
        styled.setWeight(index & 1 ? QFont::Bold : QFont::Normal);
        styled.setItalic(index & 2);
        styled.setUnderline(index & 4);
    }
    lineHeight = 0;
    ascent = 0;
    for (const QFont &measured : {QWidget::font(), styleFonts[1], styleFonts[2], styleFonts[4]}) {
        const QFontMetrics metrics(measured);
        lineHeight = std::max(lineHeight, metrics.height());
        ascent = std::max(ascent, metrics.ascent());
    }
    spaceWidth = charWidth(QFontMetrics(QWidget::font()), QLatin1Char(' '));
    // Line numbers and addresses: the widget font at 90 %.
    marginFont = QWidget::font();
    if (marginFont.pointSize() > 0)
        marginFont.setPointSize(std::max(1, marginFont.pointSize() * 9 / 10));
    digitWidth = charWidth(QFontMetrics(marginFont), QLatin1Char('0'));
    displayOptions.updateFoldMarginWidth();
}
