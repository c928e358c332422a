// The settings of the document's language that a CodeEdit applies.

#include "editor/core/codeedit.h"

#include "editor/commands/languagemode.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <algorithm>

void CodeEdit::applyLanguageSettings()
{
    // A document without a path has no language yet: it keeps its own sizes.
    if (!environmentSettings || filePath.isEmpty())
        return;
    const QString language = indentLanguageName(languageModeIndex(filePath));
    const QString indent = QStringLiteral("Text Editor/Indent/") + language;
    auto value = [](const QString &key) { return environmentSettings->setting(key); };
    if (const EnvironmentPropertyValue *tabSize = value(indent + QStringLiteral("/Tab Size")))
        options.tabSize = std::max(1, tabSize->intValue());
    if (const EnvironmentPropertyValue *indentSize = value(indent + QStringLiteral("/Size")))
        options.indentSize = std::max(1, indentSize->intValue());
    if (const EnvironmentPropertyValue *useTabs = value(indent + QStringLiteral("/Use Tabs")))
        options.useTabs = useTabs->booleanValue();
    const QString onType = QStringLiteral("Text Editor/") + language + QStringLiteral("/Formatting/On Type Formatting");
    if (const EnvironmentPropertyValue *formatting = value(onType))
        options.onTypeFormatting = formatting->booleanValue();
    updateIndentMode();
}
