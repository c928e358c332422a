// Reading wsconvert's command line into the option state.

#include "converter/commandline.h"
#include "converter/converteroptions.h"
#include "support/hexception.h"

#include <QTest>

namespace {

// Puts the program name in front, as in a real argument list, so the tests spell out just the
// words after it. line({}) is therefore a list of one element, not an empty one.
QStringList line(std::initializer_list<const char *> words)
{
    QStringList arguments{QStringLiteral("wsconvert")};
    for (const char *word : words)
        arguments.append(QString::fromUtf8(word));
    return arguments;
}

// Turns a parse error into a comparable string. When nothing is thrown the result is a null
// QString, which differs from any non-empty expected message, so a row whose command line is
// wrongly accepted fails. An exception of another type is not caught here.
QString failure(const QStringList &arguments)
{
    ConverterOptions options;
    try {
        parseCommandLine(arguments, options);
    } catch (const HException &exception) {
        return QString::fromStdString(exception.message);
    }
    return QString();
}

} // namespace

// Qt Test calls a slot named like a test plus _data first and then runs that test once for each
// row it added. Each test starts from a fresh ConverterOptions, so no row sees what an earlier one
// parsed.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void templatesPath_data();
    void templatesPath();
    void listsAccumulate();
    void inputsAnywhere();
    void actions_data();
    void actions();
    void errors_data();
    void errors();
    void propertySetting_data();
    void propertySetting();
    void ineffectiveOptions_data();
    void ineffectiveOptions();
};

void tst_CommandLine::defaults()
{
    const ConverterOptions options;
    // The default is written out here, while the "add to the default" row below asks the class for
    // it. A changed default thus fails here and not there.
    QCOMPARE(options.projectTemplatesPath,
             QStringLiteral("$(StudioDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                            "$(TargetsDir)/*/project_templates*.xml;$(TargetsDir)/*/*/project_templates*.xml"));
    QVERIFY(!options.expandTemplates);
    QVERIFY(options.fileFilters.isEmpty());
}

void tst_CommandLine::templatesPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // Setting replaces the default with "a"; adding then appends ";b", which gives "a;b".
    QTest::newRow("set, then add") << line({"iar2kwp", "-templatesfile", "a", "-addtemplatesfile", "b"}) << "a;b";
    // Setting also discards what was added before it: the added "b" is lost and "a" alone remains.
    QTest::newRow("add, then set") << line({"iar2kwp", "-addtemplatesfile", "b", "-templatesfile", "a"}) << "a";
    QTest::newRow("last set wins") << line({"iar2kwp", "-templatesfile", "a", "-templatesfile", "c"}) << "c";
    QTest::newRow("add to the default")
        << line({"iar2kwp", "-addtemplatesfile", "b"})
        << ConverterOptions::defaultProjectTemplatesPath() + QStringLiteral(";b");
}

void tst_CommandLine::templatesPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    ConverterOptions options;
    parseCommandLine(arguments, options);
    QCOMPARE(options.projectTemplatesPath, expected);
}

void tst_CommandLine::listsAccumulate()
{
    ConverterOptions options;
    const CommandLine result =
        parseCommandLine(line({"uvision2kwp", "-D", "A=1", "-I", "inc", "-D", "-B", "-P", "p=v", "-P", "q=",
                               "-executable-template", "e1", "-executable-template", "e2", "-library-template", "l",
                               "-filter-file", "*.txt", "-filter-definition", "DEBUG*", "-expand-templates",
                               "-rootuserdir", "r1", "-rootuserdir", "r2", "-verbose", "-c-vector-table", "p.uvprojx"}),
                         options);
    QCOMPARE(result.action, CommandLine::Convert);
    QCOMPARE(result.command, CommandLine::UVision);
    QCOMPARE(options.extraDefinitions, (QStringList{"A=1", "-B"})); // a value may begin with '-'
    QCOMPARE(options.extraIncludeDirectories, QStringList{"inc"});
    QCOMPARE(options.extraProperties, (QStringList{"p=v", "q="}));
    // A template is a single value, not a list: e2 replaces e1. The two -rootuserdir options below
    // behave alike and leave r2.
    QCOMPARE(options.executableTemplate, QStringLiteral("e2"));
    QCOMPARE(options.libraryTemplate, QStringLiteral("l"));
    QCOMPARE(options.fileFilters.size(), 1);
    // Besides the count, the filter is tried on a name, so a pattern that is stored but does not
    // match would be noticed.
    QVERIFY(isFilteredOut(options.fileFilters, QStringLiteral("readme.txt")));
    QCOMPARE(options.definitionFilters.size(), 1);
    // The definition is tested together with its value: DEBUG* has to cover the whole of
    // "DEBUG=1".
    QVERIFY(isFilteredOut(options.definitionFilters, QStringLiteral("DEBUG=1")));
    QVERIFY(options.expandTemplates);
    QVERIFY(options.verbose);
    QVERIFY(result.hasRootUserDirectory);
    QCOMPARE(result.rootUserDirectory, QStringLiteral("r2"));
}

void tst_CommandLine::inputsAnywhere()
{
    ConverterOptions options;
    // Inputs may stand on both sides of an option, and the empty word is kept as an input in its
    // place instead of being dropped.
    const CommandLine result = parseCommandLine(line({"iar2kwp", "a.eww", "-verbose", "", "b.eww"}), options);
    QCOMPARE(result.inputs, (QStringList{"a.eww", "", "b.eww"}));
}

void tst_CommandLine::actions_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The column holds int, and Qt Test checks the type of each streamed value against its column,
    // so the rows have to cast the enumerators.
    QTest::addColumn<int>("action");
    QTest::newRow("nothing") << line({}) << int(CommandLine::Usage);
    // Command names are case-sensitive. An unknown one is reported through the action, not by an
    // exception as for an unknown option.
    QTest::newRow("unknown command") << line({"IAR2KWP"}) << int(CommandLine::UnknownCommand);
    QTest::newRow("help alone") << line({"-help"}) << int(CommandLine::Help);
    QTest::newRow("help later") << line({"eclipse2kwp", "x", "-help"}) << int(CommandLine::Help);
    // Only the Eclipse command has a default input, the working directory.
    QTest::newRow("command alone") << line({"eclipse2kwp"}) << int(CommandLine::Convert);
    // An option does not count as an input, so -verbose leaves the input missing.
    QTest::newRow("uvision2kwp without input") << line({"uvision2kwp", "-verbose"}) << int(CommandLine::MissingInput);
    QTest::newRow("iar2kwp without input") << line({"iar2kwp"}) << int(CommandLine::MissingInput);
    QTest::newRow("uvision2kwp with input") << line({"uvision2kwp", "a.uvprojx"}) << int(CommandLine::Convert);
}

void tst_CommandLine::actions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    ConverterOptions options;
    QCOMPARE(int(parseCommandLine(arguments, options).action), action);
}

void tst_CommandLine::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The line ends where the value of -D should follow, so there is no word left to take.
    QTest::newRow("-D last") << line({"iar2kwp", "-D"}) << "argument expected";
    // uvision2kwp accepts this option, as listsAccumulate() shows; with another command it gets
    // the same message as an option that does not exist.
    QTest::newRow("-c-vector-table with iar2kwp") << line({"iar2kwp", "-c-vector-table"})
                                                  << "unknown option -c-vector-table";
    QTest::newRow("unknown") << line({"eclipse2kwp", "--verbose"}) << "unknown option --verbose";
    QTest::newRow("-P without =") << line({"eclipse2kwp", "-P", "name"})
                                  << "malformed value 'name' after -P (expected property=value)";
}

void tst_CommandLine::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(failure(arguments), message);
}

void tst_CommandLine::propertySetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "a=b" << true << "a" << "b";
    QTest::newRow("empty value") << "a=" << true << "a" << "";
    // The first '=' separates the name from the value, so later ones stay in the value: "a=b=c"
    // gives "a" and "b=c".
    QTest::newRow("= in value") << "a=b=c" << true << "a" << "b=c";
    QTest::newRow("no =") << "a" << false << "" << "";
    // A value may be empty, but a name may not.
    QTest::newRow("no name") << "=b" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void tst_CommandLine::propertySetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, ok);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QString gotProperty;
    QString gotValue;
    // Both strings start out empty, and the rejected rows expect them to be empty afterwards: a
    // failed split must not leave half a result behind.
    QCOMPARE(splitPropertySetting(setting, gotProperty, gotValue), ok);
    QCOMPARE(gotProperty, property);
    QCOMPARE(gotValue, value);
}

// The options that change nothing in the conversion, each named once in
// the order first given.
void tst_CommandLine::ineffectiveOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("every option acts") << line({"eclipse2kwp", "-D", "A", "-I", "i", "-filter-definition", "D*",
                                                "-filter-file", "*.s", "-P", "p=v", "-verbose", "-templatesfile",
                                                "t", "-expand-templates", "ws"})
                                       << QStringList();
    // -I occurs twice but is reported once, and before -D because it came first.
    QTest::newRow("named once, in order")
        << line({"uvision2kwp", "-I", "a", "-D", "A", "-I", "b", "p.uvprojx"})
        << QStringList{"-I has no effect with uvision2kwp", "-D has no effect with uvision2kwp"};
    // The row above passes -templatesfile together with -expand-templates and expects no warning;
    // here the expansion is missing, so the path would go unused.
    QTest::newRow("templates read only to expand them")
        << line({"eclipse2kwp", "-addtemplatesfile", "t", "ws"})
        << QStringList{"-addtemplatesfile has no effect without -expand-templates"};
    QTest::newRow("iar2kwp uses only -rootuserdir")
        << line({"iar2kwp", "-rootuserdir", "r", "-library-template", "L", "w.eww"})
        << QStringList{"-library-template has no effect with iar2kwp"};
}

void tst_CommandLine::ineffectiveOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, warnings);
    ConverterOptions options;
    // Ineffective options are no errors: parsing completes and returns the warnings. The whole
    // list is compared, so order and repetition matter.
    QCOMPARE(parseCommandLine(arguments, options).warnings, warnings);
}

// A QCoreApplication is enough, as no test needs a window system. The .moc include that follows is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
