#include "widgets/menus/studiotoolbar.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"

#include <QMainWindow>
#include <QString>
#include <QTest>

namespace {

// Answers the toolbar's two questions from plain fields, so a test changes the answers by
// assignment.
class PerspectiveHost : public WindowOnlyGuiHost
{
public:
    using WindowOnlyGuiHost::WindowOnlyGuiHost;
    QString currentPerspective() const override { return perspective; }
    bool restoringLayout() const override { return restoring; }
    QString perspective;
    bool restoring = false;
};

// Each test its own title, so that no test reads another's stored values.
struct Fixture
{
    // Edit and Debug are given a default of shown before the window appears. Settings are keyed by
    // the bar's title, which is why each test passes its own.
    explicit Fixture(const QString &title) : host(&window), bar(title, &window, "Bar")
    {
        setGuiHost(&host);
        window.addToolBar(&bar);
        bar.perspectiveSetting(QStringLiteral("Edit"), true);
        bar.perspectiveSetting(QStringLiteral("Debug"), true);
        host.perspective = QStringLiteral("Edit");
        window.show();
    }
    // Runs before the members are destroyed, so the bar goes down with no host installed. The
    // members then die in reverse order, the bar before the window; the other way round the
    // window, as its parent, would delete a member.
    ~Fixture() { setGuiHost(nullptr); }
    // The false has no effect on Edit and Debug, whose settings the constructor has already made
    // with true.
    QString stored(const QString &perspective) { return bar.perspectiveSetting(perspective, false)->propertyValue(); }

    QMainWindow window;
    PerspectiveHost host;
    StudioToolBar bar;
};

} // namespace

class TestToolBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsPerPerspective_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first named") << QStringLiteral("Edit") << true;
        QTest::newRow("second named") << QStringLiteral("Debug") << true;
        // Browse has no setting yet when it is applied, and a perspective nobody named starts
        // hidden.
        QTest::newRow("not named") << QStringLiteral("Browse") << false;
    }
    void defaultsPerPerspective()
    {
        QFETCH(QString, perspective);
        QFETCH(bool, shown);
        Fixture fixture(QStringLiteral("Defaults ") + perspective);
        fixture.bar.applyPerspective(perspective);
        QCOMPARE(!fixture.bar.isHidden(), shown);
    }

    void hidingByHandIsRemembered()
    {
        Fixture fixture(QStringLiteral("Build"));
        fixture.bar.applyPerspective(QStringLiteral("Edit"));
        QVERIFY(!fixture.bar.isHidden());
        // The host names Edit here, so "No" is stored for Edit and the bar stays shown in Debug.
        fixture.bar.hide();
        QCOMPARE(fixture.stored(QStringLiteral("Edit")), QStringLiteral("No"));
        QCOMPARE(fixture.bar.perspectiveSetting(QStringLiteral("Edit"), true)->propertyClass()->name(),
                 QStringLiteral("Environment/Build Toolbar/Perspectives/Edit/Show"));
        // The host changes first, then the bar: whatever the bar records during the switch is
        // filed under the new perspective.
        fixture.host.perspective = QStringLiteral("Debug");
        fixture.bar.applyPerspective(QStringLiteral("Debug"));
        QVERIFY(!fixture.bar.isHidden());
        fixture.host.perspective = QStringLiteral("Edit");
        fixture.bar.applyPerspective(QStringLiteral("Edit"));
        QVERIFY(fixture.bar.isHidden());
        QCOMPARE(fixture.stored(QStringLiteral("Debug")), QStringLiteral("Yes"));
    }

    void switchingRecordsNothing()
    {
        Fixture fixture(QStringLiteral("Switch"));
        fixture.bar.applyPerspective(QStringLiteral("Edit"));
        // The host still names Edit: a recorded hide would land there.
        fixture.bar.applyPerspective(QStringLiteral("Browse"));
        QVERIFY(fixture.bar.isHidden());
        QCOMPARE(fixture.stored(QStringLiteral("Edit")), QStringLiteral("Yes"));
    }

    void restoringRecordsNothing()
    {
        Fixture fixture(QStringLiteral("Restore"));
        fixture.bar.applyPerspective(QStringLiteral("Edit"));
        fixture.host.restoring = true;
        fixture.bar.hide();
        QCOMPARE(fixture.stored(QStringLiteral("Edit")), QStringLiteral("Yes"));
        fixture.host.restoring = false;
        // Hiding a bar that is already hidden changes nothing, so it has to be shown before the
        // second hide can be recorded.
        fixture.bar.show();
        fixture.bar.hide();
        QCOMPARE(fixture.stored(QStringLiteral("Edit")), QStringLiteral("No"));
    }

    void definition_data()
    {
        QTest::addColumn<bool>("defaultShown");
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("shown") << true << QStringLiteral("Yes");
        QTest::newRow("hidden") << false << QStringLiteral("No");
    }
    void definition()
    {
        QFETCH(bool, defaultShown);
        QFETCH(QString, defaultText);
        QMainWindow window;
        StudioToolBar bar(QStringLiteral("Trace"), &window, "TraceBar");
        EnvironmentPropertyValue *value = bar.perspectiveSetting(QStringLiteral("Analyze"), defaultShown);
        // The title and the perspective both enter the name: "Trace" and "Analyze" give the path
        // compared below.
        const PropertyClass *definition = value->propertyClass();
        QCOMPARE(definition->name(), QStringLiteral("Environment/Trace Toolbar/Perspectives/Analyze/Show"));
        QCOMPARE(definition->type(), PropertyClass::Boolean);
        // Given as "Perspective Settings"; definitions drop the suffix.
        QCOMPARE(definition->group(), QStringLiteral("Perspective"));
        QCOMPARE(definition->shortDescription(), QStringLiteral("Show Trace Toolbar"));
        QCOMPARE(value->description(),
                 QStringLiteral("Show or hide the Trace toolbar in the Analyze perspective"));
        QCOMPARE(definition->defaultValue(), defaultText);
        // Made once: a later default changes nothing.
        QCOMPARE(bar.perspectiveSetting(QStringLiteral("Analyze"), !defaultShown)->propertyClass(), definition);
    }
};

TESSARY_GUI_TEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
