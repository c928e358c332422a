#pragma once

// The seven language modes ("Default", "Java", "C and C++", "Assembly
// Language", "XML", "JavaScript", "JSON", indexed 0 to 6) and the setting
// values each one gives an editor. The table is process-wide and refers to
// the values of the environment settings it was built from; while it is not
// built (or those settings were replaced) it has no entries.

#include <QList>
#include <QString>

class EnvironmentPropertyValue;
class Path;

struct LanguageMode
{
    EnvironmentPropertyValue *tabSize = nullptr;
    EnvironmentPropertyValue *indentSize = nullptr;
    EnvironmentPropertyValue *useTabs = nullptr;
    EnvironmentPropertyValue *indentMode = nullptr;
    EnvironmentPropertyValue *keywords = nullptr;
    EnvironmentPropertyValue *columnGuides = nullptr;
    EnvironmentPropertyValue *onTypeFormatting = nullptr;
};

// The language mode of a file, from its last suffix (compared in lower
// case): 1 Java, 5 JavaScript, 6 JSON, 2 C and C++, 3 assembly language,
// 4 XML and the solution files, 0 anything else. The mode's name is
// indentLanguageName(mode).
int languageModeIndex(const Path &path);

// Builds the seven records from the current environment settings (nothing
// without them). Runs once before the first editor applies its mode, and
// again when the settings object is replaced.
void buildLanguageModes();
LanguageMode buildLanguageMode(int index);
// The table entry, null while the table is not built for the current
// settings or for an index outside 0 to 6.
const LanguageMode *languageModeAt(int index);
const LanguageMode *languageModeForPath(const Path &path, int *index = nullptr);
// Column numbers separated by ",", ";" or ":"; empty parts are dropped and a
// part that is not a number gives 0.
QList<int> columnGuidesFromText(const QString &text);
