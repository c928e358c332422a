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
#include "debugger/host/gdbvaluereporter.h"
#include "debugger/symbolic/debugcontext.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"
#include "support/productidentity.h"
#include "support/scopedcount.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

namespace {

// The most variables the Globals window lists.
constexpr int maximumListedGlobals = 1000;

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

// Sent whatever gdb owes: no variable of gdb's is left behind.
void GDBHostDebugger::deleteVariable(const QString &name)
{
    executeCommand(QStringLiteral("-var-delete ") + name, nullptr, GDBLateAnswer::ignored());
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

QString GDBHostDebugger::evaluateExpression(const QString &expression, bool *answered)
{
    GDBMIResult results;
    const QString answer = createVariable(expression, results);
    if (answered)
        *answered = answer == QLatin1String("done") || answer == QLatin1String("error");
    if (answer != QLatin1String("done"))
        return QString();
    deleteVariable(results.stringValue(u"name"));
    return gdbValueWord(results.stringValue(u"value"));
}

QString GDBHostDebugger::addressOf(const QString &expression)
{
    const std::optional<quint64> address =
        gdbUnsignedNumber(evaluateExpression(QStringLiteral("&(") + expression + QLatin1Char(')')));
    return address ? gdbAddressText(*address) : QString();
}

// The class of the program's load file tells its width without a question
// to gdb, so that it is known whatever gdb owes: a Memory window that took
// a 64-bit program's addresses as 32-bit ones would write elsewhere.
int GDBHostDebugger::addressSize()
{
    if (m_pointerSize == 0) {
        const QStringList programs = loadedFiles();
        bool is64Bit = false;
        if (!programs.isEmpty() && ElfFile::isElfFile(programs.constFirst(), &is64Bit))
            m_pointerSize = is64Bit ? 8 : 4;
    }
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

// The parameters and the local variables of the frame's function, as gdb
// lists them (from the innermost block out). A name a nested block declares
// again is listed once: it stands for the innermost variable.
void GDBHostDebugger::locals(Frame *frame, VariableListBuilder *builder)
{
    if (!process() || !builder)
        return;
    selectFrame(dynamic_cast<GDBFrame *>(frame));
    GDBMIResult results;
    if (executeCommand(QStringLiteral("-stack-list-variables 0"), &results) != QLatin1String("done"))
        return;
    const DebugContext scope;
    QSet<QString> listed;
    for (const QString &name : results.stringValues(u"variables.*.name")) {
        if (!listed.contains(name)) {
            listed.insert(name);
            reportExpression(scope, name, builder);
        }
    }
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

// Works in gdb's selected frame, as the variable views leave it. The
// user's write waits for what gdb owes, as F9 does: it is never dropped
// because another answer is late.
void GDBHostDebugger::assign(DebugContext *, const QString &expression, const DebugValue &value)
{
    if (!process())
        return;
    GDBMIResult results;
    QString created;
    {
        const ScopedCount waited(m_wait.waited);
        created = createVariable(expression, results);
    }
    if (created != QLatin1String("done"))
        return;
    const QString variable = results.stringValue(u"name");
    const std::optional<QString> text = gdbcommandtext::miQuoted(value.toString(10, false, false, QString(), 0));
    // gdb may carry the assignment out late: the window then shows the stop
    // again, with gdb's value.
    if (text)
        executeCommand(QStringLiteral("-var-assign %1 %2").arg(variable, *text), nullptr,
                       GDBLateAnswer::showingStop().failing(QStringLiteral("cannot assign to ") + expression));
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
    GDBValueReporter(*this, builder).reportVariableObject(expression, expression, results);
    deleteQuietly.dismiss();
    deleteVariable(variable);
    return true;
}
