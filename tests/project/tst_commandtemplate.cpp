// Splitting command templates into commands before their macros are expanded.

#include "project/commandtemplate.h"

#include <QTest>

// Lets the test table carry OutputRedirection values as a column. The macro has to stand outside
// any namespace and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(OutputRedirection)

namespace {

// Builds a whole value in one expression for a table row. Rows without redirection use a
// default-constructed value instead.
OutputRedirection redirection(const QString &output, bool appendOutput, const QString &error, bool appendError,
                              bool errorToOutput)
{
    OutputRedirection value;
    value.standardOutput = output;
    value.appendOutput = appendOutput;
    value.standardError = error;
    value.appendError = appendError;
    value.errorToOutput = errorToOutput;
    return value;
}

} // namespace

class TestCommandTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void redirectionWithoutFile_data();
    void redirectionWithoutFile();
};

// The "commands" column holds one argument list per command, while "firstRedirection" describes
// the first command only. The macro names used in the texts are defined in split().
void TestCommandTemplate::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("commands");
    QTest::addColumn<OutputRedirection>("firstRedirection");
    const OutputRedirection none;

    // The separator is looked for before macros are expanded, so the "&&" from the value stays
    // inside one argument and does not start a second command.
    QTest::newRow("macro holding &&") << "echo $(And)" << QList<QStringList>{{"echo", "a && b"}} << none;
    // Blanks and quotes that come from a value neither split the word nor get removed: two macros
    // give exactly two arguments.
    QTest::newRow("macro holding quotes and blanks")
        << "cp $(Quoted) $(Blank)" << QList<QStringList>{{"cp", "\"x\" y", "my file.c"}} << none;
    // Redirections are recognised in the template text only, so a value starting with ">" remains
    // an ordinary argument.
    QTest::newRow("macro beginning with >") << "echo $(Arrow)" << QList<QStringList>{{"echo", ">out.txt"}} << none;
    // $(Nested) gives "-DV=$(And)", and expanding that gives "-DV=a && b", still one argument.
    QTest::newRow("macro value is expanded again") << "cc $(Nested)" << QList<QStringList>{{"cc", "-DV=a && b"}}
                                                   << none;
    // Standing alone as a word, the list yields one argument per entry, and "-I my dir" keeps its
    // blanks.
    QTest::newRow("list macro alone splices") << "cc $(Flags) main.c"
                                              << QList<QStringList>{{"cc", "-O2", "-g", "-I my dir", "main.c"}}
                                              << none;
    // As part of a longer word, the entries are joined with blanks into that single argument.
    QTest::newRow("list macro inside a word joins") << "cc -Wl,$(Flags)"
                                                    << QList<QStringList>{{"cc", "-Wl,-O2 -g -I my dir"}} << none;
    QTest::newRow("empty list macro gives no argument") << "cc $(Empty) x" << QList<QStringList>{{"cc", "x"}}
                                                        << none;
    // The two "&&" share the one blank between them, yet both count as separators. The empty part
    // between them and the one after the last are dropped, which leaves two commands.
    QTest::newRow("separator, empty parts dropped")
        << "a 1 && && b && " << QList<QStringList>{{"a", "1"}, {"b"}} << none;
    QTest::newRow("separator needs its blanks") << "a&&b c" << QList<QStringList>{{"a&&b", "c"}} << none;
    // A quoted empty word is kept as an empty argument, unlike the empty list macro above, which
    // leaves nothing.
    QTest::newRow("quoted words") << "say \"two words\" \"\"" << QList<QStringList>{{"say", "two words", ""}}
                                  << none;
    QTest::newRow("detached output file") << "gen > out.txt" << QList<QStringList>{{"gen"}}
                                          << redirection("out.txt", false, "", false, false);
    // The file name ends with its word, so the "x" after it is an argument again.
    QTest::newRow("attached appended output") << "gen >>out.txt x" << QList<QStringList>{{"gen", "x"}}
                                              << redirection("out.txt", true, "", false, false);
    // "2>&1" only sets the flag and names no error file, so standardError stays empty.
    QTest::newRow("error joins output") << "gen > log 2>&1" << QList<QStringList>{{"gen"}}
                                        << redirection("log", false, "", false, true);
    // "1>>" means the same as ">>". The blank in the value of $(Blank) does not end the file name,
    // which becomes "my file.c.err".
    QTest::newRow("error to a file, expanded as one word")
        << "gen 2> $(Blank).err 1>>o" << QList<QStringList>{{"gen"}}
        << redirection("o", true, "my file.c.err", false, false);
    // "&>" is stored as an output file plus the flag that sends errors there. A file name is one
    // word, so the list macro is joined here, although it would splice as an argument.
    QTest::newRow("both streams") << "gen &>$(Flags)" << QList<QStringList>{{"gen"}}
                                  << redirection("-O2 -g -I my dir", false, "", false, true);
}

void TestCommandTemplate::split()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, commands);
    QFETCH(OutputRedirection, firstRedirection);

    // The macros hold only a pointer to the table, so the table has to outlive the split.
    MacroTable table;
    CommandTemplateMacros macros;
    macros.table = &table;
    macros.values.insert(QStringLiteral("And"), QStringLiteral("a && b"));
    macros.values.insert(QStringLiteral("Quoted"), QStringLiteral("\"x\" y"));
    macros.values.insert(QStringLiteral("Blank"), QStringLiteral("my file.c"));
    macros.values.insert(QStringLiteral("Arrow"), QStringLiteral(">out.txt"));
    macros.values.insert(QStringLiteral("Nested"), QStringLiteral("-DV=$(And)"));
    macros.lists.insert(QStringLiteral("Flags"), {QStringLiteral("-O2"), QStringLiteral("-g"), QStringLiteral("-I my dir")});
    macros.lists.insert(QStringLiteral("Empty"), {});

    QList<TemplateCommand> result;
    QString error;
    QVERIFY(splitCommandTemplate(text, QStringLiteral(" && "), macros, result, error));
    QCOMPARE(error, QString());
    QList<QStringList> arguments;
    for (const TemplateCommand &command : result)
        arguments.append(command.arguments);
    QCOMPARE(arguments, commands);
    // Calling first() needs a non-empty result. The comparison above ensures that, as every row
    // expects at least one command.
    QCOMPARE(result.first().redirection, firstRedirection);
    for (qsizetype i = 1; i < result.size(); ++i)
        QVERIFY(result.at(i).redirection.isEmpty());
}

void TestCommandTemplate::redirectionWithoutFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("trailing >") << "gen >" << "redirection '>' names no file";
    // The separator ends the command before redirections are read, so "2>>" must not take "&&" or
    // "next" as its file name.
    QTest::newRow("trailing 2>> before a separator") << "gen 2>> && next" << "redirection '2>>' names no file";
}

void TestCommandTemplate::redirectionWithoutFile()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    MacroTable table;
    CommandTemplateMacros macros;
    macros.table = &table;
    // Starts with a leftover command, so the final check proves that a failed split clears the
    // list and does not merely leave it untouched.
    QList<TemplateCommand> result{TemplateCommand{{QStringLiteral("stale")}, {}}};
    QString message;
    QVERIFY(!splitCommandTemplate(text, QStringLiteral(" && "), macros, result, message));
    QCOMPARE(message, error);
    QVERIFY(result.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandTemplate)
#include "tst_commandtemplate.moc"
