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
                    reference(macroName), description, QString(), 0),
      m_macroName(macroName)
{
}
