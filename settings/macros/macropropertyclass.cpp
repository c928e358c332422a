#include "settings/macros/macropropertyclass.h"

namespace {

QString reference(const QString &macroName)
{
    return QStringLiteral("$(") + macroName + u')';
}

} // namespace

MacroPropertyClass::MacroPropertyClass(const QString &macroName, bool systemMacro, const QString &description)
    : PropertyClass(reference(macroName), PropertyClass::String, QStringLiteral("Properties"),
                    systemMacro ? QStringLiteral("System Macro Values") : QStringLiteral("(Build Macro Values)"),
                    QString(), description, QString(), 0),
      m_macroName(macroName)
{
    // The title is the reference too: one text serves both.
    setShortDescription(name());
}

MacroPropertyClass::MacroPropertyClass(const QString &macroName, bool systemMacro, const char *staticDescription)
    : MacroPropertyClass(macroName, systemMacro, QString())
{
    setStaticLongDescription(staticDescription);
}
