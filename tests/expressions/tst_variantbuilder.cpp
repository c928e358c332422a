// Debugger values as variant trees for scripts: walks as the debugger makes
// them (structures, arrays, scalars, surplus closes) and the display
// choices for pointers and arrays.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/qvariantbuilder.h"

#include <QTest>

#include <functional>

namespace {

using Walk = std::function<void(QVariantBuilder &)>;

void add(QVariantBuilder &b, const char *name, const DebugValue &value)
{
    b.addValue(QLatin1String(name), QLatin1String(name), value, QString(), QString());
}
void group(QVariantBuilder &b, const char *name)
{
    b.beginGroup(QLatin1String(name), QLatin1String(name), DebugValue(), QString(), QString(), 0);
}
void array(QVariantBuilder &b, const char *name)
{
    b.beginArray(QLatin1String(name), QLatin1String(name), DebugValue(), QString(), QString(), 0);
}

} // namespace

Q_DECLARE_METATYPE(Walk)

class TestVariantBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walks_data()
    {
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("structure with a nested structure")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(qint64(1), 4));
                   group(b, "s");
                   add(b, "c", DebugValue(QStringLiteral("hi"), 3, 0));
                   b.endGroup(nullptr);
                   b.endGroup(nullptr);
               })
            << QVariant(QVariantMap{{"a", qlonglong(1)}, {"s", QVariantMap{{"c", QStringLiteral("hi")}}}});
        QTest::newRow("array of three unsigned integers")
            << Walk([](QVariantBuilder &b) {
                   array(b, "u");
                   for (quint64 i : {7u, 8u, 0xFFFFFFFFu})
                       add(b, "[i]", DebugValue(i, 4));
                   b.endArray(nullptr);
               })
            << QVariant(QVariantList{qulonglong(7), qulonglong(8), qulonglong(0xFFFFFFFFu)});
        QTest::newRow("scalar alone") << Walk([](QVariantBuilder &b) { add(b, "x", DebugValue(qint64(-5), 1)); })
                                      << QVariant(qlonglong(-5));
        QTest::newRow("signed narrow value sign-extended")
            << Walk([](QVariantBuilder &b) { add(b, "x", DebugValue(qint64(0xFF), 1)); }) << QVariant(qlonglong(-1));
        QTest::newRow("closing more than begun keeps the root")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(true));
                   b.endGroup(nullptr);
                   b.endGroup(nullptr);
                   b.endArray(nullptr);
                   add(b, "d", DebugValue(8, 2.5));
               })
            << QVariant(QVariantMap{{"a", true}, {"d", 2.5}});
        QTest::newRow("array of structures in place")
            << Walk([](QVariantBuilder &b) {
                   array(b, "p");
                   add(b, "[0]", DebugValue(quint64(1), 4));
                   group(b, "[1]");
                   add(b, "x", DebugValue(quint64(2), 4));
                   b.endGroup(nullptr);
                   add(b, "[2]", DebugValue(quint64(3), 4));
                   b.endArray(nullptr);
               })
            << QVariant(QVariantList{qulonglong(1), QVariantMap{{"x", qulonglong(2)}}, qulonglong(3)});
        QTest::newRow("a member given twice keeps the last")
            << Walk([](QVariantBuilder &b) {
                   group(b, "v");
                   add(b, "a", DebugValue(qint64(1), 4));
                   add(b, "a", DebugValue(qint64(2), 4));
                   b.endGroup(nullptr);
               })
            << QVariant(QVariantMap{{"a", qlonglong(2)}});
        QTest::newRow("nothing") << Walk([](QVariantBuilder &) {}) << QVariant();
        QTest::newRow("no value is invalid") << Walk([](QVariantBuilder &b) { add(b, "m", DebugValue()); })
                                             << QVariant();
    }

    void walks()
    {
        QFETCH(Walk, walk);
        QFETCH(QVariant, expected);
        QVariantBuilder builder;
        walk(builder);
        const QVariant result = builder.result();
        QCOMPARE(result, expected);
        QCOMPARE(result.typeId(), expected.typeId());
        if (expected.typeId() == QMetaType::QVariantList) {
            for (const QVariant &element : result.toList())
                QVERIFY(element.typeId() == QMetaType::ULongLong || element.typeId() == QMetaType::QVariantMap);
        }
    }

    void displays_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<QString>("type");
        QTest::addColumn<quint64>("pointerValue");
        QTest::addColumn<int>("display");
        QTest::newRow("char pointer") << true << "char" << quint64(0x1000) << 3;
        QTest::newRow("const char pointer") << true << "const char" << quint64(0x1000) << 3;
        QTest::newRow("null char pointer") << true << "char" << quint64(0) << 0;
        QTest::newRow("int pointer") << true << "int" << quint64(0x1000) << 0;
        QTest::newRow("unsigned char pointer") << true << "unsigned char" << quint64(0x1000) << 0;
        QTest::newRow("char array") << false << "char" << quint64(0) << 3;
        QTest::newRow("const char array with its size") << false << "const char [3]" << quint64(0) << 3;
        QTest::newRow("int array") << false << "int" << quint64(0) << 2;
        QTest::newRow("char pointer array") << false << "char *" << quint64(0) << 2;
    }

    void displays()
    {
        QFETCH(bool, pointer);
        QFETCH(QString, type);
        QFETCH(quint64, pointerValue);
        QFETCH(int, display);
        QVariantBuilder builder;
        qint64 start = 2;
        qint64 count = 5;
        const int shown = pointer ? builder.pointerDisplay(QStringLiteral("e"), type, pointerValue, count)
                                  : builder.arrayDisplay(QStringLiteral("e"), type, start, count);
        QCOMPARE(shown, display);
        QCOMPARE(count, qint64(5));
        QCOMPARE(start, qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestVariantBuilder)
#include "tst_variantbuilder.moc"
