// The variable an entry of the debugging information names: a location that
// does not cover the pc, a constant given as bytes, a function.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/madeuptypes.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"

#include <QTest>

#include <functional>

using namespace DwarfNames;

namespace {

// A location given as a location list (a section offset): without a list
// that covers the pc the variable has no location.
DwarfDebuggingInformationEntry *listLocated(MadeUpTypes &t, std::uint32_t tag, const DwarfDebuggingInformationEntry *type)
{
    DwarfDebuggingInformationEntry *entry = t.typed(tag, type);
    DwarfAttributeValue list;
    list.attribute = AtLocation;
    list.form = 0x17; // sec_offset
    list.formClass = DwarfFormClass::Constant;
    list.value = 0x40;
    entry->attributes.push_back(list);
    return entry;
}

QString failure(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ParserException &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestVariableLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reading or writing a variable without a location at the pc fails
    // rather than showing a made-up 0.
    void optimizedAway()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        VarInfo *v = e.variableInfo(listLocated(t, TagVariable, e.baseTypes.intType));
        QVERIFY(v->optimizedAway);
        QCOMPARE(v->location, qint32(DebugMarkerType::Constant));
        QCOMPARE(v->address, quint64(0));
        QCOMPARE(failure([&] { e.readValue(v); }), QStringLiteral("optimized away"));
        QCOMPARE(failure([&] { e.markerValue(v); }), QStringLiteral("optimized away"));
        QCOMPARE(failure([&] { e.assign(v, DebugValue(qint64(1), 4)); }), QStringLiteral("optimized away"));
        QCOMPARE(e.memoryDepth(), std::size_t(0));
    }

    // A member entry keeps the default marker: the implicit object resolves it.
    void memberKeepsDefault()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *member = listLocated(t, TagMember, e.baseTypes.intType);
        VarInfo *v = e.variableInfo(member);
        QVERIFY(!v->optimizedAway);
        QCOMPARE(v->typeEntry, member);
    }

    // Constant bytes live in the variable: a negative size counts them.
    void constantBlock()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *entry = t.typed(TagVariable, e.baseTypes.intType);
        t.block(entry, AtConstValue, QByteArray("\x78\x56\x34\x12", 4));
        VarInfo *v = e.variableInfo(entry);
        QCOMPARE(v->location, qint32(DebugMarkerType::Constant));
        QCOMPARE(v->size, -4);
        QCOMPARE(e.readValue(v), DebugValue(qint64(0x12345678), 4));
    }

    // A function is its start address, typed with its own entry; the size
    // runs to its end.
    void function()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *entry = t.entry(TagSubprogram);
        DwarfAttributeValue low;
        low.attribute = AtLowPc;
        low.form = 0x01; // addr
        low.formClass = DwarfFormClass::Constant;
        low.value = 0x8000;
        entry->attributes.push_back(low);
        t.constant(entry, AtHighPc, 0x40);
        VarInfo *v = e.variableInfo(entry);
        QCOMPARE(v->location, qint32(DebugMarkerType::Constant));
        QCOMPARE(v->address, quint64(0x8000));
        QCOMPARE(v->size, 0x40);
        QCOMPARE(v->typeEntry, entry);
    }
};

QTEST_GUILESS_MAIN(TestVariableLocations)
#include "tst_variablelocations.moc"
