/*
 * Stores the input as a script file and runs the window's call texts on it, each group of calls in
 * a context of its own. The script's output goes to CheckingLists, which keeps little more than
 * positions and column titles and aborts on values out of range. After each call runOnce compares
 * the completion, the report and the step count with each other. The context outlives its group,
 * so what "init" leaves behind is there for "init()".
 */
#include "fuzz/threadsscriptfuzz.h"

#include "debugwindows/model/threadsscript.h"
#include "script/esname.h"
#include "support/hexception.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace {

// The window's lists, checking what the "Threads" object asks of them.
class CheckingLists : public ThreadsScriptLists
{
public:
    void beginRun() override { m_last = -1; }
    void clearAll() override
    {
        m_last = -1;
        m_rows = 0;
    }
    void addHeading(const QString &) override { m_last = -1; }
    int lastThreadPosition() const override { return m_last; }
    void addThread(const QStringList &, quint32, std::vector<quint64> registers) override
    {
        if (registers.size() > std::size_t(ThreadsWindowScriptObjectClass::maximumRegisters))
            std::abort();
        // Bounded by the thread maximum of one heading at a time; the rows
        // made in one run stay few.
        m_last = m_last < 0 ? 1 : m_last + 1;
        ++m_rows;
    }
    void addThreadName(const QString &) override {}
    void addColumns(const QStringList &titles) override { m_columns += titles; }
    QStringList columnTitles() const override { return m_columns; }
    void addQueueColumns(int queue, const QStringList &, bool) override { checkQueue(queue); }
    void addQueueHeading(int queue, const QString &) override { checkQueue(queue); }
    void addQueueRow(int queue, const QStringList &) override { checkQueue(queue); }

private:
    static void checkQueue(int queue)
    {
        if (queue < 0 || queue >= ThreadsDisplaySettings::queueListCount)
            std::abort();
    }
    int m_last = -1;
    int m_rows = 0;
    QStringList m_columns;
};

void runOnce(ThreadsWindowESContext &context, const ThreadsScriptSetup &setup, const QString &call)
{
    const ThreadsScriptRun run = runThreadsScript(context, setup, call);
    // A run that was stopped has to say so: any report other than Budget would hide why the script
    // ended.
    if (context.cancellation().stopped() && run.report.kind != ThreadsScriptReport::Budget)
        std::abort();
    // The step that notices the limit may itself be counted, so the counter can pass it, but by no
    // more than 2.
    if (context.steps > ThreadsWindowESContext::stepLimit + 2)
        std::abort();
    if (run.completion.type == ESCompletion::Normal && run.report.kind != ThreadsScriptReport::None)
        std::abort();
    // The text must match the entry in `runs` exactly, newline included, or the register check
    // below is silently skipped.
    if (!run.completion.value.isObject() || call != QLatin1String("getregs(3)\n"))
        return;
    // The window reads a register list from the result.
    try {
        ESObject *array = run.completion.value.objectValue();
        // The script chooses the length, so this can be any 32-bit number, negative ones included.
        // A count that registerValues cannot meet has to end in an HException, which is accepted
        // here; returning a different number of values aborts.
        const qint32 count =
            context.toInt32(array->objectClass->get(&context, array, esIntern(QStringLiteral("length"))));
        const std::vector<quint64> values = ThreadsWindowScriptObjectClass::registerValues(&context, array, count);
        if (values.size() != std::size_t(count))
            std::abort();
    } catch (const HException &) {
    }
}

} // namespace

int fuzzThreadsScript(const std::uint8_t *data, std::size_t size)
{
    // One directory serves all calls of the process, and each call overwrites the same file in it.
    static QTemporaryDir directory;
    if (!directory.isValid())
        return 0;
    const QString path = directory.filePath(QStringLiteral("threads.js"));
    {
        // The inner block closes the file, and so flushes it, before any script run opens it by
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ThreadsDisplaySettings settings;
    CheckingLists lists;
    ThreadsScriptSetup setup;
    setup.scriptPath = Path(path);
    setup.lists = &lists;
    setup.settings = &settings;
    setup.threadMaximum = 25;
    setup.timeBudget = std::chrono::milliseconds(100);
    // init and init() share a context, as the window runs them; the other
    // calls get one each.
    const std::vector<std::vector<const char *>> runs = {
        {"init\n", "init()\n"}, {"update()\n"}, {"getregs(3)\n"}, {"gettls(null)\n"}, {"getname(0x1000)\n"}};
    for (const std::vector<const char *> &calls : runs) {
        ThreadsWindowESContext context;
        ESContext::create(nullptr, &context);
        // 64 shifted left by 20 is 67108864 bytes, 64 MiB for each context.
        context.setMemoryBudget(64u << 20);
        for (const char *call : calls)
            runOnce(context, setup, QLatin1String(call));
    }
    return 0;
}
