// The debugger's and the ELF load-file factory's answers read from a
// project of the tool-chain project system.

#include "tests/toolchain/toolchainfixture.h"

#include "debugger/symbolic/elfdwarfdebuggerprojecthelperfunctions.h"
#include "support/xmldocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The owner's part: which project system, project and configuration, and
// the messages; counts how often it is asked.
class ProjectHelpers : public ElfDwarfDebuggerProjectHelperFunctions
{
public:
    explicit ProjectHelpers(ToolchainTree &tree) : tree(tree) {}

    // Held by reference, so the tree has to outlive this object; each test declares the tree
    // first, and locals are destroyed in reverse order.
    ToolchainTree &tree;
    // Null until a test assigns a project. nothingIsCached() sets it back to null on purpose, to
    // see the answers given without a project.
    ProjectElement *current = nullptr;
    // Matches the "Debug" that yesFlags() passes to tree.set(), so values set for that
    // configuration are seen until a test changes this name.
    QString configurationName = QStringLiteral("Debug");
    QStringList messages;
    // Grows by one for each project() call. nothingIsCached() compares differences only, so
    // questions asked during set-up do not matter.
    int projectQuestions = 0;

    ProjectSystem *projectSystem() override { return tree.system.get(); }
    ProjectElement *project() override
    {
        ++projectQuestions;
        return current;
    }
    QString configuration() override { return configurationName; }
    void reportMessage(const QString &text) override { messages << text; }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // write() returns the number of bytes taken or -1, so the comparison catches both a short
    // write and an error. flush() hands the buffered bytes to the system while a failure can still
    // be returned; closing in the destructor would hide it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestElfDwarfHelpers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // All files of typeDocuments() are written below this directory. When initTestCase() fails, Qt
    // Test runs none of the test functions, so they need not check it again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void numbers_data()
    {
        // The key column also picks the accessor: numbers() branches on it, so a row with a new
        // key needs a branch there.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("offset hexadecimal") << "debug_load_file_offset" << "0x10000" << quint64(65536);
        // A leading 0 selects base 8: "010" is 1 * 8 + 0 = 8, not ten.
        QTest::newRow("offset octal") << "debug_load_file_offset" << "010" << quint64(8);
        QTest::newRow("offset empty") << "debug_load_file_offset" << "" << quint64(0);
        // A parser that knew binary prefixes would give 3 here; the expected answer is 0.
        QTest::newRow("offset 0b is no prefix") << "debug_load_file_offset" << "0b11" << quint64(0);
        // 0x100000000 is 2^32, one more than the largest 32-bit value 0xffffffff.
        QTest::newRow("offset beyond 32 bits") << "debug_load_file_offset" << "0x100000000" << quint64(0);
        QTest::newRow("offset text") << "debug_load_file_offset" << "far" << quint64(0);
        // The limit is wider than the offset: 0x120000000 lies above 2^32 and still has to come
        // back whole.
        QTest::newRow("limit 64-bit") << "debug_load_file_offset_limit" << "0x120000000" << quint64(0x120000000);
        // 536870912 is 2^29, the same number as 0x20000000, so the limit takes plain decimal as
        // well as the 0x form.
        QTest::newRow("limit decimal") << "debug_load_file_offset_limit" << "536870912" << quint64(0x20000000);
        QTest::newRow("limit empty") << "debug_load_file_offset_limit" << "" << quint64(0);
        QTest::newRow("limit 0b") << "debug_load_file_offset_limit" << "0b1" << quint64(0);
        QTest::newRow("page size") << "debug_memory_upload_page_size" << "256" << quint64(256);
        QTest::newRow("page size unset") << "debug_memory_upload_page_size" << "" << quint64(0);
        // Read in base 10, "0x10" is no number, so the answer is 0 and not 16; the two offset keys
        // do accept that prefix.
        QTest::newRow("page size is decimal") << "debug_memory_upload_page_size" << "0x10" << quint64(0);
    }

    void numbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(quint64, expected);
        ToolchainTree tree;
        ProjectHelpers helpers(tree);
        helpers.current = tree.project("app", "Executable");
        tree.set(helpers.current, key, value);
        // Chooses the accessor that belongs to the key; a key without a branch ends up at
        // memoryUploadPageSize(). The casts to quint64 give both sides of QCOMPARE one type,
        // whatever width the accessor returns.
        if (key == "debug_load_file_offset") {
            QCOMPARE(quint64(helpers.loadOffset()), expected);
            // The factory's interface answers the same.
            QCOMPARE(quint64(static_cast<ElfDwarfLoadFileFactoryHelpers &>(helpers).loadOffset()), expected);
        } else if (key == "debug_load_file_offset_limit") {
            QCOMPARE(quint64(helpers.loadOffsetLimit()), expected);
        } else {
            QCOMPARE(quint64(helpers.memoryUploadPageSize()), expected);
        }
    }

    void yesFlags_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        const char *keys[] = {"debug_ignore_debug_aranges", "debug_ignore_debug_frame", "debug_load_sections",
                              "debug_restrict_memory_access"};
        // Four keys with three values each give twelve rows. Only the exact text "Yes" counts as
        // true; the lower-case row pins down that the comparison respects case.
        for (const char *key : keys) {
            QTest::addRow("%s Yes", key) << key << "Yes" << true;
            QTest::addRow("%s yes", key) << key << "yes" << false;
            QTest::addRow("%s No", key) << key << "No" << false;
        }
    }

    void yesFlags()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        ToolchainTree tree;
        ProjectHelpers helpers(tree);
        helpers.current = tree.project("app", "Executable");
        // The definition's default answers while nothing is set.
        QVERIFY(helpers.restrictMemoryAccess());
        // The two defaults differ: restricting memory access starts as true, loading sections as
        // false. That is why the loop below gives all four keys an explicit "No" before one of
        // them is changed.
        QVERIFY(!helpers.loadSections());
        // Set without a configuration, this "No" is the common value of each key. Without it,
        // restrictMemoryAccess() would stay true by default and spoil the rows of the other three
        // keys.
        for (const char *other : {"debug_ignore_debug_aranges", "debug_ignore_debug_frame", "debug_load_sections",
                                  "debug_restrict_memory_access"})
            tree.set(helpers.current, other, "No");
        // Set for Debug only, on top of the common "No". In the row "debug_load_sections Yes",
        // loadSections() has to turn true while the other three stay false.
        tree.set(helpers.current, key, value, "Debug");
        // The four accessors are called while this map is built, so the answers belong to Debug
        // and are not touched by the later change of configuration.
        const QMap<QString, bool> answers{{"debug_ignore_debug_aranges", helpers.ignoreAranges()},
                                          {"debug_ignore_debug_frame", helpers.ignoreFrame()},
                                          {"debug_load_sections", helpers.loadSections()},
                                          {"debug_restrict_memory_access", helpers.restrictMemoryAccess()}};
        // An answer may be true only for the row's own key, and only if the row expects it. An
        // accessor that read a neighbour's key would fail here.
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            QCOMPARE(it.value(), it.key() == key && expected);
        // Another configuration does not see the Debug value.
        helpers.configurationName = "Release";
        // For Release there is no value of its own, so all four fall back to the common "No", even
        // in the "Yes" rows.
        QVERIFY(!helpers.ignoreAranges() && !helpers.ignoreFrame() && !helpers.loadSections()
                && !helpers.restrictMemoryAccess());
    }

    void dxnAndTexts_data()
    {
        // Channel -1 together with an empty block is the answer for "not enabled"; as with the
        // other flags, lower-case "yes" does not enable.
        QTest::addColumn<QString>("enable");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("block");
        QTest::newRow("enabled") << "Yes" << 3 << "app_block";
        QTest::newRow("disabled") << "No" << -1 << "";
        QTest::newRow("lower-case yes") << "yes" << -1 << "";
    }

    void dxnAndTexts()
    {
        QFETCH(QString, enable);
        QFETCH(int, channel);
        QFETCH(QString, block);
        ToolchainTree tree;
        ProjectHelpers helpers(tree);
        helpers.current = tree.project("app", "Executable");
        tree.set(helpers.current, "debug_enable_DXN", enable);
        // Channel and block are set in every row, so -1 and the empty text in the disabled rows
        // can come only from the enable key, not from missing values.
        tree.set(helpers.current, "debug_DXN_channel", "3");
        tree.set(helpers.current, "debug_DXNCB", "$(ProjectName)_block");
        tree.set(helpers.current, "reservedMember_name", "$(ProjectName)_reserved");
        tree.set(helpers.current, "debug_stack_pointer_start", "$(ProjectName)_stack");
        // 7 is neither 3 nor -1, so a call that leaves its output argument untouched fails in
        // every row.
        int answered = 7;
        // This call has to come before the check of the channel, because it is what writes the
        // variable.
        QCOMPARE(helpers.dxnControlBlock(answered), block);
        QCOMPARE(answered, channel);
        // These two texts do not depend on the enable key: the same result is expected in all
        // three rows, with $(ProjectName) replaced by "app".
        QCOMPARE(helpers.reservedMemberName(), QStringLiteral("app_reserved"));
        QCOMPARE(helpers.stackPointerStart(), QStringLiteral("app_stack"));
    }

    // Only the given pairs expand; global and system macros are left out.
    void expandMacrosWithGivenPairs()
    {
        // S and G are really defined, as a system and a global macro, so their staying unexpanded
        // below shows that neither set is consulted.
        ToolchainTree tree(MacroMap{{"S", "system"}});
        tree.macros.setGlobalMacros(MacroMap{{"G", "global"}});
        ProjectHelpers helpers(tree);
        const MacroMap local{{"A", "1"}, {"B", "$(A)2"}};
        // $(B) gives "$(A)2", which is expanded again to "12"; $(A) gives "1". $(C) is defined
        // nowhere and stays as written, just like $(G) and $(S).
        QCOMPARE(helpers.expandMacros(local, "$(B) $(A) $(G) $(S) $(C)"), QStringLiteral("12 1 $(G) $(S) $(C)"));
    }

    void typeDocuments_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("messages");
        // The expected messages contain the full path, so they are built from the same directory
        // that typeDocuments() uses for the file names.
        const QString dir = m_dir.path();
        QTest::newRow("both merged in order") << "three.xml" << "two.xml"
                                              << QStringList{"a", "b", "c", "d", "e"} << QStringList();
        QTest::newRow("first alone") << "three.xml" << "" << QStringList{"a", "b", "c"} << QStringList();
        // A second file without a first yields no document, and no message either: this is not
        // treated as an error.
        QTest::newRow("second alone") << "" << "two.xml" << QStringList() << QStringList();
        // A bad second file discards the good first one too; the result is no document rather than
        // a partial one.
        QTest::newRow("malformed second") << "three.xml" << "broken.xml" << QStringList()
                                          << QStringList{"Parsing " + dir + "/broken.xml:"};
        QTest::newRow("malformed first") << "broken.xml" << "two.xml" << QStringList()
                                         << QStringList{"Parsing " + dir + "/broken.xml:"};
        // A file that does not exist is reported in the same form as one that cannot be parsed.
        QTest::newRow("missing first") << "missing.xml" << "" << QStringList()
                                       << QStringList{"Parsing " + dir + "/missing.xml:"};
    }

    void typeDocuments()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, children);
        QFETCH(QStringList, messages);
        QVERIFY(writeFile(m_dir.filePath("three.xml"), "<types><a/><b/><c/></types>\n"));
        QVERIFY(writeFile(m_dir.filePath("two.xml"), "<more><d/><e/></more>\n"));
        // The d element is never closed, so the end tag of "more" does not match and the parser
        // has to stop with an error.
        QVERIFY(writeFile(m_dir.filePath("broken.xml"), "<more>\n<d>\n</more>\n"));
        ToolchainTree tree;
        ProjectHelpers helpers(tree);
        helpers.current = tree.project("app", "Executable");
        // An empty name has to stay empty: filePath() would turn it into the path of the directory
        // itself, and the key would no longer count as unset.
        const auto name = [&](const QString &file) { return file.isEmpty() ? QString() : m_dir.filePath(file); };
        tree.set(helpers.current, "debug_type_file", name(first));
        tree.set(helpers.current, "debug_type_file_2", name(second));
        const std::unique_ptr<XMLDocument> document = helpers.typeInterpretationDocument();
        // An empty list of children in the row stands for "no document expected", not for a
        // document whose root is empty.
        QCOMPARE(bool(document), !children.isEmpty());
        if (document) {
            QStringList names;
            // Walks the direct children of the root only. The cast skips nodes that are not
            // elements, such as text, and the order matters: the children of the first file come
            // before those of the second.
            for (const XMLNode *child = document->rootElement()->firstChild(); child; child = child->nextSibling()) {
                if (auto *element = dynamic_cast<const XMLElement *>(child))
                    names << QString::fromUtf8(element->name());
            }
            QCOMPARE(names, children);
        }
        // Checked before the loop because QCOMPARE leaves the function on failure, which keeps the
        // index into helpers.messages within range.
        QCOMPARE(helpers.messages.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i) {
            QVERIFY2(helpers.messages[i].startsWith(messages[i]), qPrintable(helpers.messages[i]));
            // "<file>:<line> <error>": a line number and an error text follow.
            const QString rest = helpers.messages[i].mid(messages[i].size());
            // Accepts for instance "3 mismatched tag"; the optional minus also lets a negative
            // line number pass.
            QVERIFY2(QRegularExpression("^-?\\d+ \\S").match(rest).hasMatch(), qPrintable(rest));
        }
    }

    // Every answer asks for the project again: a change of project shows at once.
    void nothingIsCached()
    {
        ToolchainTree tree;
        ProjectHelpers helpers(tree);
        ProjectElement *one = tree.project("one", "Executable");
        ProjectElement *two = tree.project("two", "Executable");
        tree.set(one, "debug_load_file_offset", "0x100");
        tree.set(two, "debug_load_file_offset", "0x200");
        helpers.current = one;
        QCOMPARE(helpers.loadOffset(), 0x100u);
        helpers.current = two;
        QCOMPARE(helpers.loadOffset(), 0x200u);
        // This time the value changes while the project stays the same, so a remembered number
        // would show up just as a remembered project would.
        tree.set(two, "debug_load_file_offset", "0x300");
        QCOMPARE(helpers.loadOffset(), 0x300u);
        const int asked = helpers.projectQuestions;
        helpers.ignoreFrame();
        helpers.loadOffsetLimit();
        // Two accessors were called, each of which has to ask at least once; asking more often is
        // allowed, hence "at least".
        QVERIFY(helpers.projectQuestions >= asked + 2);
        // Without a project the accessors still answer, with 0 and an empty text.
        helpers.current = nullptr;
        QCOMPARE(helpers.loadOffset(), 0u);
        QVERIFY(helpers.reservedMemberName().isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestElfDwarfHelpers)
#include "tst_elfdwarfhelpers.moc"
