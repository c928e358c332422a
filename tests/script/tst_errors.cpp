// Raising script errors with their position, and the error constructors.
#include "tests/script/scripttestutil.h"

#include "script/esnativeerror.h"

#include <QTest>

namespace {

ESObject *thrownObject(const std::function<void()> &action)
{
    bool thrown = false;
    const ESValue value = thrownValue(action, &thrown);
    return thrown && value.isObject() ? value.objectValue() : nullptr;
}

ESErrorKind kindNamed(const QString &name)
{
    const std::pair<const char *, ESErrorKind> kinds[] = {
        {"Error", ESErrorKind::Error},           {"EvalError", ESErrorKind::EvalError},
        {"RangeError", ESErrorKind::RangeError}, {"ReferenceError", ESErrorKind::ReferenceError},
        {"SyntaxError", ESErrorKind::SyntaxError}, {"TypeError", ESErrorKind::TypeError},
    };
    for (const auto &[text, kind] : kinds)
        if (name == QLatin1String(text))
            return kind;
    qFatal("unknown error kind");
    return ESErrorKind::Error;
}

} // namespace

class TestErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void position_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("hasFileName");
        QTest::addColumn<bool>("hasLine");
        QTest::addColumn<QString>("sourceLine");
        const QString five = QStringLiteral("one\ntwo\nthree();\nfour\nfive");
        QTest::newRow("line 3 of five") << "test.js" << five << 3 << true << true << "three();";
        QTest::newRow("empty file name") << "" << five << 3 << false << true << "three();";
        QTest::newRow("line 0") << "test.js" << five << 0 << true << false << "";
        QTest::newRow("empty lines count") << "t.js" << "a\n\n\nd = x;\n" << 4 << true << true << "d = x;";
        QTest::newRow("the empty line itself") << "t.js" << "a\n\nc" << 2 << true << true << "";
        QTest::newRow("last line without line feed") << "t.js" << "a\nb" << 2 << true << true << "b";
        QTest::newRow("text ends with a line feed") << "t.js" << "a\nb\n" << 3 << true << true << "";
        QTest::newRow("source shorter than the line") << "t.js" << "a\nb" << 3 << true << false << "";
        QTest::newRow("no source") << "t.js" << "" << 2 << true << false << "";
    }

    void position()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, source);
        QFETCH(int, line);
        QFETCH(bool, hasFileName);
        QFETCH(bool, hasLine);
        QFETCH(QString, sourceLine);
        auto context = newContext();
        context->setSource(fileName, source);
        context->setCurrentLine(line);
        ESObject *error = thrownObject(
            [&] { context->throwError(ESErrorKind::TypeError, QStringLiteral("not a function object")); });
        QVERIFY(error);
        QCOMPARE(error->prototype, context->errorClass(ESErrorKind::TypeError)->prototype());
        ESContext *c = context.get();
        QCOMPARE(propertyOf(c, error, "message").type(), ESValue::String);
        QCOMPARE(c->toString(propertyOf(c, error, "message")), QStringLiteral("not a function object"));
        QCOMPARE(c->toString(propertyOf(c, error, "name")), QStringLiteral("TypeError"));
        QCOMPARE(c->hasOwnProperty(error, nameOf("fileName")), hasFileName);
        if (hasFileName)
            QCOMPARE(c->toString(propertyOf(c, error, "fileName")), fileName);
        QCOMPARE(c->hasOwnProperty(error, nameOf("lineNumber")), hasLine);
        QCOMPARE(c->hasOwnProperty(error, nameOf("sourceLine")), hasLine);
        if (hasLine) {
            QCOMPARE(propertyOf(c, error, "lineNumber").type(), ESValue::Number);
            QCOMPARE(propertyOf(c, error, "lineNumber").numberValue(), double(line));
            QCOMPARE(propertyOf(c, error, "sourceLine").type(), ESValue::String);
            QCOMPARE(c->toString(propertyOf(c, error, "sourceLine")), sourceLine);
        }
        // The error is of the Error class and has Error.prototype on its chain.
        QVERIFY(c->isErrorObject(error));
        QVERIFY(c->hasPrototype(c->errorClass()->prototype(), ESValue::object(error)));
    }

    void constructors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withNew");
        QTest::addColumn<int>("argument");  // 0 none, 1 text 'x', 2 number 42, 3 undefined
        for (const char *kind : {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError"}) {
            for (bool withNew : {true, false}) {
                const char *how = withNew ? "new" : "call";
                QTest::addRow("%s %s, no argument", how, kind) << kind << withNew << 0;
                QTest::addRow("%s %s('x')", how, kind) << kind << withNew << 1;
                QTest::addRow("%s %s(42)", how, kind) << kind << withNew << 2;
                QTest::addRow("%s %s(undefined)", how, kind) << kind << withNew << 3;
            }
        }
    }

    void constructors()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withNew);
        QFETCH(int, argument);
        auto context = newContext();
        ESContext *c = context.get();
        ESObject *constructor = globalObjectNamed(c, qPrintable(kind));
        const ESValue arguments[] = {ESValue::undefined(), ESValue::fromText("x"), ESValue::number(42),
                                     ESValue::undefined()};
        ESValue given = arguments[argument];
        const int count = argument == 0 ? 0 : 1;
        ESObject *error = nullptr;
        if (withNew) {
            error = c->construct(constructor, count, &given);
        } else {
            ESValue result;
            c->callFunction(constructor, nullptr, count, &given, &result);
            QVERIFY(result.isObject());
            error = result.objectValue();
        }
        ESObject *kindPrototype = c->errorClass(kindNamed(kind))->prototype();
        QCOMPARE(error->prototype, kindPrototype);
        QCOMPARE(error->objectClass, c->errorClass());
        QCOMPARE(QLatin1String(error->objectClass->className()), QLatin1String("Error"));
        QCOMPARE(c->toString(propertyOf(c, error, "name")), kind);
        QVERIFY(!c->hasOwnProperty(error, nameOf("name")));
        QVERIFY(c->hasPrototype(c->errorClass()->prototype(), ESValue::object(error)));
        switch (argument) {
        case 1:
            QCOMPARE(propertyOf(c, error, "message").type(), ESValue::InternedString);
            QCOMPARE(c->toString(propertyOf(c, error, "message")), QStringLiteral("x"));
            break;
        case 2:
            // Stored without conversion.
            QCOMPARE(propertyOf(c, error, "message").type(), ESValue::Number);
            QCOMPARE(propertyOf(c, error, "message").numberValue(), 42.0);
            break;
        default:
            QVERIFY(!c->hasOwnProperty(error, nameOf("message")));
            QCOMPARE(c->toString(propertyOf(c, error, "message")), QString());
        }
    }

    void prototypeChains()
    {
        auto context = newContext();
        ESContext *c = context.get();
        ESObject *errorPrototype = c->errorClass()->prototype();
        QCOMPARE(errorPrototype->prototype, c->objectPrototype());
        QCOMPARE(c->toString(propertyOf(c, errorPrototype, "message")), QString());
        for (ESErrorKind kind : {ESErrorKind::EvalError, ESErrorKind::RangeError, ESErrorKind::ReferenceError,
                                 ESErrorKind::SyntaxError, ESErrorKind::TypeError}) {
            ESObject *prototype = c->errorClass(kind)->prototype();
            QCOMPARE(prototype->prototype, errorPrototype);
            QCOMPARE(prototype->objectClass, c->errorClass(kind));
            QVERIFY(!c->hasOwnProperty(prototype, nameOf("message")));
        }
        ESObject *plain = c->construct(c->errorClass()->constructor(), 0, nullptr);
        ESObject *evalError = c->construct(c->errorClass(ESErrorKind::EvalError)->constructor(), 0, nullptr);
        QVERIFY(c->hasPrototype(errorPrototype, ESValue::object(evalError)));
        QVERIFY(!c->hasPrototype(c->errorClass(ESErrorKind::EvalError)->prototype(), ESValue::object(plain)));
        // The prototypes' own names and messages are the engine's: hidden from for-in.
        QVERIFY(!c->propertyIsEnumerable(errorPrototype, nameOf("name")));
        QVERIFY(!c->propertyIsEnumerable(errorPrototype, nameOf("message")));
    }

    void badSignatures()
    {
        auto context = newContext();
        ESContext *c = context.get();
        ESMethodDescriptor descriptor;
        ESClass::defineMethod(&descriptor, "stray", "Error.prototype.stray", 0, false, 1);
        ESObject *stray = c->defineNativeFunction(c->newPlainObject(), descriptor, c->functionPrototype(),
                                                  c->errorClass(ESErrorKind::TypeError));
        ESValue result;
        ESObject *error = thrownObject([&] { c->callFunction(stray, nullptr, 0, nullptr, &result); });
        QVERIFY(error);
        QCOMPARE(error->prototype, c->errorClass()->prototype());
        QCOMPARE(c->toString(propertyOf(c, error, "message")), QStringLiteral("bad signature in builtin call"));
        stray->construct = stray->call;
        QCOMPARE(thrownMessage(c, [&] { c->construct(stray, 0, nullptr); }),
                 QStringLiteral("bad signature in builtin construct"));
    }

    void errorObjectsStayWithTheContext()
    {
        auto context = newContext();
        context->setSource(QStringLiteral("f.js"), QStringLiteral("x"));
        context->setCurrentLine(1);
        ESObject *first = thrownObject([&] { context->throwError(ESErrorKind::RangeError, QStringLiteral("one")); });
        ESObject *second = thrownObject([&] { context->throwError(ESErrorKind::RangeError, QStringLiteral("two")); });
        QVERIFY(first && second && first != second);
        QCOMPARE(context->toString(propertyOf(context.get(), first, "message")), QStringLiteral("one"));
        QCOMPARE(context->toString(propertyOf(context.get(), second, "sourceLine")), QStringLiteral("x"));
    }
};

QTEST_APPLESS_MAIN(TestErrors)
#include "tst_errors.moc"
