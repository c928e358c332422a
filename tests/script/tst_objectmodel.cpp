// Values, objects and their property arrays, the allocator, native function
// objects and a host class published the way the IDE publishes its own.
#include "tests/script/scripttestutil.h"

#include "script/escode.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A host class as the IDE writes them: a global object named after the
// class whose methods dispatch on their method id.
class CalculatorClass : public ESClass
{
public:
    // The name given here is also the name of the global object, since makePrototype passes
    // className() on.
    CalculatorClass() : ESClass("Calculator") {}

    // Publishes the global object and hangs three functions on it. One descriptor is refilled for
    // each function, so a function object must not depend on the descriptor after it has been
    // defined; nativeFunctionObjects still finds add's own values after the later refills.
    ESObject *makePrototype(ESContext *context) override
    {
        ESObject *object = makeGlobalObject(context, className());
        ESMethodDescriptor descriptor;
        // The short name becomes the property, the long one is kept in the function object and
        // appears in error messages. Then follow the parameter count, whether it is a constructor,
        // and the method id that call switches on.
        defineMethod(&descriptor, "add", "Calculator.prototype.add", 2, false, 0,
                     "<p>Adds two numbers.</p>");
        // Passing `this` makes the class the function object's objectClass, which is how a call
        // finds its way back to call below. It is held as a plain pointer, so the class must
        // outlive the calls made through the function.
        context->defineNativeFunction(object, descriptor, context->functionPrototype(), this);
        defineMethod(&descriptor, "negate", "Calculator.prototype.negate", 1, false, 1);
        context->defineNativeFunction(object, descriptor, context->functionPrototype(), this);
        // A function object whose id the class does not know.
        defineMethod(&descriptor, "stale", "Calculator.prototype.stale", 0, false, 7);
        context->defineNativeFunction(object, descriptor, context->functionPrototype(), this);
        return object;
    }

    // arguments[0] is both the first input and the place for the result. The cases read their
    // arguments without testing the count, relying on the caller to have padded the list with
    // undefined up to the declared parameter count.
    void call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
              ESValue *arguments) override
    {
        // Recorded before the dispatch, so a call that ends in the error branch leaves its count
        // too.
        argumentCounts.push_back(argumentCount);
        switch (function->methodId) {
        case 0:
            // Both operands are converted before the result overwrites arguments[0]. A padded
            // second argument is undefined, which converts to NaN and makes the sum NaN.
            arguments[0] = ESValue::number(context->numberValue(arguments[0]).numberValue()
                                           + context->numberValue(arguments[1]).numberValue());
            return;
        case 1:
            arguments[0] = ESValue::number(-context->numberValue(arguments[0]).numberValue());
            return;
        default:
            context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
        }
    }

    // Holds one entry per call, in order, with the count after padding. Comparing the whole vector
    // therefore also checks how many calls arrived.
    std::vector<int> argumentCounts;
};

// Gives a new object the properties p0, p1 and so on, each holding its own number. As the names
// are distinct and the object starts empty, pN sits at index N of the property array, and the
// callers index on that basis.
ESObject *objectWithProperties(ESContext *context, int count)
{
    ESObject *object = context->newPlainObject();
    for (int i = 0; i < count; ++i)
        context->put(object, nameOf(qPrintable(QStringLiteral("p%1").arg(i))), ESValue::number(i));
    return object;
}

} // namespace

class TestObjectModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueShape()
    {
        // A tag and a payload fit in two pointers, which is 16 bytes on a 64-bit platform. Another
        // member in the value would show up here.
        QCOMPARE(sizeof(ESValue), 2 * sizeof(void *));
        QVERIFY(std::is_trivially_copyable_v<ESValue>);
        ESValue zero;
        // A block of zero bytes has to read as undefined, so the tag for undefined must be 0.
        // Trivial copyability, checked above, is what permits writing the bytes directly; the cast
        // to void * keeps compilers from warning about it.
        std::memset(static_cast<void *>(&zero), 0, sizeof zero);
        QVERIFY(zero.isUndefined());
        QCOMPARE(ESValue::nan().payloadBits(), quint64(0xFFF8000000000000ULL));
        QCOMPARE(ESValue::infinity().payloadBits(), quint64(0x7FF0000000000000ULL));
        // A boolean carries its numeric value as payload, so numberValue can be read from it
        // without a conversion.
        QCOMPARE(ESValue::boolean(true).numberValue(), 1.0);
        QCOMPARE(ESValue::boolean(false).numberValue(), 0.0);
        QCOMPARE(ESValue::null().type(), ESValue::Null);
        // Null has a zero payload like the zeroed value above, which leaves the type tag to tell
        // the two apart.
        QCOMPARE(ESValue::null().payloadBits(), quint64(0));
        const ESValue text = ESValue::fromText("text");
        QCOMPARE(text.type(), ESValue::InternedString);
        // Interning the same text again yields the same name, so names can be compared by pointer.
        QCOMPARE(text.nameValue(), esIntern(QStringLiteral("text")));
    }

    void finiteAndCopySign_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("finite");
        QTest::newRow("zero") << 0.0 << true;
        // The rows sit at the edges of the exponent field: infinity and NaN have all its bits set,
        // the largest finite double is one below that, and a denormal has none set.
        QTest::newRow("largest") << std::numeric_limits<double>::max() << true;
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << true;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << false;
        QTest::newRow("NaN") << ESValue::nan().numberValue() << false;
    }

    void finiteAndCopySign()
    {
        QFETCH(double, value);
        QFETCH(bool, finite);
        QCOMPARE(esIsFinite(value), finite);
        // The sign source is -0.0, which is not less than zero, so a copy based on a comparison
        // would miss it; signbit reads the bit itself.
        QVERIFY(std::signbit(esCopySign(2.0, -0.0)));
        QCOMPARE(esCopySign(-2.0, 1.0), 2.0);
    }

    void ownAndInheritedGet_data()
    {
        QTest::addColumn<bool>("ownProperty");
        QTest::addColumn<double>("expected");
        QTest::newRow("inherited from the prototype") << false << 1.0;
        QTest::newRow("own property hides the prototype's") << true << 2.0;
    }

    void ownAndInheritedGet()
    {
        QFETCH(bool, ownProperty);
        QFETCH(double, expected);
        auto context = newContext();
        ESObject *base = context->newPlainObject();
        // The middle object stays empty, so an inherited lookup has to follow two links of the
        // chain, not just one.
        ESObject *middle = context->newObject(base, context->objectClass());
        ESObject *object = context->newObject(middle, context->objectClass());
        context->put(base, nameOf("shared"), ESValue::number(1));
        if (ownProperty)
            context->put(object, nameOf("shared"), ESValue::number(2));
        QCOMPARE(propertyOf(context.get(), object, "shared").numberValue(), expected);
        QVERIFY(propertyOf(context.get(), object, "absent").isUndefined());
        // The own-property query follows the data column, while hasProperty is true in both rows
        // because it also looks along the prototypes.
        QCOMPARE(context->hasOwnProperty(object, nameOf("shared")), ownProperty);
        QVERIFY(context->hasProperty(object, nameOf("shared")));
        QVERIFY(!context->hasProperty(object, nameOf("absent")));
    }

    void putKeepsReadOnlyValue()
    {
        auto context = newContext();
        ESObject *object = context->newPlainObject();
        context->put(object, nameOf("fixed"), ESValue::number(1));
        // put takes no attributes, so they are set on the entry itself. Index 0 is right because
        // "fixed" was the first property put on an empty object.
        object->properties[0].attributes = ESProperty::ReadOnly | ESProperty::DontEnum;
        // Writing to a read-only property is ignored without an error.
        context->put(object, nameOf("fixed"), ESValue::number(2));
        QCOMPARE(propertyOf(context.get(), object, "fixed").numberValue(), 1.0);
        QCOMPARE(object->properties[0].attributes, quint32(ESProperty::ReadOnly | ESProperty::DontEnum));
        // The refused write must not append a second entry with the same name either.
        QCOMPARE(object->properties.size(), 1);
        // A writable entry keeps its attributes when overwritten.
        context->put(object, nameOf("loose"), ESValue::number(1));
        object->properties[1].attributes = ESProperty::DontDelete;
        context->put(object, nameOf("loose"), ESValue::number(3));
        QCOMPARE(propertyOf(context.get(), object, "loose").numberValue(), 3.0);
        QCOMPARE(object->properties[1].attributes, quint32(ESProperty::DontDelete));
    }

    // The array grows in steps of 50, so the capacity is the count rounded up to a multiple of 50:
    // 50 entries still fit in 50, the 51st needs 100 and the 101st needs 150.
    void propertyArrayGrowth_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("capacity");
        QTest::newRow("first property") << 1 << 50;
        QTest::newRow("50 properties") << 50 << 50;
        QTest::newRow("51st property") << 51 << 100;
        QTest::newRow("101st property") << 101 << 150;
    }

    void propertyArrayGrowth()
    {
        QFETCH(int, count);
        QFETCH(int, capacity);
        auto context = newContext();
        ESObject *object = objectWithProperties(context.get(), count);
        QCOMPARE(object->properties.size(), count);
        QCOMPARE(object->properties.capacity(), capacity);
        // Growing must keep each entry at its index with its name and value, since the order of
        // the array is the order of insertion.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(object->properties[i].name->text, QStringLiteral("p%1").arg(i));
            QCOMPARE(object->properties[i].value.numberValue(), double(i));
        }
    }

    // Small arrays are searched, larger ones hashed: both behave alike.
    void deleteThenPutAppends_data()
    {
        QTest::addColumn<int>("count");
        // Three is the smallest count that works here, because the checks below need p1 to delete
        // and p2 as the entry after it.
        QTest::newRow("3 properties") << 3;
        QTest::newRow("40 properties") << 40;
    }

    void deleteThenPutAppends()
    {
        QFETCH(int, count);
        auto context = newContext();
        ESObject *object = objectWithProperties(context.get(), count);
        ESObject *prototype = object->prototype;
        // With the same name on the prototype, a read after the deletion has to go on up the
        // chain. A cleared slot that still answered would give undefined instead of this text.
        context->put(prototype, nameOf("p1"), ESValue::fromText("from the prototype"));
        QVERIFY(context->deleteProperty(object, nameOf("p1")));
        // Deletion empties the slot in place and does not close the gap. The name becomes null,
        // and later entries keep their index.
        QCOMPARE(object->properties[1].name, nullptr);
        QVERIFY(object->properties[1].value.isUndefined());
        QCOMPARE(context->toString(propertyOf(context.get(), object, "p1")), QStringLiteral("from the prototype"));
        QVERIFY(!context->hasOwnProperty(object, nameOf("p1")));
        // The size counts cleared slots as well, so it is not the number of live properties.
        QCOMPARE(object->properties.size(), count);
        context->put(object, nameOf("p1"), ESValue::number(7));
        // The new entry goes to the end and the gap is not reused. With 3 properties, p1 moves
        // from index 1 to index 3 and the size becomes 4.
        QCOMPARE(object->properties.size(), count + 1);
        QCOMPARE(object->properties[count].name, nameOf("p1"));
        QCOMPARE(object->properties.indexOf(nameOf("p1")), count);
        QCOMPARE(propertyOf(context.get(), object, "p1").numberValue(), 7.0);
        QCOMPARE(object->properties[2].name, nameOf("p2"));
        QCOMPARE(object->properties.indexOf(nameOf("p2")), 2);
        QCOMPARE(object->properties.indexOf(nameOf("absent")), -1);
    }

    // An activation may hold a parameter name twice: the first live entry
    // answers, also after it was cleared.
    void repeatedNamesAnswerTheFirstLiveEntry_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("searched") << 4;
        QTest::newRow("hashed") << 30;
    }

    void repeatedNamesAnswerTheFirstLiveEntry()
    {
        QFETCH(int, count);
        auto context = newContext();
        ESObject *object = objectWithProperties(context.get(), count);
        // append is called directly because put would overwrite the existing p1. With a count of 4
        // the name now sits at indexes 1, 4 and 5.
        object->properties.append(nameOf("p1"), 0, ESValue::number(-1));
        object->properties.append(nameOf("p1"), 0, ESValue::number(-2));
        QCOMPARE(object->properties.indexOf(nameOf("p1")), 1);
        // The slot is cleared by plain assignment, not through deleteProperty, and the lookup must
        // still pass over it. With a count of 4 the answer moves from 1 to 4, and after the next
        // clearing to 5.
        object->properties[1] = ESProperty();
        QCOMPARE(object->properties.indexOf(nameOf("p1")), count);
        object->properties[count] = ESProperty();
        QCOMPARE(object->properties.indexOf(nameOf("p1")), count + 1);
        // Appending once more keeps the earlier live entry first.
        object->properties.append(nameOf("p1"), 0, ESValue::number(-3));
        QCOMPARE(object->properties.indexOf(nameOf("p1")), count + 1);
        for (int i = 0; i < 100; ++i)  // and so does a rehash
            object->properties.append(nameOf(qPrintable(QStringLiteral("q%1").arg(i))), 0, ESValue());
        // The 100 further names take the array past the capacities of 50 and 100. With a count of
        // 4 it ends at 107 entries, and p1 is still found at 5, not at the copy added later at 6.
        QCOMPARE(object->properties.indexOf(nameOf("p1")), count + 1);
    }

    void deleteAndEnumerate_data()
    {
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("enumerable");
        QTest::newRow("plain") << 0u << true << true;
        QTest::newRow("DontEnum") << quint32(ESProperty::DontEnum) << true << false;
        QTest::newRow("DontDelete") << quint32(ESProperty::DontDelete) << false << true;
        // The two attributes are independent: one decides only about enumeration, the other only
        // about deletion.
        QTest::newRow("both") << quint32(ESProperty::DontEnum | ESProperty::DontDelete) << false << false;
    }

    void deleteAndEnumerate()
    {
        QFETCH(quint32, attributes);
        QFETCH(bool, deleted);
        QFETCH(bool, enumerable);
        auto context = newContext();
        ESObject *object = context->newPlainObject();
        context->put(object, nameOf("entry"), ESValue::number(5));
        object->properties[0].attributes = attributes;
        // Asked before the deletion, because a deleted entry would no longer be there to be
        // enumerable.
        QCOMPARE(context->propertyIsEnumerable(object, nameOf("entry")), enumerable);
        QCOMPARE(context->deleteProperty(object, nameOf("entry")), deleted);
        // A refused deletion must leave the entry in place, so the return value and the remaining
        // property are checked against each other.
        QCOMPARE(context->hasOwnProperty(object, nameOf("entry")), !deleted);
        QVERIFY(!context->propertyIsEnumerable(object, nameOf("absent")));
        // Deleting what is not there succeeds.
        QVERIFY(context->deleteProperty(object, nameOf("absent")));
    }

    void deleteIndex_data()
    {
        QTest::addColumn<quint32>("index");
        QTest::newRow("prefilled index name") << 3u;
        QTest::newRow("interned index name") << 5000u;
    }

    void deleteIndex()
    {
        QFETCH(quint32, index);
        auto context = newContext();
        ESObject *object = context->newPlainObject();
        context->put(object, esIndexName(index), ESValue::number(1));
        QVERIFY(context->deleteIndex(object, index));
        QVERIFY(!context->hasOwnProperty(object, esIndexName(index)));
        // The name still exists after the first deletion but the property does not, and deleting
        // an absent property counts as success.
        QVERIFY(context->deleteIndex(object, index));
        // An index nobody ever named is absent and stays uninterned.
        const int before = esNameCount();
        QVERIFY(context->deleteIndex(object, 3999999999u));
        // The index is merely looked up among the known names. If deletion created the name,
        // deleting many unused indexes would fill the name table for nothing. The index itself
        // still fits in 32 bits, whose largest value is 4294967295.
        QCOMPARE(esNameCount(), before);
    }

    void hasPrototype_data()
    {
        QTest::addColumn<int>("candidate");
        QTest::addColumn<bool>("expected");
        // 0: the object itself, 1: Object.prototype, 2: its direct prototype,
        // 3: an unrelated object.
        QTest::newRow("itself") << 0 << false;
        QTest::newRow("Object.prototype") << 1 << true;
        QTest::newRow("direct prototype") << 2 << true;
        QTest::newRow("unrelated") << 3 << false;
    }

    void hasPrototype()
    {
        QFETCH(int, candidate);
        QFETCH(bool, expected);
        auto context = newContext();
        ESObject *direct = context->newPlainObject();
        ESObject *object = context->newObject(direct, context->objectClass());
        // The candidate column is an index into this array, so its order must match the codes
        // listed with the data.
        ESObject *candidates[] = {object, context->objectPrototype(), direct, context->newPlainObject()};
        // The walk starts at the object's prototype and not at the object, which is why an object
        // does not count as its own prototype.
        QCOMPARE(context->hasPrototype(candidates[candidate], ESValue::object(object)), expected);
        // A number or an interned string is no object and has no chain to walk; it is not wrapped
        // first, so the answer is false.
        QVERIFY(!context->hasPrototype(context->objectPrototype(), ESValue::number(1)));
        QVERIFY(!context->hasPrototype(context->objectPrototype(), ESValue::fromText("text")));
    }

    void allocatorBatches_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("batches");
        QTest::newRow("64 objects: one batch") << 64 << 1;
        QTest::newRow("65th object opens a second") << 65 << 2;
        QTest::newRow("128 objects: two batches") << 128 << 2;
    }

    void allocatorBatches()
    {
        QFETCH(int, objects);
        QFETCH(int, batches);
        ESContext context;  // not created: no prototypes take records
        // Keeps the objects in the order they were handed out, which the comparison of neighbours
        // below depends on.
        std::vector<ESObject *> made;
        for (int i = 0; i < objects; ++i)
            made.push_back(context.newObject(nullptr, nullptr));
        // Records of one batch lie in one block; a new block starts each batch.
        int blocks = 1;
        // Neighbours may go up or down in memory, hence the absolute value; any other distance
        // counts as a new block. For 65 objects there are 64 steps, 63 of them adjacent and one a
        // jump, which gives 2 blocks.
        for (int i = 1; i < objects; ++i)
            if (std::abs(made[size_t(i)] - made[size_t(i - 1)]) != 1)
                ++blocks;
        QCOMPARE(blocks, batches);
        QCOMPARE(context.allocatedObjectCount(), objects);
        for (ESObject *object : made) {
            // A fresh record starts at -1 because 0 is a valid method id, the one add uses.
            QCOMPARE(object->methodId, -1);
            QVERIFY(object->value.isUndefined());
            QCOMPARE(object->properties.size(), 0);
        }
    }

    void nativeFunctionObjects()
    {
        auto context = newContext();
        CalculatorClass calculator;
        ESObject *object = calculator.makePrototype(context.get());
        QCOMPARE(globalObjectNamed(context.get(), "Calculator"), object);
        // The published host object shows up in for-in over the global object, unlike a
        // constructor made by defineNativeConstructor, which is hidden.
        QVERIFY(context->propertyIsEnumerable(context->globalObject(), nameOf("Calculator")));

        ESObject *add = objectProperty(context.get(), object, "add");
        QVERIFY(add);
        QVERIFY(add->isCallable());
        // Having a call record but no construct record is what makes a function callable but not
        // usable with `new`.
        QCOMPARE(add->construct, nullptr);
        QCOMPARE(add->prototype, context->functionPrototype());
        QCOMPARE(add->objectClass, &calculator);
        QCOMPARE(add->methodId, 0);
        QCOMPARE(add->call->parameterCount, 2);
        QCOMPARE(add->call->localCount, 0);
        // A native function has a call record without compiled code; the call goes to the object's
        // class instead.
        QCOMPARE(add->call->code, nullptr);
        QCOMPARE(add->value.type(), ESValue::InternedString);
        QCOMPARE(add->value.text(), QStringLiteral("Calculator.prototype.add"));
        QCOMPARE(propertyOf(context.get(), add, "length").numberValue(), 2.0);
        QCOMPARE(context->toString(propertyOf(context.get(), add, "help")), QStringLiteral("<p>Adds two numbers.</p>"));
        ESObject *negate = objectProperty(context.get(), object, "negate");
        // Without a help text no property is created at all, rather than an empty one.
        QVERIFY(!context->hasOwnProperty(negate, nameOf("help")));
        // The engine's own properties are hidden from for-in but stay
        // writable and deletable.
        QVERIFY(!context->propertyIsEnumerable(object, nameOf("add")));
        QVERIFY(!context->propertyIsEnumerable(add, nameOf("length")));
        QVERIFY(!context->propertyIsEnumerable(add, nameOf("help")));
        context->put(add, nameOf("length"), ESValue::number(9));
        QCOMPARE(propertyOf(context.get(), add, "length").numberValue(), 9.0);
        QVERIFY(context->deleteProperty(add, nameOf("help")));
    }

    void hostClassCalls_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<double>>("arguments");
        QTest::addColumn<double>("result");
        QTest::addColumn<int>("receivedCount");
        QTest::newRow("add") << "add" << QList<double>{2, 3} << 5.0 << 2;
        // The one argument is padded to the two declared, so the class receives 2 and the sum is 2
        // plus NaN. In the next row nothing is cut off: the class receives all 3 and simply does
        // not read the last.
        QTest::newRow("add, missing argument padded") << "add" << QList<double>{2} << qQNaN() << 2;
        QTest::newRow("add, extra argument kept") << "add" << QList<double>{1, 2, 4} << 3.0 << 3;
        QTest::newRow("negate") << "negate" << QList<double>{4} << -4.0 << 1;
    }

    void hostClassCalls()
    {
        QFETCH(QString, method);
        QFETCH(QList<double>, arguments);
        QFETCH(double, result);
        QFETCH(int, receivedCount);
        auto context = newContext();
        CalculatorClass calculator;
        ESObject *object = calculator.makePrototype(context.get());
        std::vector<ESValue> values;
        for (double a : arguments)
            values.push_back(ESValue::number(a));
        ESValue answer;
        // The stack top and the accumulator are noted because a call from C++ has to leave both as
        // it found them. The result arrives through `answer` alone.
        const int top = context->stackTop();
        const ESValue accumulator = context->accumulator();
        context->callFunction(objectProperty(context.get(), object, qPrintable(method)), object,
                              int(values.size()), values.data(), &answer);
        QVERIFY(answer.isNumber());
        // NaN compares unequal to itself, so that row is recognised by isnan instead.
        if (std::isnan(result))
            QVERIFY(std::isnan(answer.numberValue()));
        else
            QCOMPARE(answer.numberValue(), result);
        QCOMPARE(calculator.argumentCounts, std::vector<int>{receivedCount});
        QCOMPARE(context->stackTop(), top);
        QCOMPARE(context->accumulator().payloadBits(), accumulator.payloadBits());
    }

    void hostClassFailures()
    {
        auto context = newContext();
        CalculatorClass calculator;
        ESObject *object = calculator.makePrototype(context.get());
        ESValue answer;
        // This function has id 7 and declares no parameters. The call therefore needs no argument
        // array, and the class goes straight to its default branch without reading one.
        ESObject *stale = objectProperty(context.get(), object, "stale");
        QCOMPARE(thrownMessage(context.get(), [&] { context->callFunction(stale, object, 0, nullptr, &answer); }),
                 QStringLiteral("bad signature in builtin call"));
        // `new` on a function the class does not construct.
        ESObject *add = objectProperty(context.get(), object, "add");
        // Lending the call record as construct record gets add past the check for a constructor.
        // The class does not override construct, so no object results, and the message carries the
        // function's full name.
        add->construct = add->call;
        QCOMPARE(thrownMessage(context.get(), [&] { context->construct(add, 0, nullptr); }),
                 QStringLiteral("Calculator.prototype.add failed to generate an object"));
        // A value without a call record.
        QCOMPARE(thrownMessage(context.get(), [&] { context->callFunction(object, object, 0, nullptr, &answer); }),
                 QStringLiteral("can only call function objects"));
    }

    void constructorsLinkTheirPrototype()
    {
        auto context = newContext();
        ESClass widgetClass("Widget");
        ESObject *prototype = context->newPlainObject();
        ESMethodDescriptor descriptor;
        ESClass::defineMethod(&descriptor, "Widget", "Widget", 3, true, 0, "<p>help</p>");
        QVERIFY(descriptor.isConstructor);
        // Publishes the constructor under its name and links the two objects both ways: the
        // constructor's "prototype" leads to the given object, whose "constructor" leads back.
        ESObject *constructor = context->defineNativeConstructor(descriptor, prototype, &widgetClass);
        QCOMPARE(globalObjectNamed(context.get(), "Widget"), constructor);
        // Both uses share one record, so the declared parameter count is the same for a plain call
        // and for `new`.
        QCOMPARE(constructor->construct, constructor->call);
        QCOMPARE(constructor->prototype, context->functionPrototype());
        QCOMPARE(objectProperty(context.get(), constructor, "prototype"), prototype);
        QCOMPARE(objectProperty(context.get(), prototype, "constructor"), constructor);
        QCOMPARE(propertyOf(context.get(), constructor, "length").numberValue(), 3.0);
        // The name is passed along as the message, so a failure inside the loop says which
        // property it was.
        for (const char *name : {"length", "help", "prototype"})
            QVERIFY2(!context->propertyIsEnumerable(constructor, nameOf(name)), name);
        QVERIFY(!context->propertyIsEnumerable(prototype, nameOf("constructor")));
        QVERIFY(!context->propertyIsEnumerable(context->globalObject(), nameOf("Widget")));
        // A plain class constructs nothing.
        QCOMPARE(thrownMessage(context.get(), [&] { context->construct(constructor, 0, nullptr); }),
                 QStringLiteral("Widget failed to generate an object"));
    }

    void codesAndCallRecords()
    {
        auto context = newContext();
        auto code = std::make_unique<ESCode>();
        // The second argument is the source line of the emitted word; the lines run parallel to
        // the code, as the {1, 2} below confirms.
        code->emit(7, 1);
        code->emit(108, 2);
        code->numbers = {2.5};
        code->parameterCount = 2;
        code->localCount = 1;
        code->variables = {{nameOf("a"), ESProperty::Parameter, {}},
                           {nameOf("b"), ESProperty::Parameter, {}},
                           {nameOf("c"), ESProperty::DontEnum | ESProperty::DontDelete, {}}};
        // Registering moves the unique_ptr away, so the address is noted first. The context owns
        // the code from then on, and the pointer stays usable as long as the context keeps it.
        ESCode *registered = code.get();
        const int first = context->registerCode(std::move(code));
        QCOMPARE(context->registerCode(std::make_unique<ESCode>()), first + 1);
        QCOMPARE(context->code(first), registered);
        // first and first + 1 are taken, so first + 2 is the lowest index without a code. Asking
        // for it ends in a fatal message, not in a null pointer.
        QVERIFY(fatalMessage([&] { context->code(first + 2); }).contains(QLatin1String("no compiled function")));

        std::unique_ptr<ESCode> copy = ESContext::copyCode(registered);
        QVERIFY(copy.get() != registered);
        // The copy is a separate object with equal contents, covering words, lines, numbers and
        // variables alike.
        QCOMPARE(copy->code, registered->code);
        QCOMPARE(copy->lines, (std::vector<qint32>{1, 2}));
        QCOMPARE(copy->numbers, registered->numbers);
        QCOMPARE(copy->variables.size(), size_t(3));
        QCOMPARE(copy->variables[2].name, nameOf("c"));

        ESFunctionInfo info;
        // release() gives up the copy, so this function no longer deletes it. The record takes its
        // counts from the code, and its scope is the context's scope chain at this moment.
        context->initFunctionInfo(&info, copy.release());
        QCOMPARE(info.parameterCount, 2);
        QCOMPARE(info.localCount, 1);
        QCOMPARE(info.scope, context->scopeChain());
    }
};

// This main creates no application object, so nothing in these functions may depend on an event
// loop.
QTEST_APPLESS_MAIN(TestObjectModel)
#include "tst_objectmodel.moc"
