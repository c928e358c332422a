/*
 * Maps a file's suffix to a mode index and keeps one record of setting pointers for each mode. The
 * records point into the environment settings, so the table remembers which settings object it was
 * built from. Lookups give null until buildLanguageModes() has run for the current object.
 */
#include "editor/commands/languagemode.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"

#include <QPointer>
#include <QRegularExpression>

#include <array>

namespace {

struct LanguageModeTable
{
    // Null again once those settings are gone (a new set may take their
    // address).
    QPointer<EnvironmentSettings> source;
    std::array<LanguageMode, 7> modes;
};

LanguageModeTable &languageModeTable()
{
    static LanguageModeTable table;
    return table;
}

} // namespace

int languageModeIndex(const Path &path)
{
    // Lower case makes "S" and "s" the same suffix, so both end at 3 unless the C and C++ list
    // claims them first.
    const QString suffix = path.suffix().toLower();
    if (suffix == QLatin1String("java"))
        return 1;
    if (suffix == QLatin1String("js"))
        return 5;
    if (suffix == QLatin1String("json"))
        return 6;
    // The C++ header list holds the empty extension (headers such as
    // <vector>), but a file without a suffix is no C source.
    if (!suffix.isEmpty() && isCOrCppFileExtension(suffix))
        return 2;
    if (suffix == QLatin1String("s") || suffix == QLatin1String("asm") || suffix == QLatin1String("inc"))
        return 3;
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("kwp") || suffix == QLatin1String("qxproject"))
        return 4;
    return 0;
}

LanguageMode buildLanguageMode(int index)
{
    LanguageMode mode;
    if (!environmentSettings)
        return mode;
    // The name becomes part of each key: for "Java" the tab size is read from "Text
    // Editor/Indent/Java/Tab Size".
    const QString name = indentLanguageName(index);
    const QString indent = QStringLiteral("Text Editor/Indent/") + name;
    auto value = [](const QString &key) { return environmentSettings->setting(key); };
    mode.tabSize = value(indent + QStringLiteral("/Tab Size"));
    mode.indentSize = value(indent + QStringLiteral("/Size"));
    mode.useTabs = value(indent + QStringLiteral("/Use Tabs"));
    mode.indentMode = value(indent + QStringLiteral("/Indent Mode"));
    mode.keywords = value(indent + QStringLiteral("/Keywords"));
    mode.columnGuides = value(indent + QStringLiteral("/Column Guides"));
    mode.onTypeFormatting = value(QStringLiteral("Text Editor/") + name + QStringLiteral("/Formatting/On Type Formatting"));
    return mode;
}

void buildLanguageModes()
{
    LanguageModeTable &table = languageModeTable();
    // Without settings the source stays null and the loop fills in empty records, which
    // languageModeAt() does not give out.
    table.source = environmentSettings;
    for (int index = 0; index < int(table.modes.size()); ++index)
        table.modes[std::size_t(index)] = buildLanguageMode(index);
}

const LanguageMode *languageModeAt(int index)
{
    const LanguageModeTable &table = languageModeTable();
    // The null test comes first because a null source would equal null settings and let a stale
    // record through.
    if (!table.source || table.source != environmentSettings || index < 0 || index >= int(table.modes.size()))
        return nullptr;
    return &table.modes[std::size_t(index)];
}

const LanguageMode *languageModeForPath(const Path &path, int *index)
{
    const int mode = languageModeIndex(path);
    // The index is written even when the table has no entry to return.
    if (index)
        *index = mode;
    return languageModeAt(mode);
}

QList<int> columnGuidesFromText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;:]"));
    QList<int> guides;
    // "80; 120,,x" gives 80, 120 and 0: the empty part is skipped and "x" does not convert.
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts))
        guides.append(part.trimmed().toInt());
    return guides;
}
