#include "projectexplorer/core/sourcecontroltoolcommand.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

QStringList sourceControlToolCommand(const char *name)
{
    EnvironmentPropertyValue *setting =
        environmentSettings
            ? environmentSettings->setting(QLatin1String("Environment/Source Code Control/") + QLatin1String(name))
            : nullptr;
    return setting ? setting->listValue() : QStringList();
}

MacroMap sourceControlToolMacros(const SourceControlToolFiles &files, bool merge)
{
    MacroMap macros;
    macros.insert(QStringLiteral("localfile"), files.localFile);
    macros.insert(QStringLiteral("localname"), files.localFile);
    macros.insert(QStringLiteral("remotefile"), files.remoteFile);
    macros.insert(QStringLiteral("remotename"), files.remoteName);
    if (merge) {
        macros.insert(QStringLiteral("commonfile"), files.commonFile);
        macros.insert(QStringLiteral("commonname"), QStringLiteral("[merged]"));
    }
    return macros;
}

QStringList expandToolCommand(const QStringList &command, const MacroMap &macros, const MacroTable *table)
{
    if (command.isEmpty())
        return command;
    const auto expandWith = [&](const MacroTable &macroTable, bool tableMacros) {
        QStringList expanded{command.first()};
        for (qsizetype i = 1; i < command.size(); ++i)
            expanded.append(macroTable.expand(macros, command.at(i), tableMacros, tableMacros));
        return expanded;
    };
    if (table)
        return expandWith(*table, true);
    // Without the main window's table the tool's own names still expand.
    const MacroTable standIn;
    return expandWith(standIn, false);
}
