#pragma once

#include "support/expansionbudget.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MacroPropertyClass;
class Path;

// Macro maps: name to value, names case-sensitive.
using MacroMap = QMap<QString, QString>;

// The values that $(name) references resolve to when the caller supplies
// none: the system macros (host, date, time and product facts, studio macros
// and directories) and the global macros (user-defined). One table exists per
// process; everything that expands macros goes through expand().
//
// Reference forms: $(name), $(name:default) (the default is expanded) and
// $(name::default) (inserted as written); "$$" stands for '$'. Values are
// expanded again; an unknown name without a default stays as written.
class MacroTable
{
public:
    // The system macros of the host and product, each with its definition.
    MacroTable();
    MacroTable(const MacroTable &) = delete;
    MacroTable &operator=(const MacroTable &) = delete;
    ~MacroTable();

    // Replaces the value; a non-empty description also adds a definition
    // under which the macro is listed.
    void setSystemMacro(const QString &name, const QString &value, const QString &description = QString());
    void setSystemMacro(const QString &name, const char *value, const QString &description = QString());
    // The path's normalised text.
    void setSystemMacro(const QString &name, const Path &value, const QString &description = QString());
    const MacroMap &systemMacros() const { return m_systemValues; }
    QString systemMacroValue(const QString &name) const { return m_systemValues.value(name); }

    // A non-empty value is stored, an empty one removes the name.
    void setGlobalMacro(const QString &name, const QString &value);
    // Replaces all global macros (from the environment settings).
    void setGlobalMacros(const MacroMap &macros) { m_globalMacros = macros; }
    const MacroMap &globalMacros() const { return m_globalMacros; }
    // The global value, else the system value, else a null text. Date and
    // time macros are not computed here.
    QString globalMacro(const QString &name) const;

    // Definitions of the macros defined with a description, in the order of
    // definition. Owned by the table.
    const std::vector<std::unique_ptr<MacroPropertyClass>> &definitions() const { return m_definitions; }

    // Looks names up in the local map, then (when asked) the global macros,
    // then the system macros. Re-expansion nests at most a bounded depth and
    // a bounded number of references per call, and the result grows to at
    // most ExpansionBudget::maximumResultLength characters: past a bound the
    // value that was reached, and the rest of the text, are inserted
    // unexpanded, with one warning naming the macro.
    QString expand(const MacroMap &localMacros, const QString &text, bool useGlobalMacros,
                   bool useSystemMacros) const;
    QString expandMacros(const QString &text) const;
    QString expandSystemMacros(const QString &text) const;

    static constexpr int maximumExpansionDepth = ExpansionBudget::maximumDepth;

private:
    std::vector<std::unique_ptr<MacroPropertyClass>> m_definitions;
    MacroMap m_systemValues;
    MacroMap m_globalMacros;
    QChar m_introducer = u'$';
};

// The current value of the date and time macros (Date, DateYear, DateMonth,
// DateDay, Time, TimeHour, TimeMinute, TimeSecond, UnixTime); false and the
// value untouched for any other name.
bool dateTimeMacroValue(const QString &name, QString *value);

// "name=value" texts (the first '=' splits; no '=' gives a null value); later
// texts replace earlier ones. Nothing is trimmed.
MacroMap parseMacroDefinitions(const QStringList &definitions);
// "name=value" per entry in name order, the names trimmed.
QStringList formatMacroDefinitions(const MacroMap &macros);
// The macros as "name=value" lines (names trimmed) in name order, joined
// with line feeds: the text the macros dialog lists for the system macros.
QString systemMacroLines(const MacroMap &macros);
// The first map with the second laid over it.
MacroMap mergeMacroMaps(const MacroMap &first, const MacroMap &second);
