#include "support/commandlineoptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

namespace {

// A tool's parser: -D attached values to a handler, -o a separate value,
// -v a flag, -L a separate value that takes effect in pass 2.
class ToolOptions : public CommandLineOptions
{
public:
    ToolOptions()
    {
        addOption("-D", AttachedValue, 1, [this](const char *name, const char *value) {
            defines << QString::fromUtf8(name) + QLatin1Char('=') + QString::fromUtf8(value);
        });
        addOption("-o", SeparateValue, 1, nullptr, &output);
        addOption("-v", Flag, 1, &verbose);
        addOption("-L", SeparateValue, 2, &libraryGiven, &library);
    }

    QStringList defines;
    QStringList arguments;
    const char *output = nullptr;
    const char *library = nullptr;
    bool verbose = false;
    bool libraryGiven = false;
    std::ostringstream errors;

    QString errorText() const { return QString::fromStdString(errors.str()); }

protected:
    void nonOptionArgument(const char *argument) override { arguments << QString::fromUtf8(argument); }
    std::ostream &errorStream() override { return errors; }
};

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestCommandLineOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindsAndDestinations();
    void passes();
    void missingValueEndsTheParse();
    void prefixOnlyForAttachedValues();
    void splitWords_data();
    void splitWords();
    void unterminatedStringInText();
    void nestedIndirectFiles();
    void unterminatedStringInFileGivesLine();
    void selfReferenceStopsAtDepth();
    void doubleSelfReferenceIsBounded();
    void longLinesAndManyWords();

private:
    QTemporaryDir directory;
    QString path(const char *name) const { return directory.filePath(QString::fromLatin1(name)); }
};

void TestCommandLineOptions::kindsAndDestinations()
{
    ToolOptions tool;
    const char *arguments[] = {"-DNAME=1", "-D", "-o", "out.elf", "-v", "main.c", nullptr, "-x", "@/nonexistent/x.rsp"};
    QVERIFY(tool.parse(int(std::size(arguments)), arguments, 1));
    QCOMPARE(tool.defines, (QStringList{"-D=NAME=1", "-D="}));
    QCOMPARE(tool.output, arguments[3]); // points into the arguments
    QVERIFY(tool.verbose);
    QCOMPARE(tool.arguments, QStringList{"main.c"});
    QCOMPARE(tool.errorText(), QStringLiteral("unrecognised option -x\n"
                                              "can't open indirect file /nonexistent/x.rsp: No such file or directory\n"));
}

void TestCommandLineOptions::passes()
{
    ToolOptions tool;
    const char *arguments[] = {"-L", "lib", "a.c", "-o", "a.elf"};
    QVERIFY(tool.parse(5, arguments, 1));
    QVERIFY(!tool.libraryGiven);
    QCOMPARE(tool.arguments, QStringList{"a.c"}); // "lib" was consumed as -L's value
    QCOMPARE(QString::fromUtf8(tool.output), QStringLiteral("a.elf"));
    tool.output = nullptr;
    QVERIFY(tool.parse(5, arguments, 2));
    QVERIFY(tool.libraryGiven);
    QCOMPARE(QString::fromUtf8(tool.library), QStringLiteral("lib"));
    QCOMPARE(tool.arguments, QStringList{"a.c"}); // non-options only in pass 1
    QVERIFY(!tool.output);
}

void TestCommandLineOptions::missingValueEndsTheParse()
{
    ToolOptions tool;
    const char *arguments[] = {"-v", "-o"};
    QVERIFY(!tool.parse(2, arguments, 1));
    QCOMPARE(tool.errorText(), QStringLiteral("expected argument for option -o\n"));
    QVERIFY(tool.verbose);
    QVERIFY(!tool.output);
}

void TestCommandLineOptions::prefixOnlyForAttachedValues()
{
    ToolOptions tool;
    tool.addOption("-Dx", CommandLineOptions::AttachedValue, 1, [&](const char *name, const char *value) {
        tool.defines << QStringLiteral("long:") + QString::fromUtf8(value);
    });
    const char *arguments[] = {"-Dxy", "-Dx", "-vv", "-oname"};
    QVERIFY(tool.parse(4, arguments, 1));
    // "-D" comes first in name order, so it takes every longer argument.
    QCOMPARE(tool.defines, (QStringList{"-D=xy", "long:"}));
    QCOMPARE(tool.errorText(), QStringLiteral("unrecognised option -vv\nunrecognised option -oname\n"));
}

void TestCommandLineOptions::splitWords_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("errors");

    QTest::newRow("quoted word") << QByteArray("a \"b c\" d") << QStringList{"a", "b c", "d"} << "";
    QTest::newRow("runs of blanks") << QByteArray("   a    b  ") << QStringList{"a", "b"} << "";
    QTest::newRow("tab belongs to the word") << QByteArray("a\tb c") << QStringList{"a\tb", "c"} << "";
    QTest::newRow("quote inside a word") << QByteArray("x\"y\"z") << QStringList{"x\"y\"z"} << "";
    QTest::newRow("empty quoted word") << QByteArray("a \"\" b") << QStringList{"a", "", "b"} << "";
    QTest::newRow("quotes join to the next word") << QByteArray("\"a\"b") << QStringList{"a", "b"} << "";
    QTest::newRow("no escapes") << QByteArray("\"a\\\" b") << QStringList{"a\\", "b"} << "";
    QTest::newRow("ends at a line feed") << QByteArray("a\nb") << QStringList{"a"} << "";
    QTest::newRow("ends at a zero byte") << QByteArray("a\0b", 3) << QStringList{"a"} << "";
    QTest::newRow("hash is ordinary") << QByteArray("#a b#") << QStringList{"#a", "b#"} << "";
    QTest::newRow("unterminated") << QByteArray("a \"b c") << QStringList{}
                                  << "unterminated string in indirect file f.rsp(3)\n";
    QTest::newRow("blank line") << QByteArray("  ") << QStringList{} << "";
}

void TestCommandLineOptions::splitWords()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, words);
    QFETCH(QString, errors);
    ToolOptions tool;
    std::vector<const char *> found = {"before"};
    QCOMPARE(tool.splitWords("f.rsp", 3, std::string_view(line.constData(), size_t(line.size())), found),
             int(words.size()));
    QStringList texts;
    for (size_t i = 1; i < found.size(); ++i)
        texts << QString::fromUtf8(found[i]);
    QCOMPARE(texts, words);
    QCOMPARE(tool.errorText(), errors);
}

void TestCommandLineOptions::unterminatedStringInText()
{
    ToolOptions tool;
    QVERIFY(tool.parseText("-v \"open", 1));
    QVERIFY(!tool.verbose); // no word of the line is used
    QCOMPARE(tool.errorText(), QStringLiteral("unterminated string in command line\n"));
    QVERIFY(tool.parseText("-v \"a b\" -o x", 1));
    QVERIFY(tool.verbose);
    QCOMPARE(tool.arguments, QStringList{"a b"});
    QCOMPARE(QString::fromUtf8(tool.output), QStringLiteral("x"));
}

void TestCommandLineOptions::nestedIndirectFiles()
{
    QVERIFY(directory.isValid());
    const QByteArray inner = path("inner.rsp").toUtf8();
    QVERIFY(writeFile(path("outer.rsp"),
                      "# options of the board\n-DA=1 @" + inner + "\n\n-o \"my file.elf\"\r\n#-DNOT=1\n"));
    QVERIFY(writeFile(path("inner.rsp"), "file1.c file#2.c\n-DB=2\n"));

    ToolOptions tool;
    const QByteArray outer = "@" + path("outer.rsp").toUtf8();
    const char *arguments[] = {"-v", outer.constData(), "last.c"};
    QVERIFY(tool.parse(3, arguments, 1));
    QCOMPARE(tool.defines, (QStringList{"-D=A=1", "-D=B=2"}));
    QCOMPARE(tool.arguments, (QStringList{"file1.c", "file#2.c", "last.c"}));
    QCOMPARE(QString::fromUtf8(tool.output), QStringLiteral("my file.elf")); // still valid after the file closed
    QCOMPARE(tool.errorText(), QString());
}

void TestCommandLineOptions::unterminatedStringInFileGivesLine()
{
    const QString file = path("bad.rsp");
    QVERIFY(writeFile(file, "# first\n\n-v \"open\n-DAFTER\n"));
    ToolOptions tool;
    tool.readIndirectFile(file.toStdString(), 1);
    QCOMPARE(tool.errorText(), QStringLiteral("unterminated string in indirect file ") + file + QStringLiteral("(3)\n"));
    QVERIFY(!tool.verbose);
    QCOMPARE(tool.defines, QStringList{"-D=AFTER"});
}

void TestCommandLineOptions::selfReferenceStopsAtDepth()
{
    const QString file = path("self.rsp");
    QVERIFY(writeFile(file, "@" + file.toUtf8() + "\n-DX\n"));
    ToolOptions tool;
    tool.readIndirectFile(file.toStdString(), 1);
    QCOMPARE(tool.errorText(), QStringLiteral("too many indirect files\n"));
    QCOMPARE(tool.defines.size(), CommandLineOptions::MaximumNesting);

    // The count starts again for the next outermost file.
    tool.readIndirectFile(file.toStdString(), 1);
    QCOMPARE(tool.defines.size(), 2 * CommandLineOptions::MaximumNesting);
}

void TestCommandLineOptions::doubleSelfReferenceIsBounded()
{
    // Naming itself twice would open 2^100 files without a total bound.
    const QString file = path("twice.rsp");
    const QByteArray reference = "@" + file.toUtf8();
    QVERIFY(writeFile(file, reference + " " + reference + "\n-DX\n"));
    ToolOptions tool;
    tool.readIndirectFile(file.toStdString(), 1);
    QCOMPARE(tool.defines.size(), CommandLineOptions::MaximumFilesPerTree);
    QVERIFY(tool.errorText().startsWith(QLatin1String("too many indirect files\n")));
}

void TestCommandLineOptions::longLinesAndManyWords()
{
    QByteArray line;
    for (int i = 0; i < 2000; ++i)
        line += "w" + QByteArray::number(i) + ' ';
    const QByteArray longWord(5000, 'y');
    line += longWord + " \"" + QByteArray(3000, 'q') + " z\"\n";
    const QString file = path("long.rsp");
    QVERIFY(writeFile(file, line));

    ToolOptions tool;
    tool.readIndirectFile(file.toStdString(), 1);
    QCOMPARE(tool.arguments.size(), 2002);
    QCOMPARE(tool.arguments.at(1999), QStringLiteral("w1999"));
    QCOMPARE(tool.arguments.at(2000), QString::fromLatin1(longWord));
    QCOMPARE(tool.arguments.at(2001).size(), 3002);

    ToolOptions text;
    QVERIFY(text.parseText(line.toStdString(), 1));
    QCOMPARE(text.arguments.size(), 2002);
}

QTEST_APPLESS_MAIN(TestCommandLineOptions)
#include "tst_commandlineoptions.moc"
