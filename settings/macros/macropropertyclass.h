#pragma once

#include "project/propertyclass.h"

// The definition under which a macro is listed: a String property named and
// titled "$(name)" on the page "Properties", in the group of system macros or
// of build macros. Build-macro maps are keyed by the bare name it keeps.
class MacroPropertyClass : public PropertyClass
{
public:
    MacroPropertyClass(const QString &macroName, bool systemMacro, const QString &description);
    // The description from a static table: its Latin-1 text, kept as it is
    // until asked for.
    MacroPropertyClass(const QString &macroName, bool systemMacro, const char *staticDescription);

    QString macroName() const { return m_macroName; }

private:
    QString m_macroName;
};
