// Values of the gdb debugger: expressions, locals and watch entries become
// gdb variable objects, whose trees are walked into the variable views'
// builder and deleted again before each operation returns. gdb's value
// texts are typed by their type names, classified once and cached.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/host/gdbcommandtext.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbdebugaccess.h"
#include "debugger/host/gdbhostdebugger.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbnumber.h"
#include "debugger/symbolic/debugcontext.h"
#include "support/hexception.h"
#include "support/productidentity.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <array>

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

// gdb's sizeof the type in the program; 0 without a number.
int sizeOf(GDBHostDebugger &gdb, const QString &type)
{
    return gdb.evaluateExpression(QStringLiteral("sizeof(") + type + QLatin1Char(')')).toInt();
}

// The most variables the Globals window lists.
constexpr int maximumListedGlobals = 1000;

QString beforeFirstBlank(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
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

namespace {

// An expression that assigns to a register ("$d0 = 1.0", typed into a
// watch) changes it behind the register cache: the cached values are read
// again. Registers are named with '$'; "==", "!=", "<=" and ">=" compare,
// "<<=" and ">>=" assign.
bool mayAssignRegister(const QString &expression)
{
    if (!expression.contains(QLatin1Char('$')))
        return false;
    const auto at = [&expression](qsizetype i) { return i >= 0 && i < expression.size() ? expression.at(i) : QChar(); };
    for (qsizetype i = 0; i < expression.size(); ++i) {
        if (expression.at(i) != QLatin1Char('='))
            continue;
        if (at(i + 1) == QLatin1Char('=')) {
            ++i;
            continue;
        }
        const QChar before = at(i - 1);
        const bool shift = (before == QLatin1Char('<') || before == QLatin1Char('>')) && at(i - 2) == before;
        if (before == QLatin1Char('!') || ((before == QLatin1Char('<') || before == QLatin1Char('>')) && !shift))
            continue;
        return true;
    }
    return false;
}

} // namespace

QString GDBHostDebugger::createVariable(const QString &expression, GDBMIResult &results)
{
    const std::optional<QString> quoted = gdbcommandtext::miQuoted(expression);
    if (!quoted)
        return QStringLiteral("invalid-command");
    const QString answer = executeCommand(QStringLiteral("-var-create - * ") + *quoted, &results);
    if (mayAssignRegister(expression))
        forgetRegisterValues();
    return answer;
}

void GDBHostDebugger::deleteVariable(const QString &name)
{
    executeCommand(QStringLiteral("-var-delete ") + name);
}

void GDBHostDebugger::selectFrame(GDBFrame *frame)
{
    if (frame == m_currentFrame)
        return;
    if (frame && executeCommand(QStringLiteral("-stack-select-frame ") + frame->level()) != QLatin1String("done"))
        throw HException(QStringLiteral("cannot select frame"));
    m_currentFrame = frame;
    m_typeCache.forgetScopedTypes();
}

QString GDBHostDebugger::evaluateExpression(const QString &expression)
{
    GDBMIResult results;
    if (createVariable(expression, results) != QLatin1String("done"))
        return QString();
    deleteVariable(results.stringValue(u"name"));
    return beforeFirstBlank(results.stringValue(u"value"));
}

QString GDBHostDebugger::addressOf(const QString &expression)
{
    const std::optional<quint64> address =
        gdbUnsignedNumber(evaluateExpression(QStringLiteral("&(") + expression + QLatin1Char(')')));
    return address ? formatAddress(*address) : QString();
}

QString GDBHostDebugger::formatAddress(quint64 address)
{
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(addressHexDigits(), u'0');
}

int GDBHostDebugger::addressSize()
{
    if (m_pointerSize == 0 && process()) {
        bool number = false;
        const int size = evaluateExpression(QStringLiteral("sizeof(void*)")).toInt(&number);
        if (number && size > 0 && size <= 8)
            m_pointerSize = size;
    }
    return m_pointerSize ? m_pointerSize : addressHexDigits() / 2;
}

QString GDBHostDebugger::codeAddressText(quint64 address)
{
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(2 * addressSize(), u'0');
}

QString GDBHostDebugger::dataAddressText(quint64 address)
{
    return codeAddressText(address);
}

// gdb lists the variables of every file with debug information (at most
// maximumListedGlobals: a program with a very large number would hold the
// window long); each is read in its file's scope, so that a file's static
// stands for itself and not for another file's of the same name.
void GDBHostDebugger::globals(Frame *frame, VariableListBuilder *builder)
{
    if (!process() || !builder)
        return;
    selectFrame(dynamic_cast<GDBFrame *>(frame));
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-symbol-info-variables --max-results %1").arg(maximumListedGlobals), &results)
        != QLatin1String("done"))
        return;
    for (const GDBMIResult *file : results.findAll(u"symbols.debug.*")) {
        DebugContext scope;
        const QString fullName = file->stringValue(u"fullname");
        scope.file = Path(fullName.isEmpty() ? file->stringValue(u"filename") : fullName);
        for (const QString &name : file->stringValues(u"symbols.*.name"))
            reportExpression(scope, name, builder);
    }
}

void GDBHostDebugger::locals(Frame *frame, VariableListBuilder *builder)
{
    if (!process() || !builder)
        return;
    selectFrame(dynamic_cast<GDBFrame *>(frame));
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-stack-list-locals 0"), &results) != QLatin1String("done"))
        return;
    const DebugContext scope;
    for (const QString &name : results.stringValues(u"locals.name"))
        reportExpression(scope, name, builder);
}

void GDBHostDebugger::arguments(Frame *frame, VariableListBuilder *builder)
{
    if (auto *gdbFrame = dynamic_cast<GDBFrame *>(frame); gdbFrame && builder)
        gdbFrame->reportArguments(builder);
}

bool GDBHostDebugger::evaluateInto(DebugContext *context, const QString &, const QString &expression,
                                   VariableListBuilder *builder)
{
    if (expression.isEmpty() || !process() || !builder)
        return false;
    const DebugContext scope = context ? *context : DebugContext();
    return withDebugAccess(*this, [&] {
        selectFrame(dynamic_cast<GDBFrame *>(scope.frame));
        builder->setContext(scope);
        return reportExpression(scope, expression, builder);
    });
}

bool GDBHostDebugger::evaluate(DebugContext *context, const QString &expression, DebugValue &value)
{
    if (expression.isEmpty() || !process())
        return false;
    selectFrame(context ? dynamic_cast<GDBFrame *>(context->frame) : nullptr);
    const std::optional<quint64> number = gdbUnsignedNumber(evaluateExpression(expression));
    if (!number)
        return false;
    value = DebugValue(*number, 8);
    return true;
}

// Works in gdb's selected frame, as the variable views leave it.
void GDBHostDebugger::assign(DebugContext *, const QString &expression, const DebugValue &value)
{
    if (!process())
        return;
    GDBMIResult results;
    if (createVariable(expression, results) != QLatin1String("done"))
        return;
    const QString variable = results.stringValue(u"name");
    const std::optional<QString> text = gdbcommandtext::miQuoted(value.toString(10, false, false, QString(), 0));
    if (text)
        executeCommand(QStringLiteral("-var-assign %1 %2").arg(variable, *text));
    deleteVariable(variable);
    if (expression.contains(QLatin1Char('$')))
        forgetRegisterValues();
}

// A file's own static variables hide others of the same name: the
// file-scope form 'FILE'::x is tried before x.
bool GDBHostDebugger::reportExpression(const DebugContext &scope, const QString &expression,
                                       VariableListBuilder *builder)
{
    const QString file = scope.file.toString();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        const QString scoped = QLatin1Char('\'') + file + QStringLiteral("'::") + expression;
        if (reportVariableCreate(scoped, expression, builder))
            return true;
    }
    if (reportVariableCreate(expression, expression, builder))
        return true;
    const QString notFound = QStringLiteral("symbol not found");
    builder->addValue(expression, expression, DebugValue(notFound, 0, 0), QString(), QString());
    return false;
}

bool GDBHostDebugger::reportVariableCreate(const QString &createArgument, const QString &expression,
                                           VariableListBuilder *builder)
{
    GDBMIResult results;
    if (createVariable(createArgument, results) != QLatin1String("done"))
        return false;
    const QString variable = results.stringValue(u"name");
    // The variable object goes whichever way the report ends; after a failed
    // report, the report's failure is the one passed on.
    auto deleteQuietly = qScopeGuard([this, &variable] {
        try {
            deleteVariable(variable);
        } catch (...) {
        }
    });
    reportVariableObject(expression, expression, results, builder);
    deleteQuietly.dismiss();
    deleteVariable(variable);
    return true;
}

void GDBHostDebugger::reportVariableObject(const QString &name, const QString &expression, const GDBMIResult &node,
                                           VariableListBuilder *builder, int depth)
{
    if (depth > maximumValueDepth)
        return;
    const QString value = node.stringValue(u"value");
    const QString type = node.stringValue(u"type");
    const unsigned childCount = node.stringValue(u"numchild").toUInt();
    if (value == QLatin1String("{...}"))
        reportStructure(name, expression, node, builder, depth);
    else if (childCount == 0 || value.startsWith(QLatin1String("0x")))
        reportValue(name, expression, type, value, builder);
    else if (value.startsWith(u'[') && value.endsWith(u']'))
        reportArray(name, expression, node, builder, depth);
    else
        reportPrettyChildren(name, expression, node, builder, depth);
}

// Access-specifier groups (public, protected, private) of a C++ class are
// replaced by their members.
void GDBHostDebugger::reportStructure(const QString &name, const QString &expression, const GDBMIResult &node,
                                      VariableListBuilder *builder, int depth)
{
    const QString variable = node.stringValue(u"name");
    const bool map = node.stringValue(u"displayhint") == QLatin1String("map");
    // A map's children come from a pretty printer, which may never end.
    const QString range = map ? QStringLiteral(" 0 %1").arg(2 * maximumListedChildren()) : QString();
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-var-list-children --all-values ") + variable + range, &results)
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
        if (executeCommand(QStringLiteral("-var-list-children --all-values ") + child->stringValue(u"name"),
                           members.get())
            != QLatin1String("done")) {
            children.append(child);
            continue;
        }
        children.append(members->findAll(u"children.child"));
        groups.push_back(std::move(members));
    }
    reportChildren(name, expression, node, children, map, builder, depth);
}

// A structure group of the children; a "map" pretty printer's children
// come as key and value pairs, each value named by its key (an unpaired
// last child is skipped).
void GDBHostDebugger::reportChildren(const QString &name, const QString &expression, const GDBMIResult &node,
                                     const QList<GDBMIResult *> &children, bool map, VariableListBuilder *builder,
                                     int depth)
{
    const ScopedListGroup group(builder,
                                builder->beginGroup(name, name, DebugValue(), node.stringValue(u"type"), QString(),
                                                    node.stringValue(u"numchild").toLongLong()),
                                false);
    if (!map) {
        for (const GDBMIResult *child : children) {
            const QString exp = child->stringValue(u"exp");
            // An element a printer names "[i]" follows its container directly.
            const QString path =
                exp.startsWith(u'[') ? QString(expression + exp) : QString(expression + QLatin1Char('.') + exp);
            reportVariableObject(exp, path, *child, builder, depth + 1);
        }
        return;
    }
    for (qsizetype pair = 0; pair + 1 < children.size(); pair += 2) {
        const QString key = children.at(pair)->stringValue(u"value");
        reportVariableObject(key, expression + QLatin1Char('[') + key + QLatin1Char(']'), *children.at(pair + 1),
                             builder, depth + 1);
    }
}

void GDBHostDebugger::reportArray(const QString &name, const QString &expression, const GDBMIResult &node,
                                  VariableListBuilder *builder, int depth)
{
    const QString type = node.stringValue(u"type");
    const qint64 size = evaluateExpression(QStringLiteral("sizeof(") + type + QLatin1Char(')')).toLongLong();
    const QString address = addressOf(expression);
    const ScopedListGroup group(builder, builder->beginArray(name, name, DebugValue(), type, address, size), true);
    GDBMIResult results;
    const QString command = QStringLiteral("-var-list-children --all-values %1 0 %2")
                                .arg(node.stringValue(u"name"))
                                .arg(maximumListedChildren());
    if (executeCommand(command, &results) != QLatin1String("done"))
        return;
    for (const GDBMIResult *child : results.findAll(u"children.child")) {
        const QString label = QLatin1Char('[') + child->stringValue(u"exp") + QLatin1Char(']');
        reportVariableObject(label, expression + label, *child, builder, depth + 1);
    }
}

// Children a pretty printer lists (a container's elements), at most the
// displayed maximum: a printer's list need not end.
void GDBHostDebugger::reportPrettyChildren(const QString &name, const QString &expression, const GDBMIResult &node,
                                           VariableListBuilder *builder, int depth)
{
    const bool map = node.stringValue(u"displayhint") == QLatin1String("map");
    GDBMIResult results;
    const QString command = QStringLiteral("-var-list-children --all-values %1 0 %2")
                                .arg(node.stringValue(u"name"))
                                .arg((map ? 2 : 1) * maximumListedChildren());
    if (executeCommand(command, &results) != QLatin1String("done"))
        return;
    reportChildren(name, expression, node, results.findAll(u"children.child"), map, builder, depth);
}

void GDBHostDebugger::reportValue(const QString &name, const QString &expression, const QString &type,
                                  const QString &valueText, VariableListBuilder *builder)
{
    if (type.endsWith(u'*')) {
        quint64 address = 0;
        QString addressText;
        if (valueText.startsWith(QLatin1String("0x"))) {
            bool number = false;
            address = beforeFirstBlank(valueText).mid(2).toULongLong(&number, 16);
            if (number)
                addressText = formatAddress(address);
            else
                address = 0;
        }
        const qsizetype open = valueText.indexOf(QLatin1String(" \""), 3);
        if (open < 0) {
            builder->addValue(name, expression, DebugValue(address, addressSize()), type, addressText);
            return;
        }
        const qsizetype close = valueText.indexOf(u'"', open + 2);
        if (close >= 0)
            builder->addValue(name, expression,
                              DebugValue(valueText.mid(open + 2, close - open - 2), addressSize(), address), type,
                              addressText);
        return;
    }
    if (valueText.size() >= 2 && valueText.startsWith(u'"') && valueText.endsWith(u'"')) {
        builder->addValue(name, expression, DebugValue(valueText.mid(1, valueText.size() - 2), addressSize(), 0),
                          type, QString());
        return;
    }
    qint32 kind = DebugValue::None;
    qint32 size = 0;
    if (!classifyType(type, kind, size))
        return;
    const QString number = beforeFirstBlank(valueText);
    switch (kind) {
    case DebugValue::Boolean:
        builder->addValue(name, expression, DebugValue(valueText == QLatin1String("true")), type, QString());
        break;
    case DebugValue::Signed:
        builder->addValue(name, expression, DebugValue(qint64(number.toLongLong()), size), type, QString());
        break;
    case DebugValue::Unsigned:
        builder->addValue(name, expression, DebugValue(quint64(number.toULongLong()), size), type, QString());
        break;
    case DebugValue::Floating:
        builder->addValue(name, expression, DebugValue(size, valueText.toDouble()), type, QString());
        break;
    default:
        break;
    }
}

// Built-in names are kept for the session; names found by probing gdb
// ("(T)-1.1" and sizeof) may be typedefs of the scope and are forgotten
// when the frame changes, except wchar_t.
bool GDBHostDebugger::classifyType(const QString &type, qint32 &kind, qint32 &size)
{
    int position = 0;
    if (!m_typeCache.find(type, kind, size, position)) {
        kind = DebugValue::None;
        size = 0;
        bool keep = true;
        const auto builtIn = std::find_if(builtInTypes.begin(), builtInTypes.end(),
                                          [&](const BuiltInType &entry) { return type == QLatin1String(entry.name); });
        if (builtIn != builtInTypes.end()) {
            kind = builtIn->kind;
            size = builtIn->size;
            if (size < 0) {
                // Without gdb's answer a long is taken as wide as a pointer.
                const int asked = sizeOf(*this, type);
                size = asked > 0 ? asked : addressSize();
            }
        } else {
            keep = type == QLatin1String("wchar_t");
            const QString answer = evaluateExpression(QLatin1Char('(') + type + QStringLiteral(")-1.1"));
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
                size = sizeOf(*this, type);
        }
        m_typeCache.insert(position, type, kind, size, keep);
    }
    return kind != DebugValue::None;
}
