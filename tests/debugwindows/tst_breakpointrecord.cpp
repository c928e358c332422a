// The breakpoint record without its window: shown texts and trace marks,
// file and line matching, the properties dialog's write-through, the
// session element of the Breakpoints window (rows, groups, exception sets)
// and the dialogs' list filter.

#include "debugwindows/model/breakpointrecord.h"

#include <QDomDocument>
#include <QTest>

namespace {

// Checks how a breakpoint record becomes display text, takes property changes and survives being
// written to session XML and read back, all without a window or debugger. Most tests are tables: a
// slot ending in _data supplies the rows, and the slot of the same name fetches one row, applies
// it to a fresh record and compares. The session tests go through real XML text, written from
// records or given literally, and parse it again before reading. Attributes are compared as sorted
// name=value lists, which makes the order in the text irrelevant.
BreakpointRecord sourceBreakpoint(const QString &file, int line)
{
    BreakpointRecord record;
    record.file = Path(file);
    record.line = line;
    return record;
}

// The attributes of an element as "name=value", sorted: the DOM writes
// attributes in an order of its own, whatever order they were set in.
QStringList attributesOf(const QString &xml, const QString &tag, int index)
{
    // The index counts elements of that tag from 0 in document order. If there are too few, the
    // list stays empty and the caller's comparison fails.
    QStringList found;
    int seen = -1;
    int at = 0;
    // The blank after the tag keeps longer names that begin alike from matching. It also means
    // that an element without attributes is not counted.
    while ((at = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char(' '), at)) >= 0) {
        ++seen;
        // The first > is taken as the end of the tag, so the values compared here must not contain
        // that character.
        const int end = xml.indexOf(QLatin1Char('>'), at);
        if (seen == index) {
            // The 2 skips the < and the blank. For <Group a="b"> with at = 0 and end = 12, the
            // body starts at 7 and has 12 - 5 - 2 = 5 characters: a="b".
            const QString body = xml.mid(at + tag.size() + 2, end - at - tag.size() - 2);
            // Empty values match as well, so an attribute written without content appears as
            // action= and is not lost. The slash of a self-closing tag matches nothing.
            static const QRegularExpression attribute(QStringLiteral("([A-Za-z_]+)=\"([^\"]*)\""));
            for (auto m = attribute.globalMatch(body); m.hasNext();) {
                const auto match = m.next();
                found << match.captured(1) + QLatin1Char('=') + match.captured(2);
            }
            found.sort();
            return found;
        }
        // The search goes on from the end of this tag; starting again at the same position would
        // find the same element forever.
        at = end;
    }
    return found;
}

// Brings an expected list into the order attributesOf returns, so the tests can list attributes in
// a readable order. It sorts its own copy.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestBreakpointRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A non-empty expression is shown first, otherwise file name and line, and disassembly if
    // there is neither. Action and unit follow, each after " - ", only with hardware on and only
    // if not empty. The trace column depends on the action alone.
    void displayText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("useHardware");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trace");

        QTest::newRow("source line") << "/src/main.c" << 12 << "" << false << "" << "" << "main.c, line 12" << false;
        QTest::newRow("hardware, trace, unit")
            << "/src/main.c" << 12 << "" << true << "Trace" << "U1" << "main.c, line 12 - Trace - U1" << true;
        // The text and the trace mark part here: the action is hidden while hardware is off, yet
        // the record still counts as a trace.
        QTest::newRow("hardware off hides action and unit")
            << "/src/main.c" << 12 << "" << false << "Trace" << "U1" << "main.c, line 12" << true;
        QTest::newRow("hardware, unit only") << "/src/main.c" << 3 << "" << true << "" << "U2" << "main.c, line 3 - U2"
                                             << false;
        QTest::newRow("no file, no expression") << "" << -1 << "" << false << "" << "" << "disassembly" << false;
        QTest::newRow("expression wins over file") << "/src/main.c" << 4 << "counter" << false << "" << ""
                                                   << "counter" << false;
        QTest::newRow("address, hardware action")
            << "" << -1 << "0x8000" << true << "Break" << "" << "0x8000 - Break" << false;
        // The lower-case action is shown like any other but gives no trace mark, while Trace Point
        // in the next row does, because the word may stand anywhere in the action.
        QTest::newRow("trace is case-sensitive") << "" << -1 << "f" << true << "trace" << "" << "f - trace" << false;
        QTest::newRow("trace inside an action") << "" << -1 << "f" << false << "Trace Point" << "" << "f" << true;
    }
    void displayText()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, expression);
        QFETCH(bool, useHardware);
        QFETCH(QString, action);
        QFETCH(QString, hardware);
        BreakpointRecord record = sourceBreakpoint(file, line);
        record.expression = expression;
        record.useHardware = useHardware;
        record.action = action;
        record.hardware = hardware;
        QTEST(record.displayText(), "text");
        QTEST(record.isTrace(), "trace");
        // The expected value is derived from the expression itself: a leading 0x makes an address
        // breakpoint, whatever the other columns say.
        QCOMPARE(record.isAddressBreakpoint(), expression.startsWith(QLatin1String("0x")));
    }

    // Line -1 in the question stands for any line, but the file must still be the same.
    void matches_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same file and line") << "/src/main.c" << 12 << true;
        QTest::newRow("any line") << "/src/main.c" << -1 << true;
        QTest::newRow("other line") << "/src/main.c" << 13 << false;
        QTest::newRow("other file") << "/src/other.c" << 12 << false;
        QTest::newRow("other file, any line") << "/src/other.c" << -1 << false;
    }
    void matches()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QTEST(sourceBreakpoint(QStringLiteral("/src/main.c"), 12).matches(Path(file), line), "matches");
    }

    // Only the exact text Breakpoint turns the flag on; other names turn it off or leave it off.
    // The flag keeps no name of its own, so typeName can answer only Breakpoint or Exception.
    void typeName()
    {
        BreakpointRecord record;
        QCOMPARE(record.typeName(), QStringLiteral("Breakpoint"));
        record.setTypeName(QStringLiteral("Exception"));
        QVERIFY(!record.isBreakpoint);
        QCOMPARE(record.typeName(), QStringLiteral("Exception"));
        // The flag is already off from the step before, so this shows that the lower-case spelling
        // does not turn it on.
        record.setTypeName(QStringLiteral("breakpoint"));
        QVERIFY(!record.isBreakpoint);
        record.setTypeName(QStringLiteral("Breakpoint"));
        QVERIFY(record.isBreakpoint);
    }

    // The known column is what applyProperty returns: true for a property that may be written,
    // false for one that is refused and leaves the record as it was.
    void propertyWriteThrough_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("shown");

        // The row starts as "/src/main.c", line 7, ignore count 2, hardware
        // on with unit "U1", trigger "Write", action "Trace", stop all on.
        QTest::newRow("filename") << "filename" << "/other/x.c" << true << "x.c, line 7 - Trace - U1";
        QTest::newRow("linenumber") << "linenumber" << "40" << true << "main.c, line 40 - Trace - U1";
        QTest::newRow("linenumber -1") << "linenumber" << "-1" << true << "main.c, line 0 - Trace - U1";
        QTest::newRow("linenumber abc") << "linenumber" << "abc" << true << "main.c, line 0 - Trace - U1";
        // The record keeps its file and line, but the expression now takes their place in the
        // text.
        QTest::newRow("expression") << "expression" << "flag" << true << "flag - Trace - U1";
        QTest::newRow("useHW No") << "useHW" << "No" << true << "main.c, line 7";
        // Only the exact text Yes means true. The small yes therefore turns hardware off, and
        // action and unit disappear from the text.
        QTest::newRow("useHW yes is no Yes") << "useHW" << "yes" << true << "main.c, line 7";
        QTest::newRow("hardware") << "hardware" << "U2" << true << "main.c, line 7 - Trace - U2";
        QTest::newRow("action") << "action" << "Break" << true << "main.c, line 7 - Break - U1";
        QTest::newRow("permanent is read-only") << "permanent" << "Yes" << false << "main.c, line 7 - Trace - U1";
        QTest::newRow("current values are read-only")
            << "currentcount" << "9" << false << "main.c, line 7 - Trace - U1";
    }
    void propertyWriteThrough()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        BreakpointRecord record = sourceBreakpoint(QStringLiteral("/src/main.c"), 7);
        // Starting from non-default values lets a row show both that its own property changed and
        // that the others in the text did not.
        record.ignoreCount = 2;
        record.useHardware = true;
        record.hardware = QStringLiteral("U1");
        record.trigger = QStringLiteral("Write");
        record.action = QStringLiteral("Trace");
        record.stopAll = true;
        QTEST(record.applyProperty(key, text), "known");
        QTEST(record.displayText(), "shown");
        // Holds for every row, including the one that tries to write Yes to permanent.
        QVERIFY(!record.permanent);
    }

    // The three result columns are checked for every row. A property that is not the row's key
    // must keep its starting value: count 5, trigger Write, stop all on.
    void propertyFlagsAndNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("ignoreCount");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("stopAll");
        QTest::newRow("count") << "count" << "17" << 17u << "Write" << true;
        // Unreadable and negative counts are stored as 0. They neither keep the old 5 nor wrap
        // around to a huge unsigned number.
        QTest::newRow("count abc") << "count" << "abc" << 0u << "Write" << true;
        QTest::newRow("count negative") << "count" << "-3" << 0u << "Write" << true;
        // Default is the dialog's word for no trigger, so it is stored as an empty text and never
        // as the word itself.
        QTest::newRow("trigger Default empties it") << "trigger" << "Default" << 5u << "" << true;
        QTest::newRow("trigger Read") << "trigger" << "Read" << 5u << "Read" << true;
        QTest::newRow("stopAll No") << "stopAll" << "No" << 5u << "Write" << false;
    }
    void propertyFlagsAndNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        BreakpointRecord record;
        record.ignoreCount = 5;
        record.trigger = QStringLiteral("Write");
        record.stopAll = true;
        QVERIFY(record.applyProperty(key, text));
        QTEST(record.ignoreCount, "ignoreCount");
        QTEST(record.trigger, "trigger");
        QTEST(record.stopAll, "stopAll");
    }

    // One group set written, then read back into a fresh window's state.
    void sessionGolden()
    {
        QDomDocument document;
        QDomElement window = document.createElement(QStringLiteral("BreakpointWindow"));
        document.appendChild(window);
        // Files below this directory are written relative to it: /work/session/src/main.c becomes
        // src/main.c. A file elsewhere, such as /elsewhere/lib.c, keeps its full path.
        const QString directory = QStringLiteral("/work/session");

        BreakpointRecord disabled = sourceBreakpoint(QStringLiteral("/work/session/src/main.c"), 12);
        disabled.state = BreakpointDisabled;
        disabled.ignoreCount = 3;
        BreakpointRecord enabled = sourceBreakpoint(QStringLiteral("/elsewhere/lib.c"), 5);
        enabled.useHardware = true;
        enabled.hardware = QStringLiteral("U1");
        enabled.action = QStringLiteral("Trace");
        enabled.stopAll = true;
        BreakpointRecord notSet;
        notSet.state = BreakpointNotSet;
        notSet.expression = QStringLiteral("counter");
        notSet.isFunctionBreakpoint = false;
        notSet.trigger = QStringLiteral("Write");
        BreakpointRecord address;
        address.expression = QStringLiteral("0x8000124");
        address.trigger = QStringLiteral("Execute");
        BreakpointRecord inMyExceptions = sourceBreakpoint(QStringLiteral("/work/session/b.c"), 2);

        // Group names are joined with semicolons and not escaped. The name Set;Two therefore comes
        // back from the list as two groups, while the active group and each row's own group keep
        // it whole.
        writeBreakpointGroups(window, {QStringLiteral("Breakpoints"), QStringLiteral("Set;Two"),
                                       QStringLiteral("My Exceptions")},
                              QStringLiteral("Set;Two"));
        // The order of these calls gives the element indexes 0 to 4 that are used in the
        // comparisons below.
        writeBreakpointElement(document, window, disabled, QStringLiteral("Breakpoints"), directory);
        writeBreakpointElement(document, window, enabled, QStringLiteral("Breakpoints"), directory);
        writeBreakpointElement(document, window, notSet, QStringLiteral("Set;Two"), directory);
        writeBreakpointElement(document, window, address, QStringLiteral("Set;Two"), directory);
        writeBreakpointElement(document, window, inMyExceptions, QStringLiteral("My Exceptions"), directory);
        writeExceptionSets(document, window,
                           {{QStringLiteral("C++ Exceptions"), {QStringLiteral("throw"), QStringLiteral("catch")}}});

        // With -1 the document is written without line breaks or indentation.
        const QString xml = document.toString(-1);
        QCOMPARE(attributesOf(xml, QStringLiteral("BreakpointWindow"), 0), sorted(QStringList({QStringLiteral("groups=Breakpoints;Set;Two;My Exceptions"),
                              QStringLiteral("active_group=Set;Two")})));
        // The state in the XML is one higher than in memory: disabled is 2 in the record and 3
        // here.
        QCOMPARE(attributesOf(xml, QStringLiteral("BreakpointListItem"), 0), sorted(QStringList({"counter=3", "group=Breakpoints", "type=Breakpoint", "state=3", "expression=",
                              "filename=src/main.c", "line=12", "useHWbreakpoint=false", "hardwareBreakpoint=",
                              "isFunctionBreakpoint=false", "trigger=", "action=", "stopAll=false"})));
        QCOMPARE(attributesOf(xml, QStringLiteral("BreakpointListItem"), 1), sorted(QStringList({"counter=0", "group=Breakpoints", "type=Breakpoint", "state=2", "expression=",
                              "filename=/elsewhere/lib.c", "line=5", "useHWbreakpoint=true",
                              "hardwareBreakpoint=U1", "isFunctionBreakpoint=false", "trigger=", "action=Trace",
                              "stopAll=true"})));
        // A record without a file is written with an empty filename, which is not made relative,
        // and with its unset line as -1.
        QCOMPARE(attributesOf(xml, QStringLiteral("BreakpointListItem"), 2), sorted(QStringList({"counter=0", "group=Set;Two", "type=Breakpoint", "state=4", "expression=counter",
                              "filename=", "line=-1", "useHWbreakpoint=false", "hardwareBreakpoint=",
                              "isFunctionBreakpoint=false", "trigger=Write", "action=", "stopAll=false"})));
        const QStringList addressAttributes = attributesOf(xml, QStringLiteral("BreakpointListItem"), 3);
        QVERIFY(addressAttributes.contains(QStringLiteral("expression=0x8000124")));
        QVERIFY(addressAttributes.contains(QStringLiteral("line=-1")));
        QVERIFY(addressAttributes.contains(QStringLiteral("filename=")));
        // A row in an exception group is written like the others. It is on reading that it gets
        // dropped.
        QVERIFY(attributesOf(xml, QStringLiteral("BreakpointListItem"), 4).contains(QStringLiteral("group=My Exceptions")));
        QCOMPARE(attributesOf(xml, QStringLiteral("Group"), 0), sorted(QStringList({"group=C++ Exceptions", "set=throw;catch"})));

        // Read back from the text, below another directory.
        QDomDocument again;
        // Parses the text anew instead of reusing the first document, so that anything lost in
        // writing would show.
        QVERIFY(again.setContent(xml));
        QMap<QString, QStringList> sets;
        const BreakpointSessionContents contents = readBreakpointSession(again.documentElement(), sets);
        QCOMPARE(contents.groups, QStringList({"Breakpoints", "Set", "Two", "My Exceptions"}));
        QCOMPARE(contents.activeGroup, QStringLiteral("Set;Two"));
        // Five rows were written and four come back: My Exceptions contains the word Exceptions,
        // and rows of such groups are not restored.
        QCOMPARE(contents.breakpoints.size(), 4);
        QCOMPARE(contents.breakpoints.at(2).second, QStringLiteral("Set;Two"));
        QCOMPARE(sets.value(QStringLiteral("C++ Exceptions")), QStringList({"throw", "catch"}));

        QList<int> states;
        QList<BreakpointRecord> read;
        for (const auto &[element, group] : contents.breakpoints) {
            BreakpointRecord record;
            readBreakpointElement(element, QStringLiteral("/moved/here"), record, [&](int state) {
                states << state;
                // The state comes before the other fields are read.
                QVERIFY(record.file.isEmpty());
                QVERIFY(record.expression.isEmpty());
            });
            read << record;
        }
        // The written numbers 3, 2, 4 and 2, each less one, in the order of the rows.
        QCOMPARE(states, QList<int>({2, 1, 3, 1}));
        // The relative path is resolved against the directory given when reading, so a session can
        // be moved together with its sources. The absolute path of the next record stays put.
        QCOMPARE(read[0].file, Path(QStringLiteral("/moved/here/src/main.c")));
        QCOMPARE(read[0].line, 12);
        QCOMPARE(read[0].ignoreCount, 3u);
        QCOMPARE(read[1].file, Path(QStringLiteral("/elsewhere/lib.c")));
        QCOMPARE(read[1].displayText(), QStringLiteral("lib.c, line 5 - Trace - U1"));
        QVERIFY(read[1].stopAll);
        QCOMPARE(read[2].trigger, QStringLiteral("Write"));
        // An empty filename stays empty and does not turn into the session directory.
        QVERIFY(read[2].file.isEmpty());
        QCOMPARE(read[3].expression, QStringLiteral("0x8000124"));
        // The line does not survive the round trip unchanged: -1 was written, and 0 is read back,
        // as with a line property of -1.
        QCOMPARE(read[3].line, 0);
        QCOMPARE(read[3].trigger, QStringLiteral("Execute"));
    }

    void sessionReadRules_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<QStringList>("restoredGroups");
        QTest::addColumn<QString>("sets");

        // These are the numbers of the XML, one above those in memory. 2 and 4 are restored; 1, 5,
        // a text that is no number and a missing state drop the row.
        QTest::newRow("usable states")
            << "<BreakpointListItem group='g' state='1'/><BreakpointListItem group='g' state='2'/>"
               "<BreakpointListItem group='h' state='4'/><BreakpointListItem group='i' state='5'/>"
               "<BreakpointListItem group='j' state='x'/><BreakpointListItem group='k'/>"
            << QStringList{"g", "h"} << "";
        // The word is looked for with case and at any position, so Exceptions2 is dropped as well,
        // while my exceptions counts as an ordinary group.
        QTest::newRow("Exceptions anywhere in the group name")
            << "<BreakpointListItem group='My Exceptions' state='2'/>"
               "<BreakpointListItem group='Exceptions2' state='2'/>"
               "<BreakpointListItem group='my exceptions' state='2'/>"
            << QStringList{"my exceptions"} << "";
        // Empty pieces between semicolons are skipped, so a;;b gives a and b. The second E does
        // not extend or replace the first, and F is entered even though its set is empty.
        QTest::newRow("first Group of a name counts")
            << "<Exceptions><Group group='E' set='a;;b'/><Group group='E' set='c'/><Group group='F' set=''/>"
               "</Exceptions>"
            << QStringList{} << "E=a,b F=";
        QTest::newRow("other tags ignored") << "<Breakpoint group='g' state='2'/><Exceptions/>" << QStringList{}
                                            << "";
    }
    void sessionReadRules()
    {
        QFETCH(QString, children);
        QDomDocument document;
        // An XML document needs a single root element, so the row's children are wrapped in one.
        // The reader is handed this root whatever its name.
        QVERIFY(document.setContent(QStringLiteral("<w>") + children + QStringLiteral("</w>")));
        QMap<QString, QStringList> sets;
        sets.insert(QStringLiteral("F-kept"), {QStringLiteral("z")});
        const BreakpointSessionContents contents = readBreakpointSession(document.documentElement(), sets);
        QStringList groups;
        for (const auto &entry : contents.breakpoints)
            groups << entry.second;
        QTEST(groups, "restoredGroups");
        // The set put in beforehand is taken out again, so that the column lists only what came
        // from the XML.
        sets.remove(QStringLiteral("F-kept"));
        QStringList setTexts;
        // A QMap is walked in key order, which makes the joined text the same on each run: E
        // before F.
        for (auto it = sets.cbegin(); it != sets.cend(); ++it)
            setTexts << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char(','));
        QTEST(setTexts.join(QLatin1Char(' ')), "sets");
    }

    // An existing set is not replaced by the file's.
    void sessionKeepsExistingSet()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<w><Exceptions><Group group='E' set='new'/></Exceptions></w>")));
        QMap<QString, QStringList> sets{{QStringLiteral("E"), {QStringLiteral("old")}}};
        // The sets are merged into the caller's map instead of being returned with the groups and
        // rows, so what the map already holds takes part in the outcome.
        readBreakpointSession(document.documentElement(), sets);
        QCOMPARE(sets.value(QStringLiteral("E")), QStringList{QStringLiteral("old")});
    }

    void missingAttributes()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<BreakpointListItem filename='rel/a.c'/>")));
        BreakpointRecord record;
        record.stopAll = true;
        record.line = 9;
        int state = 99;
        readBreakpointElement(document.documentElement(), QStringLiteral("/s"), record, [&](int s) { state = s; });
        // A missing state reads as 0 and is passed on as 0 - 1 = -1. That it is no longer 99 also
        // shows that the callback runs even without a state attribute.
        QCOMPARE(state, -1);
        QCOMPARE(record.file, Path(QStringLiteral("/s/rel/a.c")));
        QCOMPARE(record.line, 0);
        QVERIFY(!record.stopAll);
        QVERIFY(record.isBreakpoint);
        QCOMPARE(record.ignoreCount, 0u);
    }

    // The text is trimmed and then matched from the start of each choice, as if a star followed
    // it. Star, question mark and bracket sets work as wildcards, case counts, and the choices
    // keep their order.
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"main.c", "mainloop.c", "util/main.c", "Makefile", "timer.h"};
        QTest::newRow("prefix") << "ma" << QStringList{"main.c", "mainloop.c"};
        // The star also runs across the slash, so the main.c below util is found too.
        QTest::newRow("star suffix") << "*main.c" << QStringList{"main.c", "util/main.c"};
        // The question mark stands for exactly one character, so util/main.c, with more in front
        // of ain, is not found.
        QTest::newRow("question mark") << "?ain" << QStringList{"main.c", "mainloop.c"};
        QTest::newRow("capital does not match small") << "Main" << QStringList{};
        QTest::newRow("capital prefix") << "M" << QStringList{"Makefile"};
        QTest::newRow("blank lists all") << "   " << all;
        QTest::newRow("empty lists all") << "" << all;
        QTest::newRow("trimmed") << "  tim  " << QStringList{"timer.h"};
        QTest::newRow("set") << "[mt]i" << QStringList{"timer.h"};
        QTest::newRow("inside is no prefix") << "loop" << QStringList{};
        // A pattern that cannot be compiled gives an empty list. It is not treated like an empty
        // text, which would list everything.
        QTest::newRow("unclosed set matches nothing") << "[ma" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, text);
        // The same choices as in the data slot, whose blank and empty rows expect the full list.
        // The two copies must be changed together.
        const QStringList all{"main.c", "mainloop.c", "util/main.c", "Makefile", "timer.h"};
        QTEST(filterBreakpointChoices(text, all), "kept");
    }
};

// The record needs no widgets, so a core application without a GUI is enough and the test runs
// without a display. A test that creates a widget could not run under this main.
QTEST_GUILESS_MAIN(TestBreakpointRecord)
#include "tst_breakpointrecord.moc"
