// The shape of a freshly created context and its registers.
#include "tests/script/scripttestutil.h"

#include "script/esnativeerror.h"

#include <QTest>

namespace {

// The IDE derives its contexts; create() initialises the derived object.
class CountingContext : public ESContext
{
public:
    // Counts the question and answers false. The test asks once itself and then reads 1, which
    // also shows that create() had not asked before.
    bool shouldContinue() override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

} // namespace

// Each slot builds its own contexts, so the tests share no state and can run alone or in any
// order. A slot with a _data partner runs once for each row of that partner.
class TestContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void globalObjectAndThis()
    {
        auto context = newContext();
        ESObject *global = context->globalObject();
        // QVERIFY leaves the slot when it fails, so the null check has to come before the lines
        // that dereference global.
        QVERIFY(global);
        QCOMPARE(context->thisObject(), global);
        QCOMPARE(global->prototype, context->objectPrototype());
        QCOMPARE(global->objectClass, context->globalClass());
        QCOMPARE(QLatin1String(global->objectClass->className()), QLatin1String("global"));
        // The global object holds its text form in its own value, as interned text. Giving the
        // object another kind of value would change what its conversion to text yields.
        QCOMPARE(global->value.type(), ESValue::InternedString);
        QCOMPARE(global->value.text(), QStringLiteral("[object global]"));
        QCOMPARE(context->scopeChain(), nullptr);
        QVERIFY(context->accumulator().isUndefined());
        // A new context has pushed nothing, so the top is 0, while the full capacity of 1048576 (2
        // to the power of 20) is already reported.
        QCOMPARE(context->stackTop(), 0);
        QCOMPARE(context->stackCapacity(), 1048576);
        QCOMPARE(context->currentLine(), 0);
    }

    // The number is an index into the array in prototypes(), so both must keep the same order: row
    // Date carries 6, and prototypes[6] is the date prototype. Index 0, the object prototype, has
    // no row because its own prototype is null and it is checked apart.
    void prototypes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("className");
        QTest::newRow("Function") << 1 << "Function";
        QTest::newRow("String") << 2 << "String";
        QTest::newRow("Number") << 3 << "Number";
        QTest::newRow("Boolean") << 4 << "Boolean";
        QTest::newRow("Array") << 5 << "Array";
        QTest::newRow("Date") << 6 << "Date";
    }

    void prototypes()
    {
        QFETCH(int, which);
        QFETCH(QString, className);
        auto context = newContext();
        // The object prototype ends the chain. Code that walks prototypes stops at this null.
        QCOMPARE(context->objectPrototype()->prototype, nullptr);
        QCOMPARE(QLatin1String(context->objectPrototype()->objectClass->className()), QLatin1String("Object"));
        ESObject *prototypes[] = {context->objectPrototype(), context->functionPrototype(),
                                  context->stringPrototype(), context->numberPrototype(),
                                  context->booleanPrototype(), context->arrayPrototype(),
                                  context->datePrototype()};
        ESObject *prototype = prototypes[which];
        QCOMPARE(prototype->prototype, context->objectPrototype());
        QCOMPARE(QString::fromLatin1(prototype->objectClass->className()), className);
        // Seven distinct objects.
        for (int i = 0; i < 7; ++i)
            QVERIFY(i == which || prototypes[i] != prototype);
    }

    void functionPrototypeIsCallable()
    {
        auto context = newContext();
        ESObject *prototype = context->functionPrototype();
        // isCallable() is checked first because the next two lines read through the call pointer.
        QVERIFY(prototype->isCallable());
        QCOMPARE(prototype->call->parameterCount, 0);
        // Being callable does not depend on compiled code: the call entry exists while its code is
        // null. The construct entry is null as well, so the object can be called but offers
        // nothing to construct with.
        QCOMPARE(prototype->call->code, nullptr);
        QCOMPARE(prototype->construct, nullptr);
        QCOMPARE(prototype->value.text(), QStringLiteral("Function.prototype"));
        QCOMPARE(propertyOf(context.get(), prototype, "length").numberValue(), 0.0);
        QVERIFY(!context->propertyIsEnumerable(prototype, nameOf("length")));
    }

    void classTests()
    {
        auto context = newContext();
        const ESValue array = context->newStringArray({QStringLiteral("a")});
        ESObject *date = context->newObject(context->datePrototype(), context->dateClass());
        ESObject *wrapped = context->wrapPrimitive(ESValue::number(1));
        // Zero arguments with a null argument array is a valid way to construct; the error
        // constructor must not read the array when the count is 0.
        ESObject *error = context->construct(context->errorClass(ESErrorKind::RangeError)->constructor(), 0, nullptr);
        QVERIFY(context->isArray(array.objectValue()));
        QVERIFY(context->isDateObject(date));
        QVERIFY(context->isNumberObject(wrapped));
        QVERIFY(context->isErrorObject(error));
        QVERIFY(!context->isArray(date));
        QVERIFY(!context->isStringObject(wrapped));
        QVERIFY(!context->isBooleanObject(wrapped));
        // A class test, not a prototype test.
        ESObject *lookalike = context->newObject(context->arrayPrototype(), context->objectClass());
        // The object inherits from the array prototype but carries the plain object class, so an
        // answer taken from the prototype chain would wrongly be true.
        QVERIFY(!context->isArray(lookalike));
    }

    void derivedContextAndGivenGlobal()
    {
        CountingContext derived;
        // create() returns the very context it was given and allocates no other, so the virtual
        // functions of the derived class stay in effect.
        QCOMPARE(ESContext::create(nullptr, &derived), static_cast<ESContext *>(&derived));
        QVERIFY(derived.globalObject());
        QVERIFY(!derived.shouldContinue());
        QCOMPARE(derived.asked, 1);

        ESContext plain;
        // The context has no prototypes or classes before create() runs, so the object is made
        // with null for both. create() must then fill them in, which the comparisons below check.
        ESObject *global = plain.newObject(nullptr, nullptr, ESValue::fromText("my global"));
        ESContext::create(global, &plain);
        QCOMPARE(plain.globalObject(), global);
        QCOMPARE(plain.thisObject(), global);
        QCOMPARE(global->prototype, plain.objectPrototype());
        // The text given by the caller survives. Only a global object that create() makes itself
        // gets "[object global]".
        QCOMPARE(global->value.text(), QStringLiteral("my global"));
        QCOMPARE(global->objectClass, plain.globalClass());
        // The native constructors are installed on a supplied global object too, not just on one
        // made by create().
        QVERIFY(globalObjectNamed(&plain, "Error"));
    }

    void errorConstructorsAreInstalled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Error") << "Error";
        QTest::newRow("EvalError") << "EvalError";
        QTest::newRow("RangeError") << "RangeError";
        QTest::newRow("ReferenceError") << "ReferenceError";
        QTest::newRow("SyntaxError") << "SyntaxError";
        QTest::newRow("TypeError") << "TypeError";
    }

    void errorConstructorsAreInstalled()
    {
        QFETCH(QString, name);
        auto context = newContext();
        ESObject *constructor = globalObjectNamed(context.get(), qPrintable(name));
        QVERIFY(constructor);
        QVERIFY(!context->propertyIsEnumerable(context->globalObject(), esIntern(name)));
        // The value text is "Error" in all six rows, so it cannot tell TypeError from RangeError.
        // The distinguishing name is on the prototype and is compared below.
        QCOMPARE(constructor->value.text(), QStringLiteral("Error"));
        QCOMPARE(propertyOf(context.get(), constructor, "length").numberValue(), 1.0);
        QCOMPARE(constructor->methodId, 0);
        // Both pointers lead to the same entry, so a plain call and a construction run the same
        // native method.
        QCOMPARE(constructor->construct, constructor->call);
        ESObject *prototype = objectProperty(context.get(), constructor, "prototype");
        QVERIFY(prototype);
        QCOMPARE(context->toString(propertyOf(context.get(), prototype, "name")), name);
        // Constructor and prototype refer to each other; following "prototype" and then
        // "constructor" must lead back to the start.
        QCOMPARE(objectProperty(context.get(), prototype, "constructor"), constructor);
    }

    // Each native class installs itself once, in a fixed order, which the
    // global object's entries (never reordered) record.
    void nativeClassesInstallInOrder()
    {
        auto context = newContext();
        // Adding, removing or moving an installed name means changing this list in the same place.
        // The error names follow installation order, with EvalError last, and not the row order
        // used in errorConstructorsAreInstalled_data().
        const QStringList expected = {
            "Object", "Boolean", "Array", "NaN", "Infinity", "undefined", "eval", "parseInt", "parseFloat",
            "isNaN", "isFinite", "load", "Error", "RangeError", "ReferenceError", "SyntaxError", "TypeError",
            "EvalError", "Number", "Math", "String", "Function", "Date"};
        QStringList names;
        for (const ESProperty &entry : context->globalObject()->properties) {
            // The property table can hold entries without a name. They are skipped, since reading
            // the text of a null name would crash the test.
            if (entry.name) {
                names.append(entry.name->text);
                QVERIFY2(entry.attributes & ESProperty::DontEnum, qPrintable(entry.name->text));
            }
        }
        QCOMPARE(names, expected);
    }

    // The last column is the text of the value held by the constructor's prototype: a Boolean
    // prototype holds false, a Number prototype 0 and a Date prototype NaN.
    void nativeClassesOfTheConstructors_data()
    {
        QTest::addColumn<QString>("constructor");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("prototypeValue");
        QTest::newRow("Boolean") << "Boolean" << "Boolean" << "false";
        QTest::newRow("Number") << "Number" << "Number" << "0";
        QTest::newRow("String") << "String" << "String" << "";
        QTest::newRow("Date") << "Date" << "Date" << "NaN";
    }

    void nativeClassesOfTheConstructors()
    {
        QFETCH(QString, constructor);
        QFETCH(QString, className);
        QFETCH(QString, prototypeValue);
        auto context = newContext();
        ESObject *function = globalObjectNamed(context.get(), qPrintable(constructor));
        QVERIFY(function);
        QCOMPARE(QString::fromUtf8(function->objectClass->className()), className);
        QCOMPARE(function->construct, function->call);
        QCOMPARE(propertyOf(context.get(), function, "length").numberValue(), 1.0);
        ESObject *prototype = objectProperty(context.get(), function, "prototype");
        QVERIFY(prototype);
        // The constructor function and its prototype share one class object, so the function
        // reports "Boolean" or "Date" as its class name and not "Function".
        QCOMPARE(prototype->objectClass, function->objectClass);
        QCOMPARE(prototype->prototype, context->objectPrototype());
        QCOMPARE(context->toString(prototype->value), prototypeValue);
        QCOMPARE(objectProperty(context.get(), prototype, "constructor"), function);
    }

    void evaluationRecordsTheSource()
    {
        auto context = newContext();
        const ESCompletion completion = context->evaluate(QStringLiteral("a.js"), QStringLiteral("1"));
        QCOMPARE(completion.type, ESCompletion::Normal);
        QCOMPARE(completion.value.numberValue(), 1.0);
        QVERIFY(completion.target.isEmpty());
        // The name and the source stay readable on the context after evaluate() has returned.
        QCOMPARE(context->fileName(), QStringLiteral("a.js"));
        QCOMPARE(context->source(), QStringLiteral("1"));
        // No code is a broken call, not a crash.
        QVERIFY(fatalMessage([&] { context->runCode(nullptr); }).contains(QLatin1String("code")));
    }

    void stackTooSmall()
    {
        QCOMPARE(fatalMessage([] { ESContext::throwStackTooSmall(); }), QStringLiteral("virtual machine stack too small"));
        // A context that was never created has no stack to call on.
        ESContext empty;
        // The call is refused before result is written, so the variable only has to exist.
        ESValue result;
        QCOMPARE(fatalMessage([&] { empty.callFunction(nullptr, nullptr, 0, nullptr, &result); }),
                 QStringLiteral("virtual machine stack too small"));
        // More arguments than the stack holds is a broken call, not a crash.
        auto context = newContext();
        // Nothing was pushed on this new context, so its top is 0 and the three announced
        // arguments cannot be there. Just the start of the message is compared, which leaves the
        // rest of its wording free.
        QVERIFY(fatalMessage([&] { context->call(context->functionPrototype(), nullptr, 3); })
                    .startsWith(QLatin1String("call with 3 arguments")));
    }
};

// Runs the slots without creating an application object. The moc output has to be included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestContext)
#include "tst_context.moc"
