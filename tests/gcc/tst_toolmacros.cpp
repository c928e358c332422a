// The GCC build-macro definitions and the computed tool paths.

#include "projectsystems/gcc/gcctoolmacros.h"
#include "settings/macros/macropropertyclass.h"

#include <QTest>
#include <QPair>

// Covers two functions: createGccBuildMacroDefinitions(), which describes the macros, and
// addGccToolPaths(), which fills a MacroMap with their values. The definitions are compared by
// position. The path tests begin with empty tables, while definedMacrosWin() fills them beforehand
// to show what is left alone.
class tst_ToolMacros : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void definitions();
    void toolPaths_data();
    void toolPaths();
    void definedMacrosWin();
};

void tst_ToolMacros::definitions()
{
    // The order is part of the expectation, because entry i is compared with definition i.
    const QList<QPair<QString, QString>> expected = {
        {"GCCPrefix", "The macro-expanded value of the <b>GCC Prefix</b> project property."},
        {"GCCTarget", "The macro-expanded value of the <b>GCC Target</b> project property."},
        {"GCCVersion", "The macro-expanded value of the <b>GCC Version</b> project property."},
        {"AR", "The path to the binutils ar command."},
        {"GCC", "The path to the gcc command."},
        {"GPLUSPLUS", "The path to the g++ command."},
        {"OBJCOPY", "The path to the binutils objcopy command."},
        {"OBJDUMP", "The path to the binutils objdump command."},
        {"RANLIB", "The path to the binutils ranlib command."},
        {"STRIP", "The path to the binutils strip command."},
    };
    const auto definitions = createGccBuildMacroDefinitions();
    // Checked before the loop so that at() stays in range. The cast gives both sides one type,
    // which QCOMPARE requires.
    QCOMPARE(qsizetype(definitions.size()), expected.size());
    // A sample build macro supplies the expected group, so the group's text is not repeated in the
    // test.
    const MacroPropertyClass buildMacro(QStringLiteral("X"), false, QString());
    for (qsizetype index = 0; index < expected.size(); ++index) {
        const MacroPropertyClass &definition = *definitions.at(std::size_t(index));
        QCOMPARE(definition.macroName(), expected.at(index).first);
        // The macro name is the bare word and the property name the reference to it: "AR" and
        // "$(AR)".
        QCOMPARE(definition.name(), "$(" + expected.at(index).first + ")");
        QCOMPARE(definition.description(), expected.at(index).second);
        QCOMPARE(definition.group(), buildMacro.group()); // a build macro, not a system macro
    }
}

void tst_ToolMacros::toolPaths_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("clang");
    QTest::addColumn<QStringList>("expected"); // GCC, GPLUSPLUS, AR, OBJCOPY, OBJDUMP, RANLIB, STRIP

    QTest::newRow("gcc") << "/opt/tc/bin" << "arm-none-eabi-" << false
                         << QStringList{"/opt/tc/bin/arm-none-eabi-gcc", "/opt/tc/bin/arm-none-eabi-g++",
                                        "/opt/tc/bin/arm-none-eabi-ar", "/opt/tc/bin/arm-none-eabi-objcopy",
                                        "/opt/tc/bin/arm-none-eabi-objdump", "/opt/tc/bin/arm-none-eabi-ranlib",
                                        "/opt/tc/bin/arm-none-eabi-strip"};
    // Clang changes only the first two names; the prefix still applies to them, and the five
    // binutils paths equal those of the row above.
    QTest::newRow("clang") << "/opt/tc/bin" << "arm-none-eabi-" << true
                           << QStringList{"/opt/tc/bin/arm-none-eabi-clang", "/opt/tc/bin/arm-none-eabi-clang++",
                                          "/opt/tc/bin/arm-none-eabi-ar", "/opt/tc/bin/arm-none-eabi-objcopy",
                                          "/opt/tc/bin/arm-none-eabi-objdump", "/opt/tc/bin/arm-none-eabi-ranlib",
                                          "/opt/tc/bin/arm-none-eabi-strip"};
    // The slash is added even after an empty directory, which gives "/gcc" and not "gcc".
    QTest::newRow("empty directory")
        << "" << "" << false << QStringList{"/gcc", "/g++", "/ar", "/objcopy", "/objdump", "/ranlib", "/strip"};
    // The directory is taken as text: the macro reference in it is not expanded, although the
    // result is a path.
    QTest::newRow("no suffix added") << "$(GCCDIR)" << "" << false
                                     << QStringList{"$(GCCDIR)/gcc", "$(GCCDIR)/g++", "$(GCCDIR)/ar",
                                                    "$(GCCDIR)/objcopy", "$(GCCDIR)/objdump", "$(GCCDIR)/ranlib",
                                                    "$(GCCDIR)/strip"};
}

void tst_ToolMacros::toolPaths()
{
    QFETCH(QString, directory);
    QFETCH(QString, prefix);
    QFETCH(bool, clang);
    QFETCH(QStringList, expected);

    MacroTable table;
    MacroMap macros;
    addGccToolPaths(macros, table, directory, prefix, clang);
    // Must keep the order of the expected column, as the two lists are matched by index.
    const QStringList names = {"GCC", "GPLUSPLUS", "AR", "OBJCOPY", "OBJDUMP", "RANLIB", "STRIP"};
    // With exactly seven entries required, an extra macro would fail even though the loop does not
    // look for it.
    QCOMPARE(macros.size(), names.size());
    for (qsizetype index = 0; index < names.size(); ++index)
        QCOMPARE(macros.value(names.at(index)), expected.at(index));
}

// A name that is already defined is not overwritten, wherever the definition is: in the global
// macros, in the system macros or in the map being filled.
void tst_ToolMacros::definedMacrosWin()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("OBJCOPY"), QStringLiteral("/usr/bin/objcopy"));
    table.setSystemMacro(QStringLiteral("STRIP"), QStringLiteral("/usr/bin/strip"));
    MacroMap macros{{QStringLiteral("GCC"), QStringLiteral("mine")}};
    addGccToolPaths(macros, table, QStringLiteral("/t"), QStringLiteral("p-"), false);
    QCOMPARE(macros.value(QStringLiteral("GCC")), QStringLiteral("mine"));
    QCOMPARE(macros.value(QStringLiteral("GPLUSPLUS")), QStringLiteral("/t/p-g++"));
    // Tests for absence with contains(), since value() would return an empty string both for a
    // missing entry and for an empty one.
    QVERIFY(!macros.contains(QStringLiteral("OBJCOPY")));
    QVERIFY(!macros.contains(QStringLiteral("STRIP")));
    QCOMPARE(macros.value(QStringLiteral("OBJDUMP")), QStringLiteral("/t/p-objdump"));
    // Seven names less the two found in the table leave GCC, GPLUSPLUS, AR, OBJDUMP and RANLIB.
    QCOMPARE(macros.size(), 5); // GCC kept, OBJCOPY and STRIP left out

}

// No application object is created; these tests work on strings and tables alone.
QTEST_APPLESS_MAIN(tst_ToolMacros)

#include "tst_toolmacros.moc"
