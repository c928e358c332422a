/*
 * Runs a project's threads script and turns its calls into rows and columns of the window's lists.
 * runThreadsScript reads the file, installs a "Threads" object in the context and evaluates the
 * text; the object's methods arrive in call, which converts the arguments and passes them to the
 * lists or changes the display settings. Errors leave the methods as script exceptions and come
 * back as a thrown completion, from which the run chooses its report. The settings outlast a run,
 * so queue numbers and state texts hold until they are changed or reset.
 */
#include "debugwindows/model/threadsscript.h"

#include "script/esexception.h"
#include "script/esname.h"
#include "script/esnativeerror.h"
#include "script/esnativeglobal.h"
#include "settings/environment/runlimits.h"
#include "support/byteorder.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/installation.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace {

const ESMethodRow threadsMethods[] = {
    {"clear", "Threads.clear", 0, ThreadsWindowScriptObjectClass::Clear},
    {"newqueue", "Threads.newqueue", 1, ThreadsWindowScriptObjectClass::NewQueue},
    {"add", "Threads.add", 1, ThreadsWindowScriptObjectClass::Add},
    {"setColumns", "Threads.setColumns", 1, ThreadsWindowScriptObjectClass::SetColumns},
    {"setSortByNumber", "Threads.setSortByNumber", 1, ThreadsWindowScriptObjectClass::SetSortByNumber},
    {"setColor", "Threads.setColor", 1, ThreadsWindowScriptObjectClass::SetColor},
    {"setColumns2", "Threads.setColumns2", 1, ThreadsWindowScriptObjectClass::SetColumns2},
    {"newqueue2", "Threads.newqueue2", 1, ThreadsWindowScriptObjectClass::NewQueue2},
    {"add2", "Threads.add2", 1, ThreadsWindowScriptObjectClass::Add2},
    {"shown", "Threads.shown", 1, ThreadsWindowScriptObjectClass::Shown},
};

ESValue property(ESContext *context, ESObject *object, const char *name)
{
    return object->objectClass->get(context, object, esIntern(QLatin1String(name)));
}

// The report of a run that ended with an exception the script did not
// catch (not the thread maximum).
ThreadsScriptReport exceptionReport(ESContext &context, const ESValue &thrown)
{
    ThreadsScriptReport report;
    ESObject *errorPrototype = context.errorClass()->prototype();
    // A script may throw a value of another kind than Error. Such a value is not asked for a line
    // or file, and its text is the report: throwing 5 gives "Uncaught exception: 5".
    if (!thrown.isObject() || !context.hasPrototype(errorPrototype, thrown)) {
        report.kind = ThreadsScriptReport::Uncaught;
        report.heading = QStringLiteral("Script runtime error");
        report.text = QStringLiteral("Uncaught exception: ") + context.toString(thrown);
        return report;
    }
    ESObject *error = thrown.objectValue();
    report.kind = ThreadsScriptReport::RuntimeError;
    // Capped at the largest int, so 4294967295 does not turn into line -1.
    report.line = int(std::min<quint32>(context.toUint32(property(&context, error, "lineNumber")), 0x7FFFFFFF));
    report.fileName = context.toString(property(&context, error, "fileName"));
    const QString sourceLine = context.toString(property(&context, error, "sourceLine"));
    report.message = context.toString(property(&context, error, "message"));
    QString text;
    if (report.line >= 1)
        text = QStringLiteral("At line %1 of %2").arg(report.line).arg(normalisedPath(report.fileName));
    if (!sourceLine.isEmpty())
        text += QStringLiteral("\n\nSource line in error: ") + sourceLine;
    // Without a line number the text begins with the newlines meant to separate the two parts.
    while (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    report.heading = QStringLiteral("Script runtime error - ") + report.message;
    report.text = text;
    return report;
}

} // namespace

void ThreadsDisplaySettings::resetColumns()
{
    queueNames.clear();
    numericSortMask = 0;
    stateColumn = 2;
    runnableText = QStringLiteral("runnable");
    waitingText = QStringLiteral("wait");
    executingText = QStringLiteral("executing");
}

int ThreadsDisplaySettings::queueIndex(const QString &name)
{
    // A known name keeps its index, so columns, headings and rows given under one name reach the
    // same list. Sixteen names take the indexes 0 to 15; a further new name gets -1 and is not
    // added.
    const int index = int(queueNames.indexOf(name));
    if (index >= 0)
        return index < queueListCount ? index : -1;
    if (queueNames.size() >= queueListCount)
        return -1;
    queueNames.append(name);
    return int(queueNames.size()) - 1;
}

ThreadsDisplaySettings &ThreadsDisplaySettings::instance()
{
    static ThreadsDisplaySettings settings;
    return settings;
}

ThreadStateMark scriptThreadMark(const QString &stateText, const ThreadsDisplaySettings &settings)
{
    // The first match wins, so the order matters when a state holds several of the texts: with the
    // initial settings "runnable, wait" is marked runnable. An empty text is contained in every
    // state text.
    if (stateText.contains(settings.runnableText))
        return ThreadStateMark::Runnable;
    if (stateText.contains(settings.executingText))
        return ThreadStateMark::Executing;
    if (stateText.contains(settings.waitingText))
        return ThreadStateMark::Waiting;
    return ThreadStateMark::Other;
}

ThreadStateMark debuggerThreadMark(int state)
{
    switch (state) {
    case 1:
        return ThreadStateMark::Waiting;
    case 2:
        return ThreadStateMark::Executing;
    case 3:
        return ThreadStateMark::Runnable;
    default:
        return ThreadStateMark::Other;
    }
}

int compareThreadNumbers(const QString &left, const QString &right)
{
    // Values from 2147483648 on turn negative: "3000000000" becomes -1294967296 and sorts before
    // "5". Comparing instead of subtracting avoids overflow.
    const auto a = qint32(left.toUInt());
    const auto b = qint32(right.toUInt());
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool ThreadsWindowESContext::shouldContinue()
{
    // Counted before the test, so the 999,999th call answers true and the next one false.
    // runThreadsScript leaves the count as it finds it, so a further run in the same context goes
    // on from there unless the caller resets it.
    ++steps;
    return steps < stepLimit;
}

// The lists and settings are borrowed and must outlive the context, whose objects may call this
// class after the run.
ThreadsWindowScriptObjectClass::ThreadsWindowScriptObjectClass(ThreadsScriptLists *lists,
                                                               ThreadsDisplaySettings *settings, int threadMaximum)
    : ESClass("Object"), m_lists(lists), m_settings(settings), m_threadMaximum(threadMaximum)
{
}

// Calls on the new object reach this class because newObject receives it as the object's class.
// The lists forget the last run's rows here, before the script's first statement.
void ThreadsWindowScriptObjectClass::install(ESContext *context)
{
    ESObject *threads = context->newObject(context->objectPrototype(), this);
    context->put(context->globalObject(), esIntern(QStringLiteral("Threads")), ESValue::object(threads));
    defineMethods(context, threads, threadsMethods, int(std::size(threadsMethods)));
    if (ESNativeGlobal *global = context->nativeGlobal())
        global->addLoadPath(installDirectory().toString());
    m_lists->beginRun();
}

QStringList ThreadsWindowScriptObjectClass::texts(ESContext *context, int argumentCount, const ESValue *arguments,
                                                  int from, int to) const
{
    QStringList list;
    for (int i = from; i < to && i < argumentCount; ++i)
        list.append(context->toString(arguments[i], 10));
    return list;
}

int ThreadsWindowScriptObjectClass::columnOfTitle(const QString &title) const
{
    return int(m_lists->columnTitles().indexOf(title));
}

// The queue of a name; a seventeenth distinct name has no list to fill.
int ThreadsWindowScriptObjectClass::queue(ESContext *context, const ESValue &name)
{
    const int index = m_settings->queueIndex(context->toString(name, 10));
    // throwError leaves by exception, so callers can use the result as an index without testing
    // it.
    if (index < 0)
        context->throwError(ESErrorKind::Error, QStringLiteral("Too many queues"));
    return index;
}

std::vector<quint64> ThreadsWindowScriptObjectClass::registerValues(ESContext *context, ESObject *array,
                                                                    qint32 count)
{
    // Checked before the reserve, where a negative count would become a huge size.
    if (count < 0 || count > maximumRegisters)
        context->throwError(ESErrorKind::Error, QStringLiteral("Too many registers"));
    std::vector<quint64> values;
    values.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        const ESValue element = context->readElement(array, quint32(i));
        // An element that is neither a number nor an object stays 0 but is stored too, so later
        // registers keep their positions.
        quint64 value = 0;
        if (element.isNumber()) {
            // A number gives the low 32 bits only: -1 becomes 0xFFFFFFFF with the high half 0.
            value = quint32(context->toInt32(element));
        } else if (element.isObject()) {
            const ESValue lengthValue = property(context, element.objectValue(), "length");
            // Tested before the bytes are converted; the length the conversion reports is tested
            // again below. The lowest byte comes first, so 0x34, 0x12 gives 0x1234.
            if (context->toUint32(lengthValue) > 8)
                context->throwError(ESErrorKind::Error, QStringLiteral("Register value too long"));
            int length = 0;
            const std::unique_ptr<char[]> bytes = context->byteArrayArgument(element, &length);
            if (bytes && length > 0 && length <= 8)
                value = getUintN(reinterpret_cast<const unsigned char *>(bytes.get()), 0, length, false);
        }
        values.push_back(value);
    }
    return values;
}

void ThreadsWindowScriptObjectClass::add(ESContext *context, int argumentCount, ESValue *arguments)
{
    // With a maximum of 25, a last position of 24 lets one more row in and 25 does not. The test
    // against 0 keeps a maximum of -1 from matching the -1 of a run without rows. The flag is set
    // before the throw so that the run can tell this stop from other errors.
    if (m_lists->lastThreadPosition() >= 0 && m_lists->lastThreadPosition() == m_threadMaximum) {
        m_maximumReached = true;
        context->throwError(ESErrorKind::Error, QStringLiteral("Maximum thread number to display reached"));
    }
    // The last argument describes the thread and those before it fill the columns: add("main",
    // "wait", 5) gives two texts and id 5. A sole argument is both name and thread and leaves no
    // column texts.
    const int last = std::max(argumentCount, 1) - 1;
    const ESValue thread = ESContext::argument(argumentCount, arguments, last);
    quint32 id = 0;
    std::vector<quint64> registers;
    if (thread.isNumber()) {
        id = quint32(context->toInt32(thread));
    } else if (thread.isObject()) {
        const qint32 count = context->toInt32(property(context, thread.objectValue(), "length"));
        if (count != 0) {
            registers = registerValues(context, thread.objectValue(), count);
            // With registers the id is their count: an array of 17 values gives id 17. An empty
            // array leaves id 0.
            id = quint32(count);
        }
    }
    // The arguments are converted before addThread runs, so one that throws leaves no row behind.
    const QString name = context->toString(ESContext::argument(argumentCount, arguments, 0), 10);
    m_lists->addThread(texts(context, argumentCount, arguments, 0, last), id, std::move(registers));
    m_lists->addThreadName(name);
}

void ThreadsWindowScriptObjectClass::setColor(ESContext *context, int argumentCount, ESValue *arguments)
{
    const QStringList given = texts(context, argumentCount, arguments, 0, 4);
    auto text = [&](int index) {
        // A missing text becomes "undefined" rather than empty, because an empty one would match
        // every state in scriptThreadMark.
        return index < given.size() ? given.at(index) : QStringLiteral("undefined");
    };
    m_settings->runnableText = text(1);
    m_settings->executingText = text(2);
    m_settings->waitingText = text(3);
    const int column = columnOfTitle(text(0));
    // An unknown title leaves the state column as it was, though the three texts have already
    // changed.
    if (column >= 0)
        m_settings->stateColumn = column;
}

// Dispatches on the method id listed in threadsMethods. The result goes back through arguments[0],
// so the caller must provide that slot even for a call without arguments.
void ThreadsWindowScriptObjectClass::call(ESContext *context, ESObject *function, ESObject *thisObject,
                                          int argumentCount, ESValue *arguments)
{
    Q_UNUSED(thisObject);
    ESValue result = ESValue::undefined();
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case Clear:
        m_lists->clearAll();
        break;
    case NewQueue:
        m_lists->addHeading(context->toString(first, 10));
        break;
    case Add:
        add(context, argumentCount, arguments);
        break;
    case SetColumns:
        m_lists->addColumns(texts(context, argumentCount, arguments, 0, argumentCount));
        break;
    case SetSortByNumber: {
        const int column = columnOfTitle(context->toString(first, 10));
        // Column 3 sets 0x8, and column 35 shares that bit. The remainder keeps the shift within
        // the 32 bits of the mask.
        if (column >= 0)
            m_settings->numericSortMask |= 1u << (column % 32);
        break;
    }
    case SetColor:
        setColor(context, argumentCount, arguments);
        break;
    case SetColumns2: {
        const int index = queue(context, first);
        const bool show = m_settings->shownQueues.contains(m_settings->queueNames.at(index));
        m_lists->addQueueColumns(index, texts(context, argumentCount, arguments, 1, argumentCount), show);
        break;
    }
    case NewQueue2: {
        const int index = queue(context, first);
        m_lists->addQueueHeading(index, context->toString(ESContext::argument(argumentCount, arguments, 1), 10));
        break;
    }
    case Add2: {
        const int index = queue(context, first);
        m_lists->addQueueRow(index, texts(context, argumentCount, arguments, 1, argumentCount));
        break;
    }
    case Shown:
        // Looks the name up directly, so asking about a queue does not use up one of the sixteen.
        result = ESValue::boolean(m_settings->shownQueues.contains(context->toString(first, 10)));
        break;
    default:
        break;
    }
    arguments[0] = result;
}

ThreadsScriptRun runThreadsScript(ThreadsWindowESContext &context, const ThreadsScriptSetup &setup,
                                  const QString &callText)
{
    ThreadsScriptRun run;
    run.completion.value = ESValue::undefined();
    const QString path = setup.scriptPath.absoluteFilePath();
    // Through the input gate: a script named by the project may be a pipe or
    // a device.
    QByteArray bytes;
    const QString refused = setup.scriptPath.isEmpty() ? QStringLiteral("no file") : readRegularFile(path, bytes);
    if (!refused.isEmpty()) {
        run.report.kind = ThreadsScriptReport::CannotOpen;
        run.report.text = QStringLiteral("Cannot open: ") + path;
        return run;
    }
    // The added newline keeps the call text off the script's last line, where a "//" comment would
    // swallow it.
    bytes.removeIf([](char c) { return c == '\r'; });
    const QString text = QString::fromUtf8(bytes) + QLatin1Char('\n');
    if (setup.installHostObjects)
        setup.installHostObjects(&context);
    // The class lives as long as the context: a script may keep a "Threads"
    // object of an earlier run of the same context and call it later.
    auto made = std::make_unique<ThreadsWindowScriptObjectClass>(setup.lists, setup.settings, setup.threadMaximum);
    ThreadsWindowScriptObjectClass &threads = *made;
    context.classes.push_back(std::move(made));
    threads.install(&context);
    // One token per run: the default budget of the scripts the IDE starts
    // on its own, cleared after the run.
    const QString what = QStringLiteral("The threads script");
    const Cancellation token = setup.timeBudget.count() < 0 ? systemRunToken(what)
                                                            : Cancellation::withBudget(setup.timeBudget, 0, what);
    context.setCancellation(token);
    try {
        run.completion = context.evaluate(path, text + callText);
    } catch (const HException &error) {
        // The failure is turned into a thrown string, which exceptionReport treats as an uncaught
        // value.
        run.completion.type = ESCompletion::Throw;
        run.completion.value = context.newString(QString::fromUtf8(error.what()));
    }
    context.clearCancellation();
    // A run ended by the step limit also returns here, without a report.
    if (run.completion.type != ESCompletion::Throw)
        return run;
    // A budget stop arrives as a throw too, so it is tested first; otherwise it would be reported
    // as a script error. When the maximum was reached and its message already shown, the kind
    // stays None.
    if (token.stopped()) {
        run.report.kind = ThreadsScriptReport::Budget;
        run.report.text = token.message();
    } else if (!threads.maximumReached()) {
        run.report = exceptionReport(context, run.completion.value);
    } else if (!setup.maximumMessageShown) {
        run.report.kind = ThreadsScriptReport::Maximum;
        run.report.heading = QStringLiteral("Threads Window");
        run.report.text = QStringLiteral("Maximum thread number %1 to display has been reached. The project "
                                         "property Thread Maximum sets this value.")
                              .arg(setup.threadMaximum);
    }
    return run;
}
