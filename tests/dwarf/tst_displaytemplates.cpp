// Display templates over a program built for ARM (clang) and x86-64 (gcc):
// every kind of template from tests/dwarf/data/displaytemplates.xml applied
// to the program's static data (a linked list, a binary tree shown in key
// order, a chunked deque, texts, a counter, tuples), the limits of the
// container walks, templates that cannot be applied, and how names are
// matched.
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/loadedprogram.h"
#include "tests/dwarf/recordingbuilder.h"
#include "tests/dwarf/templatefixture.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/elfsymbol.h"
#include "support/xmldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each name is handed to buildFixtureProgram() and then becomes the key of the built program in
// m_built, so a name added here makes the tests run on one more target.
const char *const templateTargets[] = {"arm-dwarf4", "x86-64"};


// The program with the template document.
struct TemplatedProgram : LoadedProgram
{
    // Just the pointer to the root is stored, so the document has to outlive the program.
    // m_templates does, being a member of the test class.
    TemplatedProgram(const QString &path, const XMLElement *root) : LoadedProgram(path) { e.templates = root; }

    // Evaluates the name first, then displays the place that the value's marker describes. The
    // name is passed twice, and the expressions of children build on it: child c of trio is
    // recorded with the expression trio.v2U.
    void show(RecordingBuilder &builder, const QString &name)
    {
        DebugValue value = e.evaluate(name);
        e.displayVariable(name, name, DwarfExpressionEvaluator::varInfoOf(value.marker()), &builder);
    }
    // Overwrites the pointer variable itself, found through its symbol, so that it leads to
    // target. This has to happen before show(), which reads the pointer.
    void pointAt(const QString &pointer, std::uint64_t target)
    {
        e.putWord(symbolAddress(elf, pointer), target);
    }
};

// The %1 in line becomes the index, counted from 0: three times "  %1 | 7 | int" gives the lines
// for 0, 1 and 2. Zero times gives an empty list.
QStringList repeated(const QString &line, int times)
{
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line.arg(i);
    return lines;
}

} // namespace

class TestDisplayTemplates : public QObject
{
    Q_OBJECT

private:
    // Holds the source and the programs built from it. QTemporaryDir deletes the directory when
    // the test object goes, so the paths in m_built stay usable while the tests run.
    QTemporaryDir m_dir;
    // Program path by target name. A target that could not be built has no entry, and the tests
    // loop over the entries, so they cover the targets that are there.
    QMap<QString, QString> m_built;
    // Parsed once in initTestCase() and then shared: the programs loaded by the tests point into
    // this tree of elements.
    XMLDocument m_templates;

private Q_SLOTS:
    // Qt Test calls this before the tests and skips them if it fails. The same source file is
    // built for both targets, so one table of expected lines serves the two.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(QStringLiteral(TESSARY_TEST_DATA "/displaytemplates.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(m_templates.parse(file.readAll()));
        QVERIFY(m_templates.rootElement());
        const QString source = QDir(m_dir.path()).filePath(QStringLiteral("templates.cpp"));
        QVERIFY(writeSourceFile(source, templateFixtureSource()));
        for (const char *target : templateTargets) {
            const QString path = buildFixtureProgram(m_dir.path(), QString::fromLatin1(target), source);
            // An empty path means that the build gave no program. That is a failure where
            // missingFails() says so; otherwise the target is left out of m_built.
            if (path.isEmpty() && testrequire::missingFails())
                QFAIL(qPrintable(QStringLiteral("cannot build ") + QLatin1String(target)));
            if (!path.isEmpty())
                m_built.insert(QString::fromLatin1(target), path);
        }
        if (!requireFixturePrograms(m_built))
            return;
    }

    // The lines (name | value | type) of each variable under its template,
    // and the element count its array line passes.
    void applied_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("expected");
        // A count of -1 marks the rows without an array line, whose size is not compared. The
        // walks that have no length to go by pass 0.
        QTest::addColumn<qint64>("count");
        // Closes the line that a container opens. The text and expression rows are a single line
        // and have no end.
        const QString end = QStringLiteral("end");
        QTest::newRow("list with a length")
            << "list" << QStringList{"list | <List> | List<int>", "  0 | 10 | int", "  1 | 20 | int", "  2 | 30 | int", end}
            << qint64(3);
        QTest::newRow("length ends the list")
            << "shortList" << QStringList{"shortList | <List> | List<int>", "  0 | 10 | int", "  1 | 20 | int", end}
            << qint64(2);
        // A ring has no last node, so the limit of 256 elements is what stops the walk.
        QTest::newRow("ring without a length: 256 elements")
            << "ring" << QStringList{"ring | <Ring> | Ring<int>"} + repeated("  %1 | 7 | int", 256) + QStringList{end}
            << qint64(0);
        // With a length the limit is higher, 4,096, and the array line is given the capped count,
        // not the length found in the program.
        QTest::newRow("ring with a huge length: capped")
            << "longRing" << QStringList{"longRing | <List> | List<int>"} + repeated("  %1 | 7 | int", 4096) + QStringList{end}
            << qint64(4096);
        QTest::newRow("tree in key order")
            << "tree" << QStringList{"tree | <Tree> | Tree<int>", "  0 | 10 | int", "  1 | 20 | int", "  2 | 30 | int", end}
            << qint64(0);
        QTest::newRow("tree through Data1")
            << "keyTree" << QStringList{"keyTree | <KeyTree> | KeyTree<int>", "  0 | 10 | int", "  1 | 20 | int",
                                        "  2 | 30 | int", end}
            << qint64(0);
        QTest::newRow("deque across chunks")
            << "deque" << QStringList{"deque | <Deque> | Deque<int>", "  0 | 1 | int", "  1 | 2 | int", "  2 | 3 | int",
                                      "  3 | 4 | int", "  4 | 5 | int", end}
            << qint64(0);
        QTest::newRow("string with a length") << "longText" << QStringList{"longText | hello | char *"} << qint64(-1);
        QTest::newRow("string from Else") << "shortText" << QStringList{"shortText | ot | char *"} << qint64(-1);
        // The value is empty, which leaves two spaces between the bars.
        QTest::newRow("string of length 0") << "emptyText" << QStringList{"emptyText |  | char *"} << qint64(-1);
        QTest::newRow("expression") << "counter" << QStringList{"counter | 42 | int"} << qint64(-1);
        QTest::newRow("another type's template") << "alias" << QStringList{"alias | 8 | int"} << qint64(-1);
    }

    void applied()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, expected);
        QFETCH(qint64, count);
        // Program and builder are made anew for each target, so nothing recorded or changed for
        // one carries over to the next.
        for (const QString &path : m_built) {
            TemplatedProgram program(path, m_templates.rootElement());
            RecordingBuilder builder;
            program.show(builder, variable);
            // Written with QVERIFY2 so that a failure prints the lines shown together with the
            // evaluator's messages, which tell why a template was not applied.
            QVERIFY2(builder.lines(false) == expected, qPrintable((builder.lines(false) + program.e.messages).join(QLatin1Char('\n'))));
            if (count >= 0)
                QCOMPARE(builder.sizes.value(0), count);
            // Every line opened was closed again, and by an end that fits it.
            QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
            // An expression that does not parse leaves a message, as the brokenTree row of
            // notApplied() shows, so the list has to be empty here.
            QVERIFY2(program.e.messages.isEmpty(), qPrintable(program.e.messages.join(QLatin1Char('\n'))));
        }
    }

    // A String whose length asks for more reads at most 1,023 characters;
    // a text that cannot be read is shown as the error.
    void stringLimits_data()
    {
        QTest::addColumn<QString>("variable");
        // Chooses where the pointer leads: to the filled block, or to address 0x10 outside it.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("length 5000") << "hugeText" << true << "hugeText | " + QString(1023, QLatin1Char('a')) + " | char *";
        QTest::newRow("unreadable") << "sized" << false << "sized | Memory read failure | char *";
    }

    void stringLimits()
    {
        QFETCH(QString, variable);
        QFETCH(bool, readable);
        QFETCH(QString, expected);
        for (const QString &path : m_built) {
            TemplatedProgram program(path, m_templates.rootElement());
            // Set before pointAt(), whose target is taken from it.
            program.e.memoryBase = 0x60000000;
            // 2,000 letters without a terminating zero: enough for the 1,023 characters that may
            // be read, so the limit ends the text, and too few for a read of all 5,000.
            program.e.memory = QByteArray(2000, 'a');
            program.pointAt(variable, readable ? program.e.memoryBase : 0x10);
            RecordingBuilder builder;
            program.show(builder, variable);
            QCOMPARE(builder.lines(false), QStringList{expected});
        }
    }

    // Templates whose needed expressions are missing or do not compile are
    // not applied: the value is shown as its structure.
    void notApplied_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("first");
        // Compared as the beginning of the first message, so the parser's own wording after it may
        // vary. An empty text demands nothing of the messages.
        QTest::addColumn<QString>("message");
        QTest::newRow("tree without a usable Right")
            << "brokenTree" << "brokenTree | <struct> | BrokenTree<int>" << "parsing ((TreeNode*)CURRENT)-> caused exception";
        QTest::newRow("deque without chunks") << "halfDeque" << "halfDeque | <struct> | HalfDeque<int>" << "";
        QTest::newRow("condition without Else") << "bare" << "bare | <struct> | Bare" << "";
    }

    void notApplied()
    {
        QFETCH(QString, variable);
        QFETCH(QString, first);
        QFETCH(QString, message);
        for (const QString &path : m_built) {
            TemplatedProgram program(path, m_templates.rootElement());
            RecordingBuilder builder;
            program.show(builder, variable);
            // The heading with <struct> shows that no template was used; the members between it
            // and the final end are not compared. last() needs a list that is not empty, which the
            // comparison of the first line ensures.
            const QStringList lines = builder.lines(false);
            QCOMPARE(lines.value(0), first);
            QCOMPARE(lines.last(), QStringLiteral("end"));
            QCOMPARE(program.e.messages.value(0).left(message.size()), message);
        }
    }

    // Tuples: children in the order of their attribute names with $(N)
    // counting them from 0, an expression that needs an unsigned number
    // retried with one, and a child that is the tuple itself refused.
    void tuples()
    {
        for (const QString &path : m_built) {
            TemplatedProgram program(path, m_templates.rootElement());
            RecordingBuilder builder;
            program.show(builder, QStringLiteral("trio"));
            // Child d is a pointer to trio itself, and pointers are shown as decimal numbers. The
            // address differs between the targets, so it is taken from the symbol.
            const QString self = QString::number(symbolAddress(program.elf, QStringLiteral("trio")));
            const QStringList lines = builder.lines(false);
            // The heading is left out here because its value is not fixed by this test; its name
            // is checked below.
            QCOMPARE(lines.mid(1), (QStringList{"  a | 7 | int", "  b | 8 | int", "  c | 42 | int",
                                                "  d | " + self + " | Trio*", "end"}));
            QVERIFY(lines.value(0).startsWith(QLatin1String("trio | ")));
            // For c, the third child, $(N) is 2. The expression with a plain 2 fails, and the
            // retry appends U, which the recorded expression keeps.
            QCOMPARE(builder.find(QStringLiteral("c")).expression, QStringLiteral("trio.v2U"));

            RecordingBuilder selfBuilder;
            try {
                program.show(selfBuilder, QStringLiteral("self"));
                // Reached only if show() returns without throwing; QFAIL then leaves the test.
                QFAIL("a tuple child that is the tuple itself was shown");
            } catch (const ParserException &error) {
                QCOMPARE(error.message(), QStringLiteral("tuple expression for me same as self"));
            }
            // The exception comes while the tuple is being shown, yet the lines opened up to then
            // have been closed.
            QVERIFY(selfBuilder.openLines.isEmpty() && !selfBuilder.mismatchedEnd);
        }
    }

    // A tree whose nodes lie above 4 GiB on a target with 8-byte
    // addresses: its links are not cut to 32 bits. Nodes of 32 bytes: the
    // key, then the left, right and parent links.
    void treeAbove4GiB()
    {
        // The lowest address that needs 33 bits. Cut to 32 bits it is 0, so a shortened link to
        // the first node would look like a null link.
        constexpr std::uint64_t base = 0x100000000ull;
        EvaluatorStandIn e(false, 8);
        e.setTargetAddressSize(8);
        e.memoryBase = base;
        // Three nodes of 32 bytes take up offsets 0 to 95, and the container's word follows at 96.
        e.memory = QByteArray(128, '\0');
        const auto node = [&](int index, int key, std::uint64_t left, std::uint64_t right, std::uint64_t parent) {
            const std::uint64_t at = base + std::uint64_t(32 * index);
            e.putWord(at, std::uint64_t(key));
            e.putWord(at + 8, left);
            e.putWord(at + 16, right);
            e.putWord(at + 24, parent);
            return at;
        };
        // Worked out before the nodes are written, because the first node already names the second
        // as its parent.
        const std::uint64_t t1 = base, t2 = base + 32, t3 = base + 64;
        node(0, 10, 0, 0, t2);
        // The root: no parent, 10 on its left and 30 on its right. The walk starts at the leftmost
        // node, climbs from 10 to 20 by the parent link and then goes down to 30.
        node(1, 20, t1, t3, 0);
        node(2, 30, 0, 0, t2);
        e.putWord(base + 96, t1); // the container: its leftmost node
        XMLDocument templates;
        // Nodes are plain numbers here, so each link is read through a cast to an 8-byte type at
        // its offset within CURRENT.
        QVERIFY(templates.parse("<T><RBTree Name=\"Tree\" Head=\"*(unsigned long long*)HEAD\" "
                                "Data=\"*(int*)CURRENT\" Left=\"*(unsigned long long*)(CURRENT + 8)\" "
                                "Right=\"*(unsigned long long*)(CURRENT + 16)\" "
                                "Parent=\"*(unsigned long long*)(CURRENT + 24)\"/></T>"));
        RecordingBuilder builder;
        // The template is registered under the variable's name, since the variable's type is a
        // plain unsigned long long that does not match "Tree". The cast relies on the first child
        // being an element, as it is in this document.
        builder.templates.insert(QStringLiteral("tree"),
                                 static_cast<const XMLElement *>(templates.rootElement()->firstChild()));
        e.displayVariable(QStringLiteral("tree"), QStringLiteral("tree"),
                          e.newVarInfo(DebugMarkerType::Memory, base + 96, e.baseTypes.unsignedLongLongType, 8), &builder);
        QStringList values;
        // The container's own line has nesting 0 and its elements have 1.
        for (const RecordingBuilder::Record &r : builder.records)
            if (r.nesting == 1)
                values << r.value;
        QCOMPARE(values, (QStringList{"10", "20", "30"}));
        QVERIFY2(e.messages.isEmpty(), qPrintable(e.messages.join(QLatin1Char('\n'))));
    }

    // Which template a type name finds: "*" for one argument, "name<>" for
    // every instance, and nothing after a node that is not an element.
    void matching_data()
    {
        QTest::addColumn<QByteArray>("document");
        // Decides whether the parser keeps text nodes, which is the sole difference between the
        // last two rows.
        QTest::addColumn<bool>("keepText");
        QTest::addColumn<QString>("typeName");
        // The Expr attribute identifies the template found; an empty text means that none was.
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("arguments");
        const QByteArray patterns = "<T><Expr Name=\"std::vector&lt;*&gt;\" Expr=\"1\"/>"
                                    "<Expr Name=\"std::map&lt;&gt;\" Expr=\"2\"/>"
                                    "<Expr Name=\"Plain\" Expr=\"3\"/></T>";
        const QByteArray any = "<T><Expr Name=\"std::vector&lt;&gt;\" Expr=\"1\"/></T>";
        QTest::newRow("one argument for *") << patterns << false << "std::vector<int>" << "1"
                                            << QStringList{"std::vector", "int"};
        QTest::newRow("two arguments for one *")
            << patterns << false << "std::vector<int, std::allocator<int> >" << "" << QStringList{};
        // The arguments are cut at the commas and not trimmed, hence the space before the second
        // int.
        QTest::newRow("other template") << patterns << false << "std::map<int, int>" << "2"
                                        << QStringList{"std::map", "int", " int"};
        QTest::newRow("exact name") << patterns << false << "Plain" << "3" << QStringList{"Plain"};
        QTest::newRow("<> with one argument") << any << false << "std::vector<int>" << "1"
                                              << QStringList{"std::vector", "int"};
        QTest::newRow("<> with two arguments")
            << any << false << "std::vector<int, std::allocator<int> >" << "1"
            << QStringList{"std::vector", "int", " std::allocator<int> "};
        // The search stops at the text node and does not reach the element behind it. The
        // arguments are not compared when nothing is found.
        QTest::newRow("after text") << QByteArray("<T>text<Expr Name=\"Plain\" Expr=\"3\"/></T>") << true << "Plain" << ""
                                    << QStringList{"Plain"};
        QTest::newRow("text dropped") << QByteArray("<T>text<Expr Name=\"Plain\" Expr=\"3\"/></T>") << false << "Plain"
                                      << "3" << QStringList{"Plain"};
    }

    void matching()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, keepText);
        QFETCH(QString, typeName);
        QFETCH(QString, found);
        QFETCH(QStringList, arguments);
        XMLDocument templates(keepText);
        QVERIFY(templates.parse(document));
        EvaluatorStandIn e;
        // The element returned by findTemplate() points into templates, which therefore stays
        // alive to the end of the test.
        e.templates = templates.rootElement();
        QStringList parts;
        const XMLElement *element = e.findTemplate(typeName, parts);
        // A null QString equals an empty one, so a search without a result matches the rows with
        // an empty found.
        QCOMPARE(element ? QString::fromUtf8(element->attribute("Expr")) : QString(), found);
        if (element)
            QCOMPARE(parts, arguments);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDisplayTemplates)
#include "tst_displaytemplates.moc"
