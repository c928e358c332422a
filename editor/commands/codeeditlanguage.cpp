// The language mode a CodeEdit applies, the menu slots that choose a
// colouring parser, a line-number mode or a formatting style, and the
// editor's reaction to a changed setting.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/languagemode.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <algorithm>

namespace {

// The setting takes the text of its choice number `index`; an index outside
// the choices is passed over.
void setSettingToChoice(const char *key, int index)
{
    EnvironmentPropertyValue *value = codeEditSettings::value(QString::fromLatin1(key));
    if (!value || !value->propertyClass())
        return;
    // A setting whose choices are not listed holds the number itself.
    const QStringList choices = value->propertyClass()->choices();
    if (choices.isEmpty() && index >= 0)
        value->setPropertyValue(QString::number(index));
    else if (index >= 0 && index < choices.size())
        value->setPropertyValue(choices.at(index));
}

} // namespace

void CodeEdit::applyLanguageMode()
{
    // A document without a path has no language yet: it keeps its own sizes.
    if (document.path().isEmpty())
        return;
    if (environmentSettings && !languageModeAt(0))
        buildLanguageModes();
    int index = 0;
    const LanguageMode *mode = languageModeForPath(document.path(), &index);
    fields.options.assemblyLanguage = index == 3;
    if (!mode)
        return;
    if (mode->tabSize)
        fields.options.tabSize = std::max(1, mode->tabSize->intValue());
    if (mode->indentSize)
        fields.options.indentSize = std::max(1, mode->indentSize->intValue());
    if (mode->useTabs)
        fields.options.useTabs = mode->useTabs->intValue() != 0 || mode->useTabs->booleanValue();
    if (mode->onTypeFormatting)
        fields.options.onTypeFormatting = mode->onTypeFormatting->booleanValue();
    languageServer.updateIndentMode();
    fields.options.keywords = mode->keywords ? mode->keywords->listValue() : QStringList();
    paintState.columnGuides = columnGuidesFromText(mode->columnGuides ? mode->columnGuides->propertyValue() : QString());
    if (parser)
        parser->setKeywords(fields.options.keywords);
}

void CodeEdit::setSyntaxHighlight(int index)
{
    CodeEditParser *chosen = nullptr;
    if (index != 0x9999) {
        const QStringList names = codeEditParserNames();
        // The menu offers only entries of the list; any other is passed over.
        if (index < 0 || index >= names.size())
            return;
        chosen = codeEditParserByName(names.at(index));
    }
    setParser(chosen);
    beginTransaction(0, 0);
    displayOptions.updateFoldMarginWidth();
    endTransaction(0x22);
}

void CodeEdit::setLineNumberingMode(int mode)
{
    setSettingToChoice("Text Editor/Line Number Mode", mode);
    // After the setting: its change notice makes the editors read it again.
    fields.options.lineNumberMode = mode;
}

void CodeEdit::setFormatterStyle(int index)
{
    setSettingToChoice("Text Editor/Formatting Style", index);
}

void CodeEdit::settingChanged(const QString &key)
{
    const bool caretWasEnabled = setCaretEnabled(false);
    readSettings();
    if (key == QLatin1String("Text Editor/Mate Matching Mode")
        || key == QLatin1String("Text Editor/Mate Match Off Screen")) {
        // The partner of the delimiter at the caret, as the new mode shows it
        // (none with matching off).
        fields.delimiterMatchShown = delimiters.matchDelimiter(characterAt(caret.position()));
    }
    if (key == QLatin1String("Text Editor/Fold Comments")
        || key == QLatin1String("Text Editor/Fold Preprocessor Directives")) {
        // Fold marks are computed again with the colouring.
        buffer.markChanged(0);
        for (const auto &line : buffer.lines)
            line->flags |= CodeEditLine::NeedsColouring;
    }
    setCaretEnabled(caretWasEnabled);
    // The scroll-bar settings change what each view shows; every view lays
    // out its scroll bars and margins again.
    for (CodeEditView *view : fields.views) {
        if (view) {
            view->updateVerticalRange();
            view->updateHorizontalRange();
            view->layoutScrollBars();
        }
    }
    update();
}
