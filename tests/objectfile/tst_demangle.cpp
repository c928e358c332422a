// Demangling against c++filt, and the names that must pass unchanged.
#include "toolrun.h"

#include "objectfile/demangle.h"

#include <QTest>

class TestDemangle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matchesCxxfilt_data();
    void matchesCxxfilt();
    void unchanged_data();
    void unchanged();
    void nullName();
};

void TestDemangle::matchesCxxfilt_data()
{
    QTest::addColumn<QByteArray>("mangled");
    QTest::newRow("function of int") << QByteArray("_Z3addi");
    QTest::newRow("namespace") << QByteArray("_ZN2ns5twiceEi");
    QTest::newRow("const member") << QByteArray("_ZNK2ns3Box3getEv");
    QTest::newRow("template") << QByteArray("_ZNSt6vectorIiSaIiEE9push_backERKi");
    QTest::newRow("constructor") << QByteArray("_ZN3FooC2Ev");
    QTest::newRow("operator") << QByteArray("_ZplRK7ComplexS1_");
    QTest::newRow("variable") << QByteArray("_ZN2ns7counterE");
    QTest::newRow("lambda") << QByteArray("_ZZ4mainENKUlvE_clEv");
}

void TestDemangle::matchesCxxfilt()
{
    QFETCH(QByteArray, mangled);
    RUN_TOOL(r, "c++filt", {QString::fromLatin1(mangled)});
    QCOMPARE(demangle(mangled.constData(), DemangleParameters), QString::fromUtf8(r.out).trimmed());
}

void TestDemangle::unchanged_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("C name") << QByteArray("main");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("rejected by demangler") << QByteArray("_Zjunk!");
    QTest::newRow("only prefix") << QByteArray("_Z");
    QTest::newRow("not at start") << QByteArray("x_Z3addi");
    QTest::newRow("single underscore Z lower") << QByteArray("_z3addi");
}

void TestDemangle::unchanged()
{
    QFETCH(QByteArray, name);
    QCOMPARE(demangle(name.constData(), DemangleParameters), QString::fromUtf8(name));
}

void TestDemangle::nullName()
{
    QCOMPARE(demangle(nullptr, DemangleParameters), QString());
    // "__Z" names (a leading underscore added by some object formats) are
    // passed to the demangler, which rejects them: they come back unchanged.
    QCOMPARE(demangle("__Z3addi", DemangleParameters), QStringLiteral("__Z3addi"));
    // Without the parameter option a function keeps only its name.
    QCOMPARE(demangle("_Z3addi", 0), QStringLiteral("add"));
}

QTEST_GUILESS_MAIN(TestDemangle)
#include "tst_demangle.moc"
