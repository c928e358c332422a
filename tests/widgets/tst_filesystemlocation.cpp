/*
 * Checks how FileSystemLocationSelectorComboBox picks its mode, shortens a path to a macro for
 * display and expands it again in fileName(). init() builds temporary settings and a solution tree
 * with one project, and cleanup() takes them down, around each data row. The macro names to try
 * come from an environment setting and their directories from the tree's toolMacros, so shortening
 * by a listed macro needs both. The boxes are handed a property value and find the settings by
 * themselves.
 */
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/inputs/filesystemlocationselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The project's file selector: files below a replacement macro's directory
// are shown through the macro and read back expanded.
class TestFileSystemLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void modeFollowsTheType_data();
    void modeFollowsTheType();
    void shownWithMacros_data();
    void shownWithMacros();
    void readBackExpanded();
    void otherValuesKeepTheText();

private:
    // Not reset in cleanup(): the assignment in the next init() removes the old directory, when
    // the settings with paths in it are already gone.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<SolutionTree> m_tree;
    // Comes from m_tree and is not cleared in cleanup(), so it may be used only between init() and
    // cleanup().
    ProjectElement *m_project = nullptr;
    // m_value is built from a raw pointer to this definition, so the definition has to outlive it.
    std::unique_ptr<PropertyClass> m_definition;
    std::unique_ptr<ProjectPropertyValue> m_value;
};

void TestFileSystemLocation::init()
{
    m_directory = std::make_unique<QTemporaryDir>();
    // A failure returns from init(), and Qt Test then skips the test function, so half-built
    // fields are not used.
    QVERIFY(m_directory->isValid());
    m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                       m_directory->filePath(QStringLiteral("version")),
                                                       QStringList{QStringLiteral("UTF-8")});
    // The solution lies in /w, the project directory is /w/p.
    m_tree = std::make_unique<SolutionTree>();
    m_project = m_tree->add(m_tree->solution, QStringLiteral("project"), QStringLiteral("P"));
    m_tree->set(m_project, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("p"));
    m_tree->system.toolMacros.insert(QStringLiteral("SDK"), QStringLiteral("/opt/sdk"));
    // Top is a parent of the project directory, so /w/p/a.c lies below both and the order of the
    // candidates becomes visible.
    m_tree->system.toolMacros.insert(QStringLiteral("Top"), QStringLiteral("/w"));
    m_definition = testDefinition(QStringLiteral("linker_script_file"), PropertyClass::FileName);
    m_value = std::make_unique<ProjectPropertyValue>(&m_tree->system, m_definition.get(), QStringLiteral("Debug"),
                                                     m_project);
}

void TestFileSystemLocation::cleanup()
{
    // The value goes first because it was built from pointers into the tree.
    m_value.reset();
    m_tree.reset();
    m_settings.reset();
}

void TestFileSystemLocation::modeFollowsTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::newRow("file name") << int(PropertyClass::FileName) << 0;
    QTest::newRow("directory") << int(PropertyClass::DirPath) << 1;
    // A bare number, which modeFollowsTheType() casts to the enum. The -1 of the last row is not
    // cast; it stands for a box without a value.
    QTest::newRow("type 18: any name") << 18 << 2;
    QTest::newRow("string") << int(PropertyClass::String) << 0;
    QTest::newRow("no value") << -1 << 0;
}

void TestFileSystemLocation::modeFollowsTheType()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    // Declared outside the branch so that both outlive the box. With -1 they stay null, and the
    // box must report mode 0 and a null value.
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<ProjectPropertyValue> value;
    if (type >= 0) {
        definition = testDefinition(QStringLiteral("some_path"), static_cast<PropertyClass::Type>(type));
        value = std::make_unique<ProjectPropertyValue>(&m_tree->system, definition.get(), QStringLiteral("Debug"),
                                                       m_project);
    }
    FileSystemLocationSelectorComboBox box(value.get());
    QCOMPARE(box.mode(), mode);
    QCOMPARE(box.propertyValue(), value.get());
}

// A listed macro comes before the project directory even where the latter lies deeper: with Top at
// /w, /w/p/a.c becomes $(Top)/p/a.c and not $(ProjectDir)/a.c.
void TestFileSystemLocation::shownWithMacros_data()
{
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QStringList sdk{QStringLiteral("SDK")};
    QTest::newRow("below a listed macro") << sdk << "/opt/sdk/inc/a.h" << "$(SDK)/inc/a.h";
    QTest::newRow("below the project directory") << sdk << "/w/p/src/a.c" << "$(ProjectDir)/src/a.c";
    QTest::newRow("in the project directory") << sdk << "/w/p/a.c" << "$(ProjectDir)/a.c";
    // Dots are folded before the comparison: /w/q/../p/./x.c is /w/p/x.c, which lies below /w/p.
    QTest::newRow("folded first") << sdk << "/w/q/../p/./x.c" << "$(ProjectDir)/x.c";
    QTest::newRow("listed macro first") << QStringList{QStringLiteral("Top")} << "/w/p/a.c" << "$(Top)/p/a.c";
    // Nowhere is listed but has no entry in toolMacros, so the search goes on to the project
    // directory.
    QTest::newRow("undefined macro skipped") << QStringList{QStringLiteral("Nowhere")} << "/w/p/a.c"
                                             << "$(ProjectDir)/a.c";
    QTest::newRow("outside every directory") << sdk << "/other/b.c" << "/other/b.c";
    QTest::newRow("outside, normalised") << sdk << "/other//x/../b.c" << "/other/b.c";
    // Relative to /w/p this is ..old/a.c; a test for two leading dots alone would take it for a
    // path outside.
    QTest::newRow("a folder whose name starts with two dots") << sdk << "/w/p/..old/a.c" << "$(ProjectDir)/..old/a.c";
    // /w/p is a prefix of this text but not a parent directory, so whole path components have to
    // match.
    QTest::newRow("a sibling with a longer name") << sdk << "/w/p2/c.c" << "/w/p2/c.c";
    QTest::newRow("the directory itself") << sdk << "/w/p" << "/w/p";
    QTest::newRow("already with a macro") << sdk << "$(SDK)/x.h" << "$(SDK)/x.h";
    QTest::newRow("relative") << sdk << "src/a.c" << "src/a.c";
}

void TestFileSystemLocation::shownWithMacros()
{
    QFETCH(QStringList, macros);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    EnvironmentPropertyValue *setting =
        m_settings->setting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros"));
    QVERIFY(setting);
    // Set before the box exists, so the result does not depend on when the box reads the list.
    setting->setStringList(macros);
    FileSystemLocationSelectorComboBox box(m_value.get());
    box.setFileName(text);
    QCOMPARE(box.lineEdit()->text(), shown);
}

void TestFileSystemLocation::readBackExpanded()
{
    // No macro list is set here, and with the defaults /opt/sdk stays as it is: a tool macro must
    // also be listed. The project directory needs no listing.
    FileSystemLocationSelectorComboBox box(m_value.get());
    box.setFileName(QStringLiteral("/opt/sdk/inc/a.h"));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("/opt/sdk/inc/a.h"));
    box.setFileName(QStringLiteral("$(ProjectDir)/src/a.c"));
    QCOMPARE(box.fileName(), QStringLiteral("/w/p/src/a.c"));
    box.setFileName(QStringLiteral("/w/p/b.c"));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("$(ProjectDir)/b.c"));
    QCOMPARE(box.fileName(), QStringLiteral("/w/p/b.c"));
}

// A setting of the environment, or no value, is edited as plain text.
void TestFileSystemLocation::otherValuesKeepTheText()
{
    EnvironmentPropertyValue *setting =
        m_settings->setting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros"));
    // The casts give the braced list one element type. In both rounds the dots are not folded on
    // the way in and the macro is not expanded on the way out.
    for (PropertyValue *value : {static_cast<PropertyValue *>(setting), static_cast<PropertyValue *>(nullptr)}) {
        FileSystemLocationSelectorComboBox box(value);
        box.setFileName(QStringLiteral("/w/p/../p/a.c"));
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("/w/p/../p/a.c"));
        box.setFileName(QStringLiteral("$(ProjectDir)/a.c"));
        QCOMPARE(box.fileName(), QStringLiteral("$(ProjectDir)/a.c"));
    }
}

TESSARY_GUI_TEST_MAIN(TestFileSystemLocation)
#include "tst_filesystemlocation.moc"
