// Typed buffers read from script arrays and arrays made from buffers.
#include "tests/script/scripttestutil.h"

#include <QTest>

namespace {

// An array of the context's Array class holding the values.
ESValue arrayOf(ESContext *context, const std::vector<ESValue> &values)
{
    // For an empty vector the count is 0 and the data pointer is not read for elements, which
    // matches the newArray(0, nullptr) calls further down.
    return ESValue::object(context->newArray(int(values.size()), values.data()));
}

// Ten values on which the element types disagree: 256 and 65537 overflow a byte, 65537 also a
// short, 4294967295 overflows a signed int, and two have fractions. The expected lists in
// elementRules go by position, so a value added or moved here must be added or moved in each of
// them.
std::vector<ESValue> mixedElements(ESContext *context)
{
    return {ESValue::number(1),          ESValue::number(256),  ESValue::number(-1),
            ESValue::number(3.7),        ESValue::fromText("0x10"), ESValue::boolean(true),
            ESValue::number(4294967295.0), context->newString(QStringLiteral("-3.9")),
            ESValue::undefined(),        ESValue::number(65537)};
}

} // namespace

class TestBuffers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reads one array through all five readers. A number loses its fraction towards zero and then
    // keeps its low 8, 16 or 32 bits: "-3.9" becomes -3, which is fd as a byte, 65533 as a short
    // and 4294967293 as an unsigned int.
    void elementRules()
    {
        auto context = newContext();
        const ESValue array = arrayOf(context.get(), mixedElements(context.get()));
        // Starts at -1 so that a reader that leaves the count alone cannot pass the check.
        int count = -1;
        const auto bytes = context->byteArrayArgument(array, &count);
        QCOMPARE(count, 10);
        // One byte per element, in order: 256 is 0x100 and leaves 00, -1 leaves ff, the text
        // "0x10" is read as hexadecimal 10, undefined gives 00, and 65537 is 0x10001 and leaves
        // 01.
        QCOMPARE(QByteArray(bytes.get(), count), QByteArray::fromHex("0100ff031001fffd0001"));
        const auto shorts = context->shortArrayArgument(array, &count);
        QCOMPARE(std::vector<quint16>(shorts.get(), shorts.get() + count),
                 (std::vector<quint16>{1, 256, 65535, 3, 16, 1, 65535, 65533, 0, 1}));
        const auto ints = context->intArrayArgument(array, &count);
        QCOMPARE(std::vector<qint32>(ints.get(), ints.get() + count),
                 (std::vector<qint32>{1, 256, -1, 3, 16, 1, -1, -3, 0, 65537}));
        const auto uints = context->uintArrayArgument(array, &count);
        QCOMPARE(std::vector<quint32>(uints.get(), uints.get() + count),
                 (std::vector<quint32>{1, 256, 4294967295u, 3, 16, 1, 4294967295u, 4294967293u, 0, 65537}));
        // The text reader converts the values themselves and not their integer forms, so 3.7 keeps
        // its fraction and "0x10" stays as written.
        QCOMPARE(context->stringListArgument(array),
                 (QStringList{"1", "256", "-1", "3.7", "0x10", "true", "4294967295", "-3.9", "undefined", "65537"}));
    }

    void missingElementsReadAsUndefined()
    {
        auto context = newContext();
        ESObject *array = context->newArray(0, nullptr);
        // Raising the length to 3 creates no elements; with index 1 set afterwards, 0 and 2 are
        // holes that a reader has to fill in, as 0 for numbers and "undefined" for texts.
        context->put(array, esNames().length, ESValue::number(3));
        context->put(array, esIndexName(1), ESValue::number(9));
        int count = 0;
        const auto values = context->uintArrayArgument(ESValue::object(array), &count);
        QCOMPARE(count, 3);
        QCOMPARE(std::vector<quint32>(values.get(), values.get() + count), (std::vector<quint32>{0, 9, 0}));
        QCOMPARE(context->stringListArgument(ESValue::object(array)), (QStringList{"undefined", "9", "undefined"}));
    }

    // An empty array is a valid argument: the result is a null buffer with a count of 0, not an
    // exception, so callers must go by the count before they touch the buffer.
    void emptyArrayGivesNoBuffer()
    {
        auto context = newContext();
        const ESValue array = arrayOf(context.get(), {});
        int count = -1;
        QCOMPARE(context->byteArrayArgument(array, &count).get(), nullptr);
        QCOMPARE(count, 0);
        QCOMPARE(context->intArrayArgument(array, &count).get(), nullptr);
        QCOMPARE(count, 0);
        QVERIFY(context->stringListArgument(array).isEmpty());
    }

    void notAnArray_data()
    {
        // An index into the values array in notAnArray; the rows here and the values there must
        // keep the same order.
        QTest::addColumn<int>("which");
        QTest::newRow("text") << 0;
        QTest::newRow("number") << 1;
        QTest::newRow("undefined") << 2;
        QTest::newRow("plain object with a length") << 3;
        QTest::newRow("object with the Array prototype") << 4;
    }

    void notAnArray()
    {
        QFETCH(int, which);
        auto context = newContext();
        ESObject *plain = context->newPlainObject();
        context->put(plain, esNames().length, ESValue::number(2));
        // The last two look like arrays without being any: one has a length, the other has the
        // Array prototype but the plain object class. Neither property is enough for the readers.
        const ESValue values[] = {ESValue::fromText("1,2"), ESValue::number(2), ESValue::undefined(),
                                  ESValue::object(plain),
                                  ESValue::object(context->newObject(context->arrayPrototype(), context->objectClass()))};
        const ESValue value = values[which];
        int count = 0;
        const std::function<void()> readers[] = {
            [&] { context->byteArrayArgument(value, &count); },
            [&] { context->shortArrayArgument(value, &count); },
            [&] { context->intArrayArgument(value, &count); },
            [&] { context->uintArrayArgument(value, &count); },
            [&] { context->stringListArgument(value); },
        };
        for (const auto &reader : readers) {
            bool thrown = false;
            const ESValue error = thrownValue(reader, &thrown);
            QVERIFY(thrown);
            // Comparing prototypes pins down the exact kind of error: here errorClass() without a
            // kind, whereas a bad length in lengthLimit must give a RangeError.
            QCOMPARE(error.objectValue()->prototype, context->errorClass()->prototype());
            QCOMPARE(context->toString(propertyOf(context.get(), error.objectValue(), "message")),
                     QStringLiteral("array argument expected"));
        }
    }

    // The limit is 16777216, which is 2^24, so 16777217 is the smallest whole length refused. 4e9
    // still fits an unsigned 32-bit number, while 2^31 would turn negative in a signed one and
    // slip past a plain upper bound.
    void lengthLimit_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("4e9") << 4e9 << true;
        QTest::newRow("one above the limit") << 16777217.0 << true;
        QTest::newRow("2^31, negative as a 32-bit length") << 2147483648.0 << true;
        QTest::newRow("-1") << -1.0 << true;
        QTest::newRow("a sparse 100000") << 100000.0 << false;
    }

    void lengthLimit()
    {
        QFETCH(double, length);
        QFETCH(bool, refused);
        auto context = newContext();
        ESObject *array = context->newArray(0, nullptr);
        context->put(array, esNames().length, ESValue::number(length));
        // Counted after the length is set, so that just the names interned by the read itself
        // would show up as a difference.
        const int namesBefore = esNameCount();
        int count = 0;
        bool thrown = false;
        const ESValue error = thrownValue([&] { context->uintArrayArgument(ESValue::object(array), &count); }, &thrown);
        QCOMPARE(thrown, refused);
        if (refused) {
            QCOMPARE(error.objectValue()->prototype, context->errorClass(ESErrorKind::RangeError)->prototype());
            QVERIFY(context->toString(propertyOf(context.get(), error.objectValue(), "message"))
                        .endsWith(QLatin1String("at most 16777216")));
            // The text reader must apply the same limit and word it the same way as the typed
            // reader above.
            QCOMPARE(thrownMessage(context.get(), [&] { context->stringListArgument(ESValue::object(array)); }),
                     context->toString(propertyOf(context.get(), error.objectValue(), "message")));
        } else {
            QCOMPARE(count, int(length));
            // Reading a sparse array interns no names of its missing elements.
            QCOMPARE(esNameCount(), namesBefore);
        }
    }

    void arraysFromBuffers()
    {
        auto context = newContext();
        // The largest value of each unsigned type is included: a factory that went through a
        // signed type would give -1 in place of 255, 65535 or 4294967295.
        const unsigned char bytes[] = {0, 127, 255};
        const quint16 shorts[] = {65535, 1};
        const quint32 uints[] = {4294967295u, 0};
        const ESValue made[] = {context->newByteArray(bytes, 3), context->newShortArray(shorts, 2),
                                context->newUintArray(uints, 2),
                                context->newStringArray({QStringLiteral("a"), QStringLiteral("b c")})};
        const QStringList expected[] = {{"0", "127", "255"}, {"65535", "1"}, {"4294967295", "0"}, {"a", "b c"}};
        for (int i = 0; i < 4; ++i) {
            ESObject *array = made[i].objectValue();
            QVERIFY(context->isArray(array));
            QCOMPARE(array->prototype, context->arrayPrototype());
            QCOMPARE(propertyOf(context.get(), array, "length").numberValue(), double(expected[i].size()));
            QVERIFY(!context->propertyIsEnumerable(array, esNames().length));
            // The length has to be the first property of the array, ahead of the elements, and
            // unlike them it is not enumerable.
            QCOMPARE(array->properties[0].name, esNames().length);
            for (int e = 0; e < expected[i].size(); ++e)
                QVERIFY(context->propertyIsEnumerable(array, esIndexName(quint32(e))));
            QCOMPARE(context->stringListArgument(made[i]), expected[i]);
        }
        // The text comparison in the loop cannot tell the number 255 from the text "255", so the
        // element types are checked apart.
        QCOMPARE(propertyOf(context.get(), made[0].objectValue(), "2").type(), ESValue::Number);
        QCOMPARE(propertyOf(context.get(), made[3].objectValue(), "1").type(), ESValue::String);
        // Round trip through a byte buffer.
        int count = 0;
        const auto back = context->byteArrayArgument(made[0], &count);
        QCOMPARE(QByteArray(back.get(), count), QByteArray::fromHex("007fff"));
    }
};

QTEST_APPLESS_MAIN(TestBuffers)
#include "tst_buffers.moc"
