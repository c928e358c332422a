/*
 * Checks macro expansion and the helpers around it, mostly through a data table: expansion_data()
 * supplies a text, a local map, two flags and the accepted results, and expansion() runs each row
 * on a fresh table with the same three global macros. The other slots build their own tables to
 * test bounds, lookups, definitions and list parsing. Two slots touch logging state shared by the
 * whole process and put it back before their checks run. The expected host values are those of a
 * 64-bit Intel Linux machine, so the rows hold only there.
 */
#include "settings/macros/macropropertyclass.h"
#include "settings/macros/macrotable.h"
#include "support/diagnosticlog.h"
#include "support/path.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QIODevice>
#include <QTestData>

namespace {

// Rows expect one of several texts; "@pattern" stands for the current local
// date/time in that pattern.
QString dateTimeNow(const QString &pattern)
{
    return QDateTime::currentDateTime().toString(pattern);
}

QString readText(const QString &path)
{
    QFile file(path);
    // A log that cannot be opened reads as a null text, so the caller's startsWith() check fails
    // and prints an empty log.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestMacroTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expansion_data();
    void expansion();
    void recursionBoundIsReported();
    void doublingValuesStop();
    void longTextsExpandFully();
    void convenienceForms();
    void globalMacro();
    void setGlobalMacro();
    void systemMacroDefinitions();
    void pathSystemMacro();
    void dateTimeNames();
    void definitionLists();
};

// Rows that use G, GS or a global HostArch rely on the macros that expansion() sets; changing
// those values there changes the results expected here.
void TestMacroTable::expansion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MacroMap>("local");
    QTest::addColumn<bool>("useGlobal");
    QTest::addColumn<bool>("useSystem");
    // A list, because for endless references the place where expansion stops decides which
    // reference is left over. One matching entry is enough. Only the first entry is examined for
    // the "@" form.
    QTest::addColumn<QStringList>("expected");

    const MacroMap none;
    const MacroMap a1{{"A", "1"}};
    // The return type is spelled out because a plain lambda would deduce a value, and QTestData
    // cannot be copied; the << chain must fill the row that Qt Test owns.
    const auto row = [](const char *tag) -> QTestData & { return QTest::newRow(tag); };

    // Plain text and introducers.
    row("no introducer") << "abc" << none << true << true << QStringList{"abc"};
    row("lone dollar") << "$" << none << true << true << QStringList{"$"};
    row("dollar in text") << "a$b" << none << true << true << QStringList{"a$b"};
    row("doubled dollar") << "$$" << none << true << true << QStringList{"$"};
    // The pair is consumed first and gives one dollar, so "(HostOS)" that follows is plain text
    // and no reference is seen.
    row("doubled dollar before reference") << "$$(HostOS)" << none << true << true << QStringList{"$(HostOS)"};
    // Read from the left: the first two dollars give "$", the third introduces the reference,
    // hence "$" followed by "linux".
    row("tripled dollar") << "$$$(HostOS)" << none << true << true << QStringList{"$linux"};
    // Lookup order and flags.
    row("system on") << "$(HostOS)" << none << false << true << QStringList{"linux"};
    // A name found only in a map that is switched off counts as unknown, and an unknown reference
    // without a default stays exactly as written.
    row("system off") << "$(HostOS)" << none << false << false << QStringList{"$(HostOS)"};
    row("global on") << "$(G)" << none << true << false << QStringList{"global"};
    row("global off") << "$(G)" << none << false << true << QStringList{"$(G)"};
    row("global over system") << "$(HostArch)" << none << true << true << QStringList{"arch from settings"};
    row("local over global") << "$(G)" << MacroMap{{"G", "local"}} << true << true << QStringList{"local"};
    // The value "on $(HostOS)" is itself expanded, under the same flags, so the system lookup
    // works inside a global value.
    row("global value expanded with system") << "$(GS)" << none << true << true << QStringList{"on linux"};
    // HostEXE is known but empty here, so its reference vanishes instead of staying as an unknown
    // one would. The closing dot makes that empty value visible in the result.
    row("host facts") << "$(HostDLLExt) $(HostDLL) $(HostArchClass) $(HostEXE)." << none << false << true
                      << QStringList{".so .so_linux_x64 intel ."};
    row("product facts") << "$(Micro)/$(TargetID)" << none << false << true << QStringList{"ARM/8"};
    // Unknown names and defaults.
    row("unknown stays") << "$(Undefined)" << none << true << true << QStringList{"$(Undefined)"};
    // The colon alone makes a default: with it an unknown name becomes empty text, without it the
    // reference stays.
    row("empty default") << "$(Undefined:)" << none << true << true << QStringList{""};
    row("default") << "$(Undefined:x)" << none << true << true << QStringList{"x"};
    row("single colon default expanded") << "$(Undefined:$(A))" << a1 << true << true << QStringList{"1"};
    // With two colons the default is inserted as written, so $(A) survives although A is defined
    // in the local map.
    row("double colon default literal") << "$(Undefined::$(A))" << a1 << true << true << QStringList{"$(A)"};
    // Parentheses inside a default are counted, so the reference ends at the second ")" and "y" is
    // ordinary text after it.
    row("default nests parentheses") << "$(Undefined:f(x))y" << none << true << true << QStringList{"f(x)y"};
    row("default ignored when found") << "$(HostOS:x)" << none << true << true << QStringList{"linux"};
    // Without a closing parenthesis the default takes everything up to the end, here "b(c", which
    // after the leading "a" gives "ab(c".
    row("default runs to the end") << "a$(Undefined:b(c" << none << true << true << QStringList{"ab(c"};
    // An empty name is not treated as unknown: the whole reference disappears, and in the next row
    // its default disappears with it.
    row("empty name") << "x$()y" << none << true << true << QStringList{"xy"};
    row("empty name with default") << "$(:x)" << none << true << true << QStringList{""};
    row("name not trimmed") << "$( HostOS )" << none << true << true << QStringList{"$( HostOS )"};
    row("names are case-sensitive") << "$(hostos)" << none << true << true << QStringList{"$(hostos)"};
    // With neither a closing parenthesis nor a default, only the "$(" is dropped and the rest is
    // kept as text: "abc" + "def".
    row("unclosed reference") << "abc$(def" << none << true << true << QStringList{"abcdef"};
    // Repeated expansion.
    row("nested") << "[$(A)]" << MacroMap{{"A", "$(B)"}, {"B", "$(C)"}, {"C", "c"}} << true << true
                  << QStringList{"[c]"};
    row("reference in the middle of a value") << "$(A)" << MacroMap{{"A", "x$(HostOS)y"}} << false << true
                                              << QStringList{"xlinuxy"};
    // Expanding this value again would give the same text for ever, so it is left as it stands.
    row("value equal to the whole text") << "$(A)" << MacroMap{{"A", "$(A)"}} << true << true
                                         << QStringList{"$(A)"};
    // The first step turns $(A) into "x$(A)". Expanding that text meets a value equal to the text
    // itself, which goes in as it is: "x" + "x$(A)" = "xx$(A)".
    row("self reference inside a longer text") << "$(A)" << MacroMap{{"A", "x$(A)"}} << true << true
                                               << QStringList{"xx$(A)"};
    // The recursion bound: mutual references stop instead of exhausting the stack.
    row("mutual references stop") << "$(A)" << MacroMap{{"A", "$(B)"}, {"B", "$(A)"}} << true << true
                                  << QStringList{"$(A)", "$(B)"};
    // Here the loop runs through a default instead of a value, so the bound has to count the
    // expansion of defaults as well.
    row("recursive default stops") << "$(A)" << MacroMap{{"A", "$(U:$(A))"}} << true << true
                                   << QStringList{"$(A)", "$(U:$(A))"};
    // Date and time names are computed whichever map holds them.
    row("date name in the local map") << "$(Date)" << MacroMap{{"Date", "x"}} << false << false
                                      << QStringList{"@d MMMM yyyy"};
    row("date year") << "$(DateYear)" << none << false << true << QStringList{"@yyyy"};
    // The name must first be found in a map that is in use; only then is its value computed. With
    // the system map off and no local entry it is unknown like any other name.
    row("date not found with system off") << "$(DateYear)" << none << false << false
                                          << QStringList{"$(DateYear)"};
}

void TestMacroTable::expansion()
{
    QFETCH(QString, text);
    QFETCH(MacroMap, local);
    QFETCH(bool, useGlobal);
    QFETCH(bool, useSystem);
    QFETCH(QStringList, expected);

    MacroTable table;
    // GS refers to a system macro to test nested lookup, and HostArch is given a global value so
    // that a row can show global macros winning over system ones.
    table.setGlobalMacros({{"G", "global"}, {"GS", "on $(HostOS)"}, {"HostArch", "arch from settings"}});

    // The clock may tick over between computing the expected text and expanding. It is therefore
    // read on both sides of the call, and a result equal to either reading passes, so a run across
    // midnight does not fail.
    if (expected.first().startsWith(u'@')) {
        const QString pattern = expected.first().mid(1);
        const QString before = dateTimeNow(pattern);
        const QString result = table.expand(local, text, useGlobal, useSystem);
        const QString after = dateTimeNow(pattern);
        QVERIFY2(result == before || result == after, qPrintable(result));
        return;
    }
    const QString result = table.expand(local, text, useGlobal, useSystem);
    QVERIFY2(expected.contains(result), qPrintable(QStringLiteral("got \"%1\"").arg(result)));
}

// Sends the log to a temporary file, expands two macros that refer to each other, and reads the
// warning back from that file.
void TestMacroTable::recursionBoundIsReported()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QByteArray logPath = directory.filePath(QStringLiteral("log.txt")).toLocal8Bit();
    resetLog();
    setLogFile(logPath.constData());

    const MacroTable table;
    table.expand({{"Loop", "$(Back)"}, {"Back", "$(Loop)"}}, QStringLiteral("$(Loop)"), true, true);
    // The file is read through a separate handle, so the log has to be flushed first.
    logFlush();
    const QString log = readText(QString::fromLocal8Bit(logPath));
    // This comes before the checks because a failing QVERIFY returns at once; later tests would
    // otherwise go on logging to a file whose directory is deleted with this function.
    resetLog();

    // The prefix ends at "$(" because the check leaves open which of the two macros is named where
    // the bound is reached.
    QVERIFY2(log.startsWith(QStringLiteral("warning: MacroTable::expand: $(")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("nested more than 32 levels")));
    QCOMPARE(log.count(u'\n'), 1); // one message per expansion, not one per level
}

void TestMacroTable::doublingValuesStop()
{
    // Every level doubles the text; unbounded, 40 levels make 2^40 references.
    MacroMap local;
    // Defines V0 to V39. V39 refers to V40, which is not defined, so the chain does end, though
    // far too late to be followed in full. Stopping at 32 nested levels alone would still allow
    // about 2^32 references, so the total work must be limited too.
    for (int i = 0; i < 40; ++i)
        local.insert(QStringLiteral("V%1").arg(i), QStringLiteral("$(V%1)$(V%1)").arg(i + 1));
    const int mask = logMask;
    setLogMask(0); // the warning is tested above
    const QString result = MacroTable().expand(local, QStringLiteral("$(V0)"), false, false);
    // Restored before the checks, since a failing one would return and leave warnings masked for
    // the tests that follow.
    setLogMask(mask);
    QVERIFY(result.size() < 10'000'000);
    // What could not be expanded stays in the text as references, so the result still begins with
    // one.
    QVERIFY(result.startsWith(QStringLiteral("$(V")));
}

void TestMacroTable::longTextsExpandFully()
{
    // The work bound grows with the text: many references, each with a nested
    // one, all expand.
    const MacroMap local{{"A", "a$(B)"}, {"B", "b"}};
    // That is 150,000 references with one nested reference each, 300,000 expansions in all, and
    // far more than a small fixed limit would let through.
    const QString text = QStringLiteral("$(A)").repeated(150000);
    const QString result = MacroTable().expand(local, text, false, false);
    QCOMPARE(result, QStringLiteral("ab").repeated(150000));
}

void TestMacroTable::convenienceForms()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("G"), QStringLiteral("g"));
    QCOMPARE(table.expandMacros(QStringLiteral("$(G)-$(HostOS)")), QStringLiteral("g-linux"));
    // This form consults system macros only, so $(G) stays although the table defines it;
    // expandMacros() above uses both kinds.
    QCOMPARE(table.expandSystemMacros(QStringLiteral("$(G)-$(HostOS)")), QStringLiteral("$(G)-linux"));
    QCOMPARE(table.expandMacros(QString()), QString());
}

// globalMacro() looks among the global macros first and then among the system ones, and answers a
// null string when neither has the name.
void TestMacroTable::globalMacro()
{
    MacroTable table;
    table.setSystemMacro(QStringLiteral("Both"), QStringLiteral("system"));
    table.setGlobalMacro(QStringLiteral("Both"), QStringLiteral("global"));
    QCOMPARE(table.globalMacro(QStringLiteral("Both")), QStringLiteral("global"));
    QCOMPARE(table.globalMacro(QStringLiteral("HostOS")), QStringLiteral("linux"));
    QVERIFY(table.globalMacro(QStringLiteral("Nothing")).isNull());
    // Date and time macros are stored empty and computed only by expansion.
    QCOMPARE(table.globalMacro(QStringLiteral("Date")), QString(""));
}

void TestMacroTable::setGlobalMacro()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("X"), QStringLiteral("1"));
    QCOMPARE(table.globalMacros().value("X"), QStringLiteral("1"));
    // A null value removes the entry rather than storing an empty one.
    table.setGlobalMacro(QStringLiteral("X"), QString());
    QVERIFY(!table.globalMacros().contains("X"));
}

void TestMacroTable::systemMacroDefinitions()
{
    MacroTable table;
    // Held by reference, so the size checks further down see definitions added later.
    const auto &definitions = table.definitions();
    // The number of system macros that a new table describes. Adding or dropping a described macro
    // means changing this count, and the 18 below with it.
    QCOMPARE(definitions.size(), size_t(17));
    const MacroPropertyClass *hostOs = nullptr;
    for (const auto &definition : definitions)
        if (definition->macroName() == QLatin1String("HostOS"))
            hostOs = definition.get();
    // Stops here if the name was not found, as the lines below dereference the pointer.
    QVERIFY(hostOs);
    QCOMPARE(hostOs->name(), QStringLiteral("$(HostOS)"));
    QCOMPARE(hostOs->shortDescription(), QStringLiteral("$(HostOS)"));
    QCOMPARE(hostOs->type(), int(PropertyClass::String));
    QCOMPARE(hostOs->page(), QStringLiteral("Properties"));
    QCOMPARE(hostOs->group(), QStringLiteral("System Macro Values"));
    QCOMPARE(hostOs->description(),
             QStringLiteral("The name of the operating system that Lumora is running on e.g. win."));
    QVERIFY(hostOs->defaultValue().isNull());
    QCOMPARE(hostOs->order(), 0);
    QVERIFY(!hostOs->isReadOnly());

    // Without a description no definition is added; a second one coexists.
    table.setSystemMacro(QStringLiteral("Quiet"), QStringLiteral("q"));
    QCOMPARE(definitions.size(), size_t(17));
    // The value is replaced, while the new description adds another definition under the same
    // name, so the count goes from 17 to 18.
    table.setSystemMacro(QStringLiteral("HostOS"), QStringLiteral("other"), QStringLiteral("again"));
    QCOMPARE(definitions.size(), size_t(18));
    QCOMPARE(table.systemMacroValue(QStringLiteral("HostOS")), QStringLiteral("other"));

    // The second argument decides the group: with false the definition is listed under the build
    // macros, whose group name is in parentheses.
    const MacroPropertyClass build(QStringLiteral("ProjectName"), false, QStringLiteral("The project name."));
    QCOMPARE(build.group(), QStringLiteral("(Build Macro Values)"));
    QCOMPARE(build.name(), QStringLiteral("$(ProjectName)"));
    QCOMPARE(build.shortDescription(), QStringLiteral("$(ProjectName)"));
    QCOMPARE(build.description(), QStringLiteral("The project name."));
    // A description from a static table reads the same.
    const MacroPropertyClass fromTable(QStringLiteral("ProjectName"), false, "The project name.");
    QCOMPARE(fromTable.name(), build.name());
    QCOMPARE(fromTable.shortDescription(), build.shortDescription());
    QCOMPARE(fromTable.description(), build.description());
    QCOMPARE(fromTable.macroName(), QStringLiteral("ProjectName"));
}

// A Path is stored in its normal form: the doubled slash collapses, "." is dropped and "bin/.."
// cancels out before the macro is inserted.
void TestMacroTable::pathSystemMacro()
{
    MacroTable table;
    table.setSystemMacro(QStringLiteral("StudioDir"), Path(QStringLiteral("/opt//lumora/./bin/..")));
    QCOMPARE(table.expandSystemMacros(QStringLiteral("$(StudioDir)/lib")), QStringLiteral("/opt/lumora/lib"));
}

void TestMacroTable::dateTimeNames()
{
    const char *names[] = {"Date", "DateYear", "DateMonth", "DateDay", "Time",
                           "TimeHour", "TimeMinute", "TimeSecond", "UnixTime"};
    // The value is preset so that a call which answers true without writing anything is caught.
    for (const char *name : names) {
        QString value = QStringLiteral("untouched");
        QVERIFY2(dateTimeMacroValue(QLatin1String(name), &value), name);
        QVERIFY(!value.isEmpty() && value != QLatin1String("untouched"));
    }
    QString value = QStringLiteral("untouched");
    // Names are case-sensitive, and a false answer leaves the output argument alone.
    QVERIFY(!dateTimeMacroValue(QStringLiteral("date"), &value));
    QCOMPARE(value, QStringLiteral("untouched"));
    QString month;
    QVERIFY(dateTimeMacroValue(QStringLiteral("DateMonth"), &month));
    // Months are padded to two digits, so March is "03".
    QCOMPARE(month.size(), 2);
    QString unixTime;
    QVERIFY(dateTimeMacroValue(QStringLiteral("UnixTime"), &unixTime));
    // Two separate clock readings are compared, so a difference of up to two seconds is accepted.
    QVERIFY(qAbs(unixTime.toLongLong() - QDateTime::currentSecsSinceEpoch()) <= 2);
}

void TestMacroTable::definitionLists()
{
    // Covers the parsing rules in one go: the split is at the first "=", so "a=b=c" gives a the
    // text "b=c"; an entry without "=" is present with a null value; blanks are kept on both
    // sides; of two equal names the later wins.
    const MacroMap parsed = parseMacroDefinitions({"a=b=c", "n", " s = v ", "d=1", "d=2"});
    QCOMPARE(parsed.value("a"), QStringLiteral("b=c"));
    QVERIFY(parsed.contains("n"));
    QVERIFY(parsed.value("n").isNull());
    QCOMPARE(parsed.value(" s "), QStringLiteral(" v "));
    QCOMPARE(parsed.value("d"), QStringLiteral("2"));

    // Map order is by the names as stored, before trimming.
    QCOMPARE(formatMacroDefinitions({{" b ", "2"}, {"a", "1"}}), QStringList({"b=2", "a=1"}));
    // Names are trimmed but values are not, an empty value still gets its "=", and there is no
    // line end after the last entry.
    QCOMPARE(systemMacroLines({{" b ", "2"}, {"a", " 1 "}, {"c", ""}}), QStringLiteral("b=2\na= 1 \nc="));
    QCOMPARE(systemMacroLines({}), QString());

    // On a shared name the second map wins: b is "2", while a and c come through from their own
    // maps.
    const MacroMap merged = mergeMacroMaps({{"a", "1"}, {"b", "1"}}, {{"b", "2"}, {"c", "2"}});
    QCOMPARE(merged, MacroMap({{"a", "1"}, {"b", "2"}, {"c", "2"}}));
}

// No application object is created, so nothing tested here may depend on one or on an event loop.
QTEST_APPLESS_MAIN(TestMacroTable)
#include "tst_macrotable.moc"
