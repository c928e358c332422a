// The value builder's calling order as the ELF/DWARF debugger keeps it: the
// evaluation context handed over before an evaluation's delivery (never for
// listings), flat values when the builder asks for them, lowered element
// counts, balanced nesting with tokens handed back in order, and a failed
// variable of a listing followed by top-level values again.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records every call as one event ("context", "value <name> <depth>",
// "group <name> <depth>", "array <name> <depth>", "end group", "end array",
// "discard"). It keeps its own depth and does not reset it on a discard:
// whether the next value is a top-level one is the debugger's doing.
class EventBuilder : public VariableListBuilder
{
public:
    // Answer for every pointer and array; a count >= 0 replaces the
    // offered element count.
    int pointerMode = Plain;
    int arrayMode = Plain;
    qint64 elementCount = -1;
    QStringList events;
    // Tokens handed out, and the tokens handed back in order.
    QList<quintptr> opened;
    QList<quintptr> closed;
    DebugContext lastContext;

    void setContext(const DebugContext &context) override
    {
        lastContext = context;
        events << QStringLiteral("context");
    }
    int pointerDisplay(const QString &, const QString &, quint64, qint64 &count) override
    {
        if (elementCount >= 0)
            count = elementCount;
        return pointerMode;
    }
    int arrayDisplay(const QString &, const QString &, qint64 &, qint64 &count) override
    {
        if (elementCount >= 0)
            count = elementCount;
        return arrayMode;
    }
    void addValue(const QString &name, const QString &, const DebugValue &, const QString &,
                  const QString &) override
    {
        events << QStringLiteral("value %1 %2").arg(name).arg(m_depth);
    }
    Handle beginGroup(const QString &name, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        return open(QStringLiteral("group"), name);
    }
    void endGroup(Handle handle) override { close(QStringLiteral("end group"), handle); }
    Handle beginArray(const QString &name, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        return open(QStringLiteral("array"), name);
    }
    void endArray(Handle handle) override { close(QStringLiteral("end array"), handle); }
    void discardItem() override { events << QStringLiteral("discard"); }

    // The events that start with `prefix`.
    QStringList eventsStartingWith(const QString &prefix) const
    {
        QStringList found;
        for (const QString &event : events)
            if (event.startsWith(prefix))
                found << event;
        return found;
    }

private:
    Handle open(const QString &kind, const QString &name)
    {
        events << QStringLiteral("%1 %2 %3").arg(kind, name).arg(m_depth);
        ++m_depth;
        opened << ++m_nextToken;
        return reinterpret_cast<Handle>(m_nextToken);
    }
    void close(const QString &kind, Handle handle)
    {
        --m_depth;
        events << kind;
        closed << reinterpret_cast<quintptr>(handle);
    }

    int m_depth = 0;
    quintptr m_nextToken = 0x100;
};

} // namespace

class TestVariableListBuilder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;

    // The address of an expression of the program.
    static quint64 addressOf(debuggerfixture::Rig &rig, const QString &expression)
    {
        DebugContext context;
        DebugValue value;
        return rig.debugger.evaluate(&context, QStringLiteral("&") + expression, value) ? value.rawBits() : 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        QString error;
        m_program = debuggerfixture::buildProgram(m_dir.path(), QStringLiteral("builder-dwarf4"), 0x1000,
                                                  0x20000000, error);
        QVERIFY2(!m_program.isEmpty(), qPrintable(error));
    }

    // An evaluation hands its context over first; listings never do.
    void contextBeforeEvaluationOnly()
    {
        debuggerfixture::Rig rig;
        rig.load(m_program);
        EventBuilder evaluated;
        DebugContext context;
        context.line = 17;
        QVERIFY(rig.debugger.evaluateInto(&context, QStringLiteral("s"), QStringLiteral("g_s"), &evaluated));
        QCOMPARE(evaluated.events.value(0), QStringLiteral("context"));
        QCOMPARE(evaluated.lastContext.line, 17);
        QCOMPARE(evaluated.eventsStartingWith(QStringLiteral("context")).size(), 1);

        EventBuilder listed;
        rig.debugger.globals(nullptr, &listed);
        QVERIFY(!listed.events.isEmpty());
        QVERIFY(listed.eventsStartingWith(QStringLiteral("context")).isEmpty());
    }

    // How pointers and arrays are delivered follows the builder's answers.
    void displayAnswers_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("pointerMode");
        QTest::addColumn<int>("arrayMode");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("events");

        const int plain = VariableListBuilder::Plain;
        const int elements = VariableListBuilder::Elements;
        QTest::newRow("array, answered 0: one flat value")
            << "arr" << plain << plain << qint64(-1) << QStringList{"context", "value arr 0"};
        QTest::newRow("pointer, answered 0: one flat value")
            << "p" << plain << plain << qint64(-1) << QStringList{"context", "value p 0"};
        QTest::newRow("structure with an array member, answered 0")
            << "g_s" << plain << plain << qint64(-1)
            << QStringList{"context", "group g_s 0", "value a 1", "value b 1", "value c 1", "end group"};
        QTest::newRow("array lowered to two elements")
            << "arr" << plain << elements << qint64(2)
            << QStringList{"context", "array arr 0", "value [0] 1", "value [1] 1", "end array"};
        QTest::newRow("pointer as three elements")
            << "p" << elements << plain << qint64(3)
            << QStringList{"context", "array p 0", "value [0] 1", "value [1] 1", "value [2] 1", "end array"};
    }
    void displayAnswers()
    {
        QFETCH(QString, expression);
        QFETCH(int, pointerMode);
        QFETCH(int, arrayMode);
        QFETCH(qint64, count);
        QFETCH(QStringList, events);
        debuggerfixture::Rig rig;
        rig.load(m_program);
        EventBuilder builder;
        builder.pointerMode = pointerMode;
        builder.arrayMode = arrayMode;
        builder.elementCount = count;
        DebugContext context;
        QVERIFY(rig.debugger.evaluateInto(&context, expression, expression, &builder));
        QCOMPARE(builder.events, events);
    }

    // Tokens come back innermost first, each once.
    void tokensComeBackInNestingOrder()
    {
        debuggerfixture::Rig rig;
        rig.load(m_program);
        EventBuilder builder;
        builder.arrayMode = VariableListBuilder::Elements;
        DebugContext context;
        QVERIFY(rig.debugger.evaluateInto(&context, QStringLiteral("g_s"), QStringLiteral("g_s"), &builder));
        // g_s opens first and closes last; its array member c in between.
        QCOMPARE(builder.opened, (QList<quintptr>{0x101, 0x102}));
        QCOMPARE(builder.closed, (QList<quintptr>{0x102, 0x101}));
    }

    // A variable whose walk fails part-way is dropped and replaced by its
    // error; what follows is delivered at the top level again, both to a
    // builder that keeps its own depth and to the text view.
    void failedVariableEndsAtTopLevel()
    {
        debuggerfixture::Rig rig;
        rig.load(m_program);
        // p points at arr[2]: expanded, its target cannot be read.
        const quint64 failing = addressOf(rig, QStringLiteral("arr[2]"));
        QVERIFY(failing != 0);
        rig.target.data.failing.insert(failing);

        EventBuilder builder;
        builder.pointerMode = VariableListBuilder::Expand;
        builder.arrayMode = VariableListBuilder::Elements;
        rig.debugger.globals(nullptr, &builder);
        const QString events = builder.events.join(QLatin1Char('\n'));
        const qsizetype discard = builder.events.indexOf(QStringLiteral("discard"));
        QVERIFY2(discard > 0, qPrintable(events));
        // Every structure and array opened before the failure was closed.
        QCOMPARE(builder.opened.size(), builder.closed.size());
        const QString errorLine = builder.events.value(discard + 1);
        QVERIFY2(errorLine.startsWith(QLatin1String("value ")) && errorLine.endsWith(QLatin1String(" 0")),
                 qPrintable(events));

        TextVariableView view(10, 100, false, true, true, false, QString(), true, false, true);
        rig.debugger.globals(nullptr, &view);
        // The error is a line of its own, and the next global begins the
        // next line.
        const QStringList lines = view.text().split(QLatin1Char('\n'));
        static const QRegularExpression errorItem(QStringLiteral("^\\w+=Memory read failure$"));
        static const QRegularExpression topLevelItem(QStringLiteral("^\\w+="));
        const qsizetype errorAt = lines.indexOf(errorItem);
        QVERIFY2(errorAt >= 0 && errorAt + 1 < lines.size(), qPrintable(view.text()));
        QVERIFY2(topLevelItem.match(lines.at(errorAt + 1)).hasMatch(), qPrintable(view.text()));
    }
};

QTEST_GUILESS_MAIN(TestVariableListBuilder)
#include "tst_variablelistbuilder.moc"
