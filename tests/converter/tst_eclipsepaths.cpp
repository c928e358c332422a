// The texts the Eclipse and uVision importers rewrite: linked-resource
// locations, include-path values and uVision definition lists.

#include "converter/eclipseimporter.h"
#include "converter/uvisionimporter.h"

#include <QHash>
#include <QTest>

// Calls the rewriting functions directly, with texts in and texts out: no workspace, file or
// process is involved. Each test function runs once for every row of the _data function of the
// same name, so a new case needs only a new row.
class tst_EclipsePaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkLocation_data();
    void linkLocation();
    void includeDirectory_data();
    void includeDirectory();
    void uvisionDefinitions_data();
    void uvisionDefinitions();
};

void tst_EclipsePaths::linkLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parent 2") << "PARENT-2-PROJECT_LOC/common/util.c" << "../../common/util.c";
    // A count of two digits is read whole: twelve steps up, not one or two.
    QTest::newRow("parent 12") << "PARENT-12-PROJECT_LOC/a.c" << QString("../").repeated(12) + "a.c";
    QTest::newRow("escaped") << "$%7BPARENT-3-PROJECT_LOC%7D/Drivers/x.c" << "../../../Drivers/x.c";
    QTest::newRow("braced") << "${PARENT-1-PROJECT_LOC}/x.c" << "../x.c";
    QTest::newRow("own project") << "PROJECT_LOC/src/a.c" << "src/a.c";
    // A virtual folder has no place on disk, so its location comes back empty. Slots that compare
    // with QCOMPARE treat null and empty strings alike.
    QTest::newRow("virtual") << "virtual:/virtual" << QString();
    QTest::newRow("absolute") << "C:/sdk/a.c" << "C:/sdk/a.c";
    QTest::newRow("path variable") << "FREERTOS_ROOT/Source/tasks.c" << "FREERTOS_ROOT/Source/tasks.c";
    // The variable is replaced only at the very start of the location; further in, it is ordinary
    // text.
    QTest::newRow("not at the start") << "x/PARENT-1-PROJECT_LOC/a.c" << "x/PARENT-1-PROJECT_LOC/a.c";
    QTest::newRow("lower-case escapes") << "$%7bPARENT-1-PROJECT_LOC%7d/a.c" << "../a.c";
    // Only the escaped braces around the variable are decoded. Other escapes such as %20 stay as
    // they are.
    QTest::newRow("escapes kept elsewhere") << "C:/My%20Files/a.c" << "C:/My%20Files/a.c";
    QTest::newRow("own project alone") << "PROJECT_LOC" << "";
    QTest::newRow("own project braced alone") << "${PROJECT_LOC}" << "";
    // The name must end where the variable ends. PROJECT_LOCATION merely begins with PROJECT_LOC
    // and stays whole, as does a braced variable followed directly by text in the next row.
    QTest::newRow("longer variable") << "PROJECT_LOCATION/a.c" << "PROJECT_LOCATION/a.c";
    QTest::newRow("brace then text") << "${PARENT-2-PROJECT_LOC}x/a.c" << "${PARENT-2-PROJECT_LOC}x/a.c";
    QTest::newRow("no count") << "PARENT--PROJECT_LOC/a.c" << "PARENT--PROJECT_LOC/a.c";
    // 99999999999 does not fit into an int; the expected result then has no step up at all, just
    // "a.c".
    QTest::newRow("count past int") << "PARENT-99999999999-PROJECT_LOC/a.c" << "a.c";
    // Large counts stop at 1000, so 5000 gives 1000 times "../" and a result of 3003 characters.
    // This bounds the memory a location can ask for.
    QTest::newRow("count capped") << "PARENT-5000-PROJECT_LOC/a.c" << QString("../").repeated(1000) + "a.c";
    // A newline as the last character still lets the variable match and is kept after the "../". A
    // newline with text behind it, as in the next row, leaves the location unchanged.
    QTest::newRow("final newline") << "PARENT-1-PROJECT_LOC\n" << "../\n";
    QTest::newRow("inner newline") << "PROJECT_LOC\nx" << "PROJECT_LOC\nx";
}

void tst_EclipsePaths::linkLocation()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    QCOMPARE(eclipseLinkLocation(location), expected);
}

void tst_EclipsePaths::includeDirectory_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "../Drivers/Inc" << "Drivers/Inc";
    QTest::newRow("relative, backslashes") << "..\\Core\\Inc" << "Core/Inc";
    // The quotes go, and the inner ${ProjName} becomes blinky, so the path is looked up as
    // /blinky/Inc.
    QTest::newRow("quoted own project") << "\"${workspace_loc:/${ProjName}/Inc}\"" << "$(SolutionDir)/blinky/Inc";
    // Project app lies in apps/app, so its name is not its path from the workspace; its own
    // directory is written as $(ProjectDir).
    QTest::newRow("nested own project") << "${workspace_loc:/app/Inc}" << "$(ProjectDir)/Inc";
    QTest::newRow("other project") << "${workspace_loc:/drivers/include}" << "$(SolutionDir)/libs/drivers/include";
    // The locator knows no such project, so its name is kept as the directory below the solution.
    QTest::newRow("unknown project") << "${workspace_loc:/other/inc}" << "$(SolutionDir)/other/inc";
    // Only a real "../" goes: other values keep their first characters.
    QTest::newRow("absolute") << "/opt/sdk/include" << "/opt/sdk/include";
    QTest::newRow("drive") << "C:\\sdk\\inc" << "C:/sdk/inc";
    QTest::newRow("variable") << "${CCS_BASE_ROOT}/arm/include" << "${CCS_BASE_ROOT}/arm/include";
    QTest::newRow("project path") << "\"${ProjDirPath}/../Source/include\"" << "$(ProjectDir)/../Source/include";
    // Without a slash this is not the "../" prefix, so it stays, unlike the "../" of the next
    // rows.
    QTest::newRow("short") << ".." << "..";
    // The build directory's parent itself: the project, not nothing.
    QTest::newRow("parent alone") << "../" << "$(ProjectDir)";
    QTest::newRow("parent alone, quoted") << "\"..\\\"" << "$(ProjectDir)";
    QTest::newRow("empty quotes") << "\"\"" << QString();
}

void tst_EclipsePaths::includeDirectory()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Maps project names to their directories in the workspace. For app and drivers the two
    // differ, so using the name as the path would show up in the results.
    const QHash<QString, QString> locations{{QStringLiteral("blinky"), QStringLiteral("blinky")},
                                            {QStringLiteral("app"), QStringLiteral("apps/app")},
                                            {QStringLiteral("drivers"), QStringLiteral("libs/drivers")}};
    QStringList asked;
    // Stands in for the real look-up and records each name asked for, so that the test can also
    // check when a look-up happens. An unknown name gives nullopt rather than an empty path.
    const EclipseProjectLocator locator = [&](const QString &name) -> std::optional<QString> {
        asked.append(name);
        const auto location = locations.constFind(name);
        return location == locations.constEnd() ? std::nullopt : std::optional<QString>(*location);
    };
    // The "nested own project" row is the one value containing "/app/", and it is converted as
    // part of app; all others belong to blinky.
    const QString project = value.contains(QLatin1String("/app/")) ? QStringLiteral("app") : QStringLiteral("blinky");
    QCOMPARE(eclipseIncludeDirectory(value, project, locator), expected);
    // Only ${workspace_loc:/...} values need to know where projects lie.
    QCOMPARE(asked.isEmpty(), !value.contains(QLatin1String("${workspace_loc:/")));
}

// Commas, blanks and tabs all separate, and a run of them counts as one. No empty entry may appear
// at the start, in the middle or at the end: ",, A ,,B" becomes "A;B", and separators alone give
// an empty list.
void tst_EclipsePaths::uvisionDefinitions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("commas and blanks") << "STM32F756xx, CORE_CM7,USE_HAL_DRIVER"
                                       << "STM32F756xx;CORE_CM7;USE_HAL_DRIVER";
    QTest::newRow("trailing comma") << "A=1,B," << "A=1;B";
    QTest::newRow("leading and repeated separators") << ",, A ,,B" << "A;B";
    QTest::newRow("blanks only") << "  X  Y\tZ " << "X;Y;Z";
    QTest::newRow("separators only") << " ,\t, " << "";
    QTest::newRow("empty") << "" << "";
}

void tst_EclipsePaths::uvisionDefinitions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(uvisionDefinitionList(text), expected);
}

// The functions under test work on plain strings, so no application object is created.
QTEST_APPLESS_MAIN(tst_EclipsePaths)
#include "tst_eclipsepaths.moc"
