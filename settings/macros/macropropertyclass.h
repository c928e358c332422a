#pragma once

#include "project/propertyclass.h"

// The definition under which a macro is listed: a String property named and
// titled "$(name)" on the page "Properties", in the group of system macros or
// of build macros. Build-macro maps are keyed by the bare name it keeps.
class MacroPropertyClass : public PropertyClass
{
public:
    MacroPropertyClass(const QString &macroName, bool systemMacro, const QString &description);

    QString macroName() const { return m_macroName; }

private:
    QString m_macroName;
};
