// The objects the IDE's own scripts find in their context.

#include "script/escontext.h"
#include "target/builtinscript.h"

#include <QTest>

#include <memory>

class TestBuiltinScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objects_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Script") << "typeof Script" << "object";
        QTest::newRow("WScript") << "typeof WScript" << "object";
        QTest::newRow("one object under two names") << "Script == WScript && WScript.Echo == Script.Echo" << "true";
        QTest::newRow("Arguments empty") << "Script.Arguments.length" << "0";
        QTest::newRow("Echo length and help")
            << "Script.Echo.length + ' ' + Script.Echo.help"
            << "0 <b>WScript.Echo(s)</b> echos string <i>s</i> to the output terminal.";
        QTest::newRow("Echo gives undefined") << "typeof WScript.Echo('x')" << "undefined";
        QTest::newRow("on the Object prototype")
            << "Object.prototype.isPrototypeOf(Script) && Object.prototype.isPrototypeOf(WScript)" << "true";
        QTest::newRow("global names") << "this.Script == Script" << "true";
        QTest::newRow("properties can be added") << "Script.x = 5; Script.x" << "5";
    }
    void objects()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        BuiltinScript script;
        std::unique_ptr<ESContext> context(ESContext::create());
        script.addToContext(context.get());
        const ESCompletion completion = context->evaluate(QString(), source);
        QCOMPARE(int(completion.type), int(ESCompletion::Normal));
        QCOMPARE(context->toString(completion.value), expected);
    }

    void absentWithoutIt()
    {
        std::unique_ptr<ESContext> context(ESContext::create());
        const ESCompletion completion = context->evaluate(QString(), QStringLiteral("typeof Script"));
        QCOMPARE(context->toString(completion.value), QStringLiteral("undefined"));
    }
};

QTEST_GUILESS_MAIN(TestBuiltinScript)
#include "tst_builtinscript.moc"
