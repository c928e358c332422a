#include "projectexplorer/core/sourcecontroltoolcommand.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <utility>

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

namespace {

// Two characters of the Private Use Area that no argument holds: the local
// macros expand to placeholders between them ("\uE000" + index + "\uE001"),
// which the macro table passes over as plain text.
std::pair<QChar, QChar> placeholderMarks(const QStringList &command)
{
    const QString all = command.join(QChar());
    char16_t open = 0xE000;
    while (open < 0xF8FE && (all.contains(QChar(open)) || all.contains(QChar(char16_t(open + 1)))))
        open += 2;
    return {QChar(open), QChar(char16_t(open + 1))};
}

// The placeholders replaced by their values in one scan: a value is put in
// as it is and never read again.
QString fillPlaceholders(const QString &text, const QStringList &values, std::pair<QChar, QChar> marks)
{
    QString filled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype close = text.at(i) == marks.first ? text.indexOf(marks.second, i + 1) : -1;
        bool ok = false;
        const int index = close > i ? QStringView(text).mid(i + 1, close - i - 1).toInt(&ok) : -1;
        if (ok && index >= 0 && index < values.size()) {
            filled += values.at(index);
            i = close;
        } else {
            filled += text.at(i);
        }
    }
    return filled;
}

} // namespace

QStringList expandToolCommand(const QStringList &command, const MacroMap &macros, const MacroTable *table)
{
    if (command.isEmpty())
        return command;
    // The file names go in after every macro is expanded, so that a name
    // holding "$(...)" is never taken for a macro.
    const std::pair<QChar, QChar> marks = placeholderMarks(command);
    MacroMap placeholders;
    QStringList values;
    for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
        placeholders.insert(it.key(), marks.first + QString::number(values.size()) + marks.second);
        values.append(it.value());
    }
    const auto expandWith = [&](const MacroTable &macroTable, bool tableMacros) {
        QStringList expanded{command.first()};
        for (qsizetype i = 1; i < command.size(); ++i)
            expanded.append(fillPlaceholders(macroTable.expand(placeholders, command.at(i), tableMacros, tableMacros),
                                             values, marks));
        return expanded;
    };
    if (table)
        return expandWith(*table, true);
    // Without the main window's table the tool's own names still expand.
    const MacroTable standIn;
    return expandWith(standIn, false);
}
