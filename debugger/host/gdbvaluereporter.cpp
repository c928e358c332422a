// gdb's variable objects walked into the variable views' builder: a
// structure's members, an array's elements and a pretty printer's children
// are listed with further commands, each value typed by its type name
// (classified once and cached for the session or the scope).

#include "debugger/host/gdbvaluereporter.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// A type name classified without asking gdb; size -1: gdb's sizeof.
struct BuiltInType
{
    const char *name;
    qint32 kind;
    qint32 size;
};

constexpr std::array builtInTypes{
    BuiltInType{"bool", DebugValue::Boolean, 0},
    BuiltInType{"char", DebugValue::Signed, 1},
    BuiltInType{"signed char", DebugValue::Signed, 1},
    BuiltInType{"unsigned char", DebugValue::Unsigned, 1},
    BuiltInType{"short", DebugValue::Signed, 2},
    BuiltInType{"signed short", DebugValue::Signed, 2},
    BuiltInType{"unsigned short", DebugValue::Unsigned, 2},
    BuiltInType{"int", DebugValue::Signed, 4},
    BuiltInType{"signed int", DebugValue::Signed, 4},
    BuiltInType{"unsigned int", DebugValue::Unsigned, 4},
    // A long is as wide as the target's C makes it (4 bytes on a 32-bit
    // board, 8 on a 64-bit host): gdb's sizeof tells.
    BuiltInType{"long", DebugValue::Signed, -1},
    BuiltInType{"signed long", DebugValue::Signed, -1},
    BuiltInType{"unsigned long", DebugValue::Unsigned, -1},
    BuiltInType{"long long", DebugValue::Signed, 8},
    BuiltInType{"signed long long", DebugValue::Signed, 8},
    BuiltInType{"unsigned long long", DebugValue::Unsigned, 8},
    BuiltInType{"float", DebugValue::Floating, 4},
    BuiltInType{"double", DebugValue::Floating, 8},
};

// The kind a probe "(T)-1.1" reveals; size -1 means "ask sizeof".
struct ProbeAnswer
{
    const char *answer;
    qint32 kind;
    qint32 size;
};

constexpr std::array probeAnswers{
    ProbeAnswer{"true", DebugValue::Boolean, 0},
    ProbeAnswer{"-1", DebugValue::Signed, -1},
    ProbeAnswer{"255", DebugValue::Unsigned, 1},
    ProbeAnswer{"65535", DebugValue::Unsigned, 2},
    ProbeAnswer{"4294967295", DebugValue::Unsigned, 4},
    ProbeAnswer{"18446744073709551615", DebugValue::Unsigned, 8},
};

// gdb's sizeof the type in the program; 0 without a number. `answered`
// becomes false when gdb gave no answer.
int sizeOf(GDBHostDebugger &gdb, const QString &type, bool &answered)
{
    bool known = false;
    const int size = gdb.evaluateExpression(QStringLiteral("sizeof(") + type + QLatin1Char(')'), &known).toInt();
    answered = answered && known;
    return size;
}

bool isAccessGroup(const GDBMIResult &child)
{
    const QString exp = child.stringValue(u"exp");
    return (exp == QLatin1String("public") || exp == QLatin1String("protected") || exp == QLatin1String("private"))
           && !child.find(u"type");
}

// The most elements of an array, or children of a pretty-printed value,
// listed at once: gdb would otherwise list all of a large array.
int maximumListedChildren()
{
    bool number = false;
    const int setting = StudioWindowDebuggerHelperFunctions::environmentSettingText(
                            "Environment/Debugger/Maximum Array Elements Displayed")
                            .toInt(&number);
    return number && setting > 0 ? std::min(setting, 256) : 256;
}

} // namespace

GDBValueReporter::GDBValueReporter(GDBHostDebugger &gdb, VariableListBuilder *builder) : m_gdb(gdb), m_builder(builder) {}

void GDBValueReporter::reportVariableObject(const QString &name, const QString &expression, const GDBMIResult &node,
                                            int depth)
{
    if (depth > maximumDepth)
        return;
    const QString value = node.stringValue(u"value");
    const QString type = node.stringValue(u"type");
    const unsigned childCount = node.stringValue(u"numchild").toUInt();
    if (value == QLatin1String("{...}"))
        reportStructure(name, expression, node, depth);
    else if (childCount == 0 || value.startsWith(QLatin1String("0x")))
        reportValue(name, expression, type, value);
    else if (value.startsWith(u'[') && value.endsWith(u']'))
        reportArray(name, expression, node, depth);
    else
        reportPrettyChildren(name, expression, node, depth);
}

// Access-specifier groups (public, protected, private) of a C++ class are
// replaced by their members.
void GDBValueReporter::reportStructure(const QString &name, const QString &expression, const GDBMIResult &node,
                                       int depth)
{
    const QString variable = node.stringValue(u"name");
    const bool map = node.stringValue(u"displayhint") == QLatin1String("map");
    // A map's children come from a pretty printer, which may never end.
    const QString range = map ? QStringLiteral(" 0 %1").arg(2 * maximumListedChildren()) : QString();
    GDBMIResult results;
    if (m_gdb.executeCommand(QStringLiteral("-var-list-children --all-values ") + variable + range, &results)
        != QLatin1String("done"))
        return;
    std::vector<std::unique_ptr<GDBMIResult>> groups;
    QList<GDBMIResult *> children;
    for (GDBMIResult *child : results.findAll(u"children.child")) {
        if (!isAccessGroup(*child)) {
            children.append(child);
            continue;
        }
        auto members = std::make_unique<GDBMIResult>();
        if (m_gdb.executeCommand(QStringLiteral("-var-list-children --all-values ") + child->stringValue(u"name"),
                           members.get())
            != QLatin1String("done")) {
            children.append(child);
            continue;
        }
        children.append(members->findAll(u"children.child"));
        groups.push_back(std::move(members));
    }
    reportChildren(name, expression, node, children, map, depth);
}

// A structure group of the children; a "map" pretty printer's children
// come as key and value pairs, each value named by its key (an unpaired
// last child is skipped).
void GDBValueReporter::reportChildren(const QString &name, const QString &expression, const GDBMIResult &node,
                                      const QList<GDBMIResult *> &children, bool map, int depth)
{
    const ScopedListGroup group(m_builder,
                                m_builder->beginGroup(name, name, DebugValue(), node.stringValue(u"type"), QString(),
                                                    node.stringValue(u"numchild").toLongLong()),
                                false);
    if (!map) {
        for (const GDBMIResult *child : children) {
            const QString exp = child->stringValue(u"exp");
            // An element a printer names "[i]" follows its container directly.
            const QString path =
                exp.startsWith(u'[') ? QString(expression + exp) : QString(expression + QLatin1Char('.') + exp);
            reportVariableObject(exp, path, *child, depth + 1);
        }
        return;
    }
    for (qsizetype pair = 0; pair + 1 < children.size(); pair += 2) {
        const QString key = children.at(pair)->stringValue(u"value");
        reportVariableObject(key, expression + QLatin1Char('[') + key + QLatin1Char(']'), *children.at(pair + 1),
                             depth + 1);
    }
}

void GDBValueReporter::reportArray(const QString &name, const QString &expression, const GDBMIResult &node,
                                   int depth)
{
    const QString type = node.stringValue(u"type");
    const qint64 size = m_gdb.evaluateExpression(QStringLiteral("sizeof(") + type + QLatin1Char(')')).toLongLong();
    const QString address = m_gdb.addressOf(expression);
    const ScopedListGroup group(m_builder, m_builder->beginArray(name, name, DebugValue(), type, address, size), true);
    GDBMIResult results;
    const QString command = QStringLiteral("-var-list-children --all-values %1 0 %2")
                                .arg(node.stringValue(u"name"))
                                .arg(maximumListedChildren());
    if (m_gdb.executeCommand(command, &results) != QLatin1String("done"))
        return;
    for (const GDBMIResult *child : results.findAll(u"children.child")) {
        const QString label = QLatin1Char('[') + child->stringValue(u"exp") + QLatin1Char(']');
        reportVariableObject(label, expression + label, *child, depth + 1);
    }
}

// Children a pretty printer lists (a container's elements), at most the
// displayed maximum: a printer's list need not end.
void GDBValueReporter::reportPrettyChildren(const QString &name, const QString &expression, const GDBMIResult &node,
                                            int depth)
{
    const bool map = node.stringValue(u"displayhint") == QLatin1String("map");
    GDBMIResult results;
    const QString command = QStringLiteral("-var-list-children --all-values %1 0 %2")
                                .arg(node.stringValue(u"name"))
                                .arg((map ? 2 : 1) * maximumListedChildren());
    if (m_gdb.executeCommand(command, &results) != QLatin1String("done"))
        return;
    reportChildren(name, expression, node, results.findAll(u"children.child"), map, depth);
}

void GDBValueReporter::reportValue(const QString &name, const QString &expression, const QString &type,
                                   const QString &valueText)
{
    if (type.endsWith(u'*')) {
        quint64 address = 0;
        QString addressText;
        if (valueText.startsWith(QLatin1String("0x"))) {
            bool number = false;
            address = gdbValueWord(valueText).mid(2).toULongLong(&number, 16);
            if (number)
                addressText = gdbAddressText(address);
            else
                address = 0;
        }
        const qsizetype open = valueText.indexOf(QLatin1String(" \""), 3);
        if (open < 0) {
            m_builder->addValue(name, expression, DebugValue(address, m_gdb.addressSize()), type, addressText);
            return;
        }
        const qsizetype close = valueText.indexOf(u'"', open + 2);
        if (close >= 0)
            m_builder->addValue(name, expression,
                              DebugValue(valueText.mid(open + 2, close - open - 2), m_gdb.addressSize(), address), type,
                              addressText);
        return;
    }
    if (valueText.size() >= 2 && valueText.startsWith(u'"') && valueText.endsWith(u'"')) {
        m_builder->addValue(name, expression, DebugValue(valueText.mid(1, valueText.size() - 2), m_gdb.addressSize(), 0),
                          type, QString());
        return;
    }
    qint32 kind = DebugValue::None;
    qint32 size = 0;
    if (!classifyType(type, kind, size))
        return;
    const QString number = gdbValueWord(valueText);
    switch (kind) {
    case DebugValue::Boolean:
        m_builder->addValue(name, expression, DebugValue(valueText == QLatin1String("true")), type, QString());
        break;
    case DebugValue::Signed:
        m_builder->addValue(name, expression, DebugValue(qint64(number.toLongLong()), size), type, QString());
        break;
    case DebugValue::Unsigned:
        m_builder->addValue(name, expression, DebugValue(quint64(number.toULongLong()), size), type, QString());
        break;
    case DebugValue::Floating:
        m_builder->addValue(name, expression, DebugValue(size, valueText.toDouble()), type, QString());
        break;
    default:
        break;
    }
}

// Built-in names are kept for the session; names found by probing gdb
// ("(T)-1.1" and sizeof) may be typedefs of the scope and are forgotten
// when the frame changes, except wchar_t. A name whose probe gdb did not
// answer is not kept: it is probed again when next met.
bool GDBValueReporter::classifyType(const QString &type, qint32 &kind, qint32 &size)
{
    int position = 0;
    if (!m_gdb.typeCache().find(type, kind, size, position)) {
        kind = DebugValue::None;
        size = 0;
        bool keep = true;
        bool answered = true;
        const auto builtIn = std::find_if(builtInTypes.begin(), builtInTypes.end(),
                                          [&](const BuiltInType &entry) { return type == QLatin1String(entry.name); });
        if (builtIn != builtInTypes.end()) {
            kind = builtIn->kind;
            size = builtIn->size;
            if (size < 0) {
                // Without gdb's answer a long is taken as wide as a pointer.
                const int asked = sizeOf(m_gdb, type, answered);
                size = asked > 0 ? asked : m_gdb.addressSize();
            }
        } else {
            keep = type == QLatin1String("wchar_t");
            const QString answer =
                m_gdb.evaluateExpression(QLatin1Char('(') + type + QStringLiteral(")-1.1"), &answered);
            const auto probe = std::find_if(probeAnswers.begin(), probeAnswers.end(), [&](const ProbeAnswer &entry) {
                return answer == QLatin1String(entry.answer);
            });
            if (probe != probeAnswers.end()) {
                kind = probe->kind;
                size = probe->size;
            } else if (answer.startsWith(QLatin1String("-1.1"))) {
                kind = DebugValue::Floating;
                size = -1;
            }
            if (size < 0)
                size = sizeOf(m_gdb, type, answered);
        }
        if (answered)
            m_gdb.typeCache().insert(position, type, kind, size, keep);
    }
    return kind != DebugValue::None;
}
