/*
 * Turns the project's properties for one element and configuration into the settings of a debug
 * session. read() asks a PropertyReader for each property by key; the reader looks up the
 * definition and falls back on the given default when there is none. A text comes as set or with
 * its macros expanded, and a list is split first and expanded after. The program's arguments take
 * their own path through readProgramArguments(), which makes its own reader and needs nothing else
 * of the settings.
 */
#include "debugger/host/gdbsessionsettings.h"

#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "settings/macros/escapedlist.h"

#include <QMap>

namespace {

// One project's properties, read for the element and configuration.
class PropertyReader
{
public:
    // Keeps the system by reference and the element by plain pointer, so a reader must not outlive
    // either.
    PropertyReader(ProjectSystem &system, ProjectElement *element, const QString &configuration)
        : m_system(system), m_element(element), m_configuration(configuration)
    {
    }

    // The value as set.
    QString value(const char *key, const char *defaultValue) const
    {
        const PropertyClass *definition = find(key);
        return definition ? m_system.propertyValue(m_element, definition, m_configuration)
                          : QString::fromUtf8(defaultValue);
    }
    bool isYes(const char *key, const char *defaultValue) const
    {
        // The match is exact and case-sensitive: "yes" or an empty value counts as no.
        return value(key, defaultValue) == QLatin1String("Yes");
    }
    // The value with its build macros expanded.
    QString resolved(const char *key, const char *defaultValue) const
    {
        const PropertyClass *definition = find(key);
        // The default goes through the macros too, so "$(ToolChainDir)/gdb" also works without a
        // definition.
        if (!definition)
            return m_system.expandBuildMacros(m_element, QString::fromUtf8(defaultValue), m_configuration);
        return m_system.resolvedPropertyValue(m_element, definition, m_configuration);
    }
    // A ';' list, split before its items' macros are expanded (a value
    // cannot add an item), without empty items.
    QStringList list(const char *key) const
    {
        QStringList items = expandedWords(splitEscapedList(value(key, ""), false));
        // Done after the expansion, so that an item whose macros expand to nothing goes too: with
        // an empty $(A), "-x;$(A)" leaves just "-x". A null QString equals an empty one, so both
        // are removed.
        items.removeAll(QString());
        return items;
    }
    // A command line's words, split before their macros are expanded.
    QStringList commandWords(const char *key) const { return expandedWords(splitCommandLine(value(key, ""))); }
    // Expanded with the build macros and the extra ones; `fallback` without
    // a definition.
    QString expanded(const char *key, const QString &fallback, const QMap<QString, QString> &extra) const
    {
        const PropertyClass *definition = find(key);
        // The fallback is returned as it stands, with no macros expanded, unlike the default in
        // resolved().
        if (!definition)
            return fallback;
        return m_system.expandedPropertyValue(m_element, definition, m_configuration, extra);
    }

private:
    QStringList expandedWords(const QStringList &words) const
    {
        return m_system.expandBuildMacrosInList(m_element, words, m_configuration);
    }
    const PropertyClass *find(const char *key) const
    {
        return m_system.findPropertyClass(m_element, QLatin1String(key));
    }

    ProjectSystem &m_system;
    ProjectElement *m_element;
    QString m_configuration;
};

} // namespace

QStringList GDBSessionSettings::programArgumentsOf(const QStringList &commandItems)
{
    // {"app", "-v", "x"} gives {"-v", "x"}; a lone "app" or an empty list gives no arguments.
    return commandItems.size() > 1 ? commandItems.mid(1) : QStringList();
}

QStringList GDBSessionSettings::readProgramArguments(ProjectSystem &system, ProjectElement *element,
                                                    const QString &configuration)
{
    return programArgumentsOf(PropertyReader(system, element, configuration).commandWords("debug_command_arguments"));
}

GDBSessionSettings GDBSessionSettings::read(ProjectSystem &system, ProjectElement *element,
                                            const QString &configuration)
{
    const PropertyReader properties(system, element, configuration);
    // programPath has to be filled before remoteExecutable, which takes it both as its fallback
    // and as the value of TargetPath.
    GDBSessionSettings settings;
    // Absolute: gdb runs in the debug working directory.
    settings.programPath = system.outputFilePath(element, configuration, 1);
    settings.programArguments = readProgramArguments(system, element, configuration);
    settings.workingDirectory = properties.resolved("debug_working_directory", "");
    settings.consoleOutput = properties.isYes("gdb_console_output", "Yes");
    settings.debugOutput = properties.isYes("gdb_debug_output", "No");
    settings.gdbExecutable = properties.resolved("gdb_executable", "$(ToolChainDir)/gdb");
    // Compared with "No", not "Yes": an unexpected or empty value still loads the file, while it
    // turns an isYes() setting off.
    settings.loadGdbinit = properties.value("load_gdbinit", "Yes") != QLatin1String("No");
    settings.gdbOptions = properties.list("gdb_additional_options");
    settings.prettyPrinting = properties.isYes("gdb_pretty_printing", "Yes");
    settings.runInTerminal = properties.isYes("debug_run_in_terminal", "Yes");
    // Target and protocol are read as set, without the macro expansion the paths below get.
    settings.remoteTarget = properties.value("remote_target", "");
    settings.remoteProtocol = properties.value("remote_protocol", "SSH + GDB Server");
    settings.gdbserverExecutable = properties.resolved("remote_gdbserver_executable", "gdbserver");
    settings.sshExecutable = properties.resolved("remote_ssh_executable", "ssh");
    settings.sshOptions = properties.list("remote_ssh_additional_options");
    // Its default, "$(TargetPath)", is the local program's path.
    settings.remoteExecutable = properties.expanded("remote_executable", settings.programPath,
                                                    {{QStringLiteral("TargetPath"), settings.programPath}});
    settings.remoteSysroot = properties.resolved("remote_sysroot", "");
    settings.localSysroot = properties.resolved("local_sysroot", "");
    return settings;
}
