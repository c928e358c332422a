#include "support/gui/guihost.h"

#include "tests/guitest.h"

#include <QMainWindow>
#include <QSignalSpy>

#include <memory>

namespace {

// A host as the main window would be: fixed answers, and it remembers what it
// was asked to do.
class RecordingHost : public GuiHost
{
public:
    explicit RecordingHost(QWidget *window) : m_window(window) {}

    QWidget *mainWindow() const override { return m_window; }
    QIcon mainWindowIcon() const override
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
    MacroTable *macroTable() const override { return fakePointer<MacroTable>(0x10); }
    ProjectSystem *projectSystem() const override { return fakePointer<ProjectSystem>(0x20); }
    ProjectElement *activeProject() const override { return fakePointer<ProjectElement>(0x30); }
    void closeActiveMenu() override { ++closedMenus; }
    void openLink(const QString &text) override { links.append(text); }

    int closedMenus = 0;
    QStringList links;

private:
    // Distinct addresses that only get compared, never followed.
    template <typename T>
    static T *fakePointer(quintptr address)
    {
        return reinterpret_cast<T *>(address);
    }
    QWidget *m_window;
};

} // namespace

class TestGuiHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and data row, also when a check has returned
    // early.
    void cleanup() { setGuiHost(nullptr); }

    void standInAnswersNothing()
    {
        GuiHost *host = guiHost();
        QVERIFY(host);
        QCOMPARE(host->mainWindow(), nullptr);
        QVERIFY(host->mainWindowIcon().isNull());
        QCOMPARE(host->macroTable(), nullptr);
        QCOMPARE(host->projectSystem(), nullptr);
        QCOMPARE(host->activeProject(), nullptr);
        host->closeActiveMenu();
        host->openLink(QStringLiteral("https://example.org/"));
        QCOMPARE(guiHost(), host);
    }

    void installedHostAnswers()
    {
        QMainWindow window;
        RecordingHost host(&window);
        // Taken before the installation, so that the end of the test can check that the very same
        // object comes back.
        GuiHost *const standIn = guiHost();
        setGuiHost(&host);
        QCOMPARE(guiHost(), &host);
        QCOMPARE(guiHost()->mainWindow(), &window);
        QVERIFY(!guiHost()->mainWindowIcon().isNull());
        QCOMPARE(reinterpret_cast<quintptr>(guiHost()->macroTable()), quintptr(0x10));
        QCOMPARE(reinterpret_cast<quintptr>(guiHost()->projectSystem()), quintptr(0x20));
        QCOMPARE(reinterpret_cast<quintptr>(guiHost()->activeProject()), quintptr(0x30));
        guiHost()->closeActiveMenu();
        guiHost()->openLink(QStringLiteral("action://build"));
        QCOMPARE(host.closedMenus, 1);
        QCOMPARE(host.links, QStringList{QStringLiteral("action://build")});

        setGuiHost(nullptr);
        QCOMPARE(guiHost(), standIn);
        QCOMPARE(guiHost()->mainWindow(), nullptr);
    }

    void dyingHostUninstallsItself_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("another host installed") << false;
    }
    void dyingHostUninstallsItself()
    {
        QFETCH(bool, installed);
        GuiHost *const standIn = guiHost();
        RecordingHost survivor(nullptr);
        auto dying = std::make_unique<RecordingHost>(nullptr);
        // The cast gives both arms of the conditional one type. In the second row survivor is
        // installed, and the death of a host that is not installed must leave it in place.
        setGuiHost(installed ? dying.get() : static_cast<GuiHost *>(&survivor));
        dying.reset();
        QCOMPARE(guiHost(), installed ? standIn : static_cast<GuiHost *>(&survivor));
        // Makes a virtual call through the pointer, beyond comparing addresses; survivor also has
        // a null window, so one expectation serves both rows.
        QCOMPARE(guiHost()->mainWindow(), nullptr);
    }

    void colorSchemeSignalReachesListeners()
    {
        RecordingHost host(nullptr);
        setGuiHost(&host);
        QSignalSpy spy(guiHost(), &GuiHost::colorSchemeUpdated);
        Q_EMIT host.colorSchemeUpdated();
        QCOMPARE(spy.count(), 1);

        setGuiHost(nullptr);
        QSignalSpy onStandIn(guiHost(), &GuiHost::colorSchemeUpdated);
        QVERIFY(onStandIn.isValid());
        Q_EMIT guiHost()->colorSchemeUpdated();
        QCOMPARE(onStandIn.count(), 1);
    }
};

TESSARY_GUI_TEST_MAIN(TestGuiHost)

#include "tst_guihost.moc"
