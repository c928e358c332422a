#include "settings/macros/macrotable.h"

#include "settings/macros/macropropertyclass.h"
#include "support/expansionbudget.h"
#include "support/logwarning.h"
#include "support/path.h"
#include "support/productidentity.h"

#include <QDateTime>

namespace {

// A host macro's description is "first, IDE family word, second".
struct SystemMacro
{
    const char *name;
    const char *value; // null: filled in by the constructor
    const char *description;
    const char *descriptionAfterIdeWord; // null: the description has no IDE word
};

constexpr SystemMacro systemMacroRows[] = {
    {"Date", "", "Day Month Year e.g. 21 June 2011.", nullptr},
    {"DateYear", "", "Year e.g. 2011.", nullptr},
    {"DateMonth", "", "Month e.g. 01 to 12.", nullptr},
    {"DateDay", "", "Day e.g. 21.", nullptr},
    {"Time", "", "Hour:Minutes:Seconds e.g. 15:34:03.", nullptr},
    {"TimeHour", "", "Hour e.g. 15.", nullptr},
    {"TimeMinute", "", "Minute e.g. 34.", nullptr},
    {"TimeSecond", "", "Seconds e.g. 03.", nullptr},
    {"UnixTime", "", "Seconds since 00:00, Jan 1 1970 UTC", nullptr},
    {"HostArch", "x64", "The CPU architecture that ", " is running on e.g. x86."},
    {"HostArchClass", "intel", "The class of CPU architecture that ", " is running on e.g. intel, arm."},
    {"HostOS", "linux", "The name of the operating system that ", " is running on e.g. win."},
    {"Micro", nullptr, "The ", " target e.g. ARM."},
    {"TargetID", nullptr, "ID number representing the ", " target."},
    {"HostEXE", "", "The file extension for executables on the CPU that ", " is running on e.g. .exe."},
    {"HostDLLExt", ".so", "The file extension for dynamic link libraries used by the operating system that ",
     " is running on e.g. .dll, .so, .dylib."},
    {"HostDLL", ".so_linux_x64", "The file extension for dynamic link libraries on the CPU that ",
     " is running on e.g. .dll."},
};

// Date and time macros, computed at each expansion (Qt date/time patterns).
struct DateTimeMacro
{
    const char *name;
    const char *format; // null: seconds since the epoch
};

constexpr DateTimeMacro dateTimeMacros[] = {
    {"Date", "d MMMM yyyy"}, {"DateYear", "yyyy"},     {"DateMonth", "MM"},       {"DateDay", "dd"},
    {"Time", "hh:mm:ss"},    {"TimeHour", "hh"},       {"TimeMinute", "mm"},     {"TimeSecond", "ss"},
    {"UnixTime", nullptr},
};

QString initialValue(const SystemMacro &macro)
{
    if (macro.value)
        return QString::fromUtf8(macro.value);
    if (qstrcmp(macro.name, "Micro") == 0)
        return QString::fromUtf8(productTargetName());
    return QString::number(productCode()); // TargetID
}

QString systemMacroDescription(const SystemMacro &macro)
{
    QString description = QString::fromUtf8(macro.description);
    if (macro.descriptionAfterIdeWord)
        description += QString::fromUtf8(ideFamilyName()) + QString::fromUtf8(macro.descriptionAfterIdeWord);
    return description;
}

// Expands into one result string: nested values append to it directly, so
// the length bound sees the whole result at every point.
class MacroExpander
{
public:
    MacroExpander(const MacroTable &table, const MacroMap &local, bool useGlobal, bool useSystem, QChar introducer,
                  qsizetype textLength)
        : m_table(table),
          m_local(local),
          m_useGlobal(useGlobal),
          m_useSystem(useSystem),
          m_introducer(introducer),
          m_budget(textLength)
    {
        m_result.reserve(textLength);
    }

    void expand(const QString &text, int depth);
    QString result() { return std::move(m_result); }

private:
    bool lookUp(const QString &name, QString *value) const;
    void insert(const QString &name, const QString &value);
    void reexpand(const QString &name, const QString &value, int depth);

    const MacroTable &m_table;
    const MacroMap &m_local;
    const bool m_useGlobal;
    const bool m_useSystem;
    const QChar m_introducer;
    ExpansionBudget m_budget;
    QString m_result;
};

bool MacroExpander::lookUp(const QString &name, QString *value) const
{
    auto found = m_local.constFind(name);
    if (found != m_local.constEnd()) {
        *value = *found;
        return true;
    }
    if (m_useGlobal) {
        found = m_table.globalMacros().constFind(name);
        if (found != m_table.globalMacros().constEnd()) {
            *value = *found;
            return true;
        }
    }
    if (m_useSystem) {
        found = m_table.systemMacros().constFind(name);
        if (found != m_table.systemMacros().constEnd()) {
            *value = *found;
            return true;
        }
    }
    return false;
}

// A value that needs no further expansion. Past the length bound it is still
// inserted (it is what was reached), and expansion stops.
void MacroExpander::insert(const QString &name, const QString &value)
{
    if (!m_budget.mayAppend(m_result.size(), value.size()) && m_budget.firstWarning())
        logWarning(QStringLiteral("MacroTable::expand: inserting $(%1) makes the result longer than %2 characters; "
                                  "its value and the rest of the text are inserted unexpanded")
                       .arg(name)
                       .arg(ExpansionBudget::maximumResultLength));
    m_result += value;
}

void MacroExpander::reexpand(const QString &name, const QString &value, int depth)
{
    if (!m_budget.mayReexpand(depth)) {
        if (m_budget.firstWarning()) {
            logWarning(QStringLiteral("MacroTable::expand: $(%1) is nested more than %2 levels deep or expanded "
                                      "too often (macros that refer to each other?); its value \"%3\" is "
                                      "inserted unexpanded")
                           .arg(name)
                           .arg(MacroTable::maximumExpansionDepth)
                           .arg(value));
        }
        m_result += value;
        return;
    }
    if (!m_budget.mayAppend(m_result.size(), value.size())) {
        insert(name, value);
        return;
    }
    expand(value, depth + 1);
}

void MacroExpander::expand(const QString &text, int depth)
{
    qsizetype at = text.indexOf(m_introducer);
    qsizetype run = 0;
    // Past the length bound the rest of the text is copied as written.
    while (at >= 0 && !m_budget.full()) {
        m_result += QStringView(text).mid(run, at - run);
        const qsizetype size = text.size();
        if (at + 1 >= size || text.at(at + 1) != u'(') {
            // "$$" is one '$'; a lone '$' stays.
            m_result += m_introducer;
            run = at + 1 < size && text.at(at + 1) == m_introducer ? at + 2 : at + 1;
            at = text.indexOf(m_introducer, run);
            continue;
        }

        const qsizetype nameStart = at + 2;
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && text.at(nameEnd) != u':' && text.at(nameEnd) != u')')
            ++nameEnd;
        if (nameEnd >= size) {
            // An unclosed reference: the "$(" goes, the rest stays as it is.
            m_result += QStringView(text).mid(nameStart);
            return;
        }
        // The name stays in the text (which outlives this pass): no copy for
        // the look-up.
        const QString name = QString::fromRawData(text.constData() + nameStart, nameEnd - nameStart);

        bool hasDefault = false;
        bool literalDefault = false;
        bool defaultHasIntroducer = false;
        QString defaultText;
        qsizetype resume = nameEnd + 1;
        if (text.at(nameEnd) == u':') {
            hasDefault = true;
            qsizetype defaultStart = nameEnd + 1;
            if (defaultStart < size && text.at(defaultStart) == u':') {
                literalDefault = true;
                ++defaultStart;
            }
            qsizetype defaultEnd = defaultStart;
            int nesting = 0;
            for (; defaultEnd < size; ++defaultEnd) {
                const QChar c = text.at(defaultEnd);
                if (c == m_introducer)
                    defaultHasIntroducer = true;
                if (c == u'(') {
                    ++nesting;
                } else if (c == u')') {
                    if (nesting == 0)
                        break;
                    --nesting;
                }
            }
            defaultText = text.mid(defaultStart, defaultEnd - defaultStart);
            resume = defaultEnd < size ? defaultEnd + 1 : size;
        }
        run = resume;
        at = text.indexOf(m_introducer, run);

        if (name.isEmpty())
            continue;
        QString value;
        if (lookUp(name, &value)) {
            if (dateTimeMacroValue(name, &value))
                insert(name, value);
            else if (!value.contains(m_introducer) || value == text)
                insert(name, value);
            else
                reexpand(name, value, depth);
        } else if (!hasDefault) {
            m_result += m_introducer;
            m_result += u'(';
            m_result += name;
            m_result += u')';
        } else if (!literalDefault && defaultHasIntroducer) {
            reexpand(name, defaultText, depth);
        } else {
            insert(name, defaultText);
        }
    }
    m_result += QStringView(text).mid(run);
}

} // namespace

MacroTable::MacroTable()
{
    for (const SystemMacro &macro : systemMacroRows)
        setSystemMacro(QString::fromUtf8(macro.name), initialValue(macro), systemMacroDescription(macro));
}

MacroTable::~MacroTable() = default;

void MacroTable::setSystemMacro(const QString &name, const QString &value, const QString &description)
{
    if (!description.isEmpty())
        m_definitions.push_back(std::make_unique<MacroPropertyClass>(name, true, description));
    m_systemValues.insert(name, value);
}

void MacroTable::setSystemMacro(const QString &name, const char *value, const QString &description)
{
    setSystemMacro(name, QString::fromUtf8(value), description);
}

void MacroTable::setSystemMacro(const QString &name, const Path &value, const QString &description)
{
    setSystemMacro(name, value.toString(), description);
}

void MacroTable::setGlobalMacro(const QString &name, const QString &value)
{
    if (value.isEmpty())
        m_globalMacros.remove(name);
    else
        m_globalMacros.insert(name, value);
}

QString MacroTable::globalMacro(const QString &name) const
{
    auto found = m_globalMacros.constFind(name);
    if (found != m_globalMacros.constEnd())
        return *found;
    found = m_systemValues.constFind(name);
    if (found != m_systemValues.constEnd())
        return *found;
    return QString();
}

QString MacroTable::expand(const MacroMap &localMacros, const QString &text, bool useGlobalMacros,
                           bool useSystemMacros) const
{
    if (!text.contains(m_introducer))
        return text;
    MacroExpander expander(*this, localMacros, useGlobalMacros, useSystemMacros, m_introducer, text.size());
    expander.expand(text, 0);
    return expander.result();
}

QString MacroTable::expandMacros(const QString &text) const
{
    return expand(MacroMap(), text, true, true);
}

QString MacroTable::expandSystemMacros(const QString &text) const
{
    return expand(MacroMap(), text, false, true);
}

bool dateTimeMacroValue(const QString &name, QString *value)
{
    // Every such name starts with one of these: other names are told at once.
    if (name.isEmpty() || (name.front() != u'D' && name.front() != u'T' && name.front() != u'U'))
        return false;
    for (const DateTimeMacro &macro : dateTimeMacros) {
        if (name != QLatin1String(macro.name))
            continue;
        if (value) {
            if (macro.format)
                *value = QDateTime::currentDateTime().toString(QLatin1String(macro.format));
            else
                *value = QString::number(QDateTime::currentSecsSinceEpoch());
        }
        return true;
    }
    return false;
}

MacroMap parseMacroDefinitions(const QStringList &definitions)
{
    MacroMap macros;
    for (const QString &definition : definitions) {
        const qsizetype equals = definition.indexOf(u'=');
        if (equals < 0)
            macros.insert(definition, QString());
        else
            macros.insert(definition.left(equals), definition.mid(equals + 1));
    }
    return macros;
}

QStringList formatMacroDefinitions(const MacroMap &macros)
{
    QStringList definitions;
    definitions.reserve(macros.size());
    for (auto it = macros.constBegin(); it != macros.constEnd(); ++it)
        definitions.append(it.key().trimmed() + u'=' + it.value());
    return definitions;
}

QString systemMacroLines(const MacroMap &macros)
{
    return formatMacroDefinitions(macros).join(u'\n');
}

MacroMap mergeMacroMaps(const MacroMap &first, const MacroMap &second)
{
    MacroMap merged = first;
    for (auto it = second.constBegin(); it != second.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}
