// The main window's source-control wiring: the one system made over the
// installation's provider list, the settings handed to it, the window's own
// failure boxes and log, and the provider's extra commands in the
// source-control menu.

#include "mainwindow/studiowindow/studiosourcecontrol.h"
#include "mainwindow/studiowindow/studiosourcecontrolui.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "support/installation.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/projectexplorer/providertree.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

namespace {

// One full provider with a setting under the source-control prefix and one
// outside it.
const QByteArray providerList = "<list><p name='Alpha' dll='libtestscprovider.so'>"
                                "<property name='Environment/Source Code Control/Alpha Level' type='String' "
                                "default='3'/>"
                                "<property name='Environment/Alpha Elsewhere' type='String' default='x'/>"
                                "</p></list>";

// The installation directory points into a provider tree while it lives.
struct Installation
{
    explicit Installation(const QByteArray &list)
    {
        made = tree.make(list);
        setInstallDirectory(tree.binPath(QStringLiteral("studio")), 1);
    }
    // A folder that does not exist gives the empty directory the tests
    // start with.
    ~Installation()
    {
        setInstallDirectory((previous.isEmpty() ? tree.installation() + QLatin1String("/gone") : previous)
                                + QLatin1String("/bin/studio"),
                            1);
    }

    QString previous = installDirectory().toString();
    ProviderTree tree;
    bool made = false;
};

// What the next modal box says; the box is then closed (its escape code).
// It is looked for until it shows: the command runs events before it opens.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxCloser::closeBox);
        m_timer.start(20);
    }

    QString text;
    QString detailText;

private:
    void closeBox()
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_timer.stop();
        text = box->text();
        if (auto *detail = box->findChild<QPlainTextEdit *>())
            detailText = detail->toPlainText();
        box->close();
    }

    QTimer m_timer;
};

QStringList itemTexts(const QList<QAction *> &items)
{
    QStringList texts;
    for (const QAction *item : items)
        texts.append(item->text());
    return texts;
}

} // namespace

class TestSourceControlWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qunsetenv("TESTSCPROVIDER_OWNERS");
        qunsetenv("TESTSCPROVIDER_EXTRA");
        qunsetenv("TESTSCPROVIDER_COMMAND");
    }

    // The window makes, loads and publishes the system, and withdraws it.
    void windowOwnsTheOneSystem()
    {
        StudioSettings settings;
        Installation installation(providerList);
        QVERIFY(installation.made);
        {
            TestStudioWindow window;
            SourceCodeControlSystem *system = window.sourceControl()->system();
            QVERIFY(system);
            QCOMPARE(sourceCodeControlSystem, system);
            QCOMPARE(system->providerListPath(), installation.tree.binPath(QStringLiteral("scproviders.xml")));
            QVERIFY(system->findProvider(QStringLiteral("Alpha")));
            QVERIFY(system->findProvider(QStringLiteral("Alpha"))->interface);
            QVERIFY(installation.tree.calls().contains(QStringLiteral("1 initialise")));
            QCOMPARE(SourceControl::instance().ui(), window.sourceControl()->ui());
        }
        QVERIFY(!sourceCodeControlSystem);
        QVERIFY(!currentSourceControlInterface);
        QVERIFY(dynamic_cast<RecordingSourceControlUi *>(SourceControl::instance().ui()));
    }

    // A missing list is no error: no providers, nothing shown.
    void missingListGivesNoProviders()
    {
        StudioSettings settings;
        Installation installation(providerList);
        QVERIFY(QFile::remove(installation.tree.binPath(QStringLiteral("scproviders.xml"))));
        TestStudioWindow window;
        QVERIFY(window.sourceControl()->system()->providers().empty());
        QCOMPARE(sourceCodeControlSystem, window.sourceControl()->system());
    }

    // Only keys under the source-control prefix reach the providers.
    void handsSourceControlSettingsOn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("passed");
        QTest::newRow("under the prefix") << QStringLiteral("Environment/Source Code Control/Alpha Level") << true;
        QTest::newRow("a provider's setting elsewhere") << QStringLiteral("Environment/Alpha Elsewhere") << false;
    }
    void handsSourceControlSettingsOn()
    {
        QFETCH(QString, key);
        QFETCH(bool, passed);
        StudioSettings settings;
        Installation installation(providerList);
        TestStudioWindow window;
        const QString call = QStringLiteral("1 setProperty ") + key + QStringLiteral("=changed");
        QVERIFY(!installation.tree.calls().contains(call));
        settings.set(key, QStringLiteral("changed"));
        QCOMPARE(installation.tree.calls().contains(call), passed);
    }

    // The menu shows the current provider's extra commands, replacing the
    // earlier ones; without a provider it is left alone.
    void menuOffersExtraCommands()
    {
        StudioSettings settings;
        Installation installation(providerList);
        TestStudioWindow window;
        StudioSourceControl *sourceControl = window.sourceControl();
        QMenu menu;
        menu.addAction(QStringLiteral("Commit"));
        sourceControl->attachMenu(&menu);

        Q_EMIT menu.aboutToShow(); // no provider is connected
        QVERIFY(sourceControl->extraItems().isEmpty());
        QCOMPARE(menu.actions().size(), 1);

        qputenv("TESTSCPROVIDER_OWNERS", ",1,");
        SourceControlConnectionInfo info;
        SourceCodeControlSystem *system = sourceControl->system();
        system->setCurrentProvider(system->findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
        QVERIFY(system->currentProvider());
        Q_EMIT menu.aboutToShow();
        Q_EMIT menu.aboutToShow();
        QCOMPARE(itemTexts(sourceControl->extraItems()), (QStringList{"Cleanup", "Caf\u00e9"}));
        QCOMPARE(itemTexts(menu.actions()), (QStringList{"Commit", "Cleanup", "Caf\u00e9"}));

        sourceControl->activatedExtraCommand(1);
        QCOMPARE(sourceControl->selectedExtraCommand(), QStringLiteral("Caf\u00e9"));
        sourceControl->activatedExtraCommand(2);
        QVERIFY(sourceControl->selectedExtraCommand().isEmpty());

        system->setCurrentProvider(nullptr);
        Q_EMIT menu.aboutToShow();
        QCOMPARE(itemTexts(menu.actions()), (QStringList{"Commit", "Cleanup", "Caf\u00e9"}));
    }

    // A menu that goes before the window takes its items with it; the
    // next menu gets fresh ones and the window's end deletes those.
    void menuMayGoFirst()
    {
        StudioSettings settings;
        Installation installation(providerList);
        qputenv("TESTSCPROVIDER_OWNERS", ",1,");
        TestStudioWindow window;
        StudioSourceControl *sourceControl = window.sourceControl();
        SourceControlConnectionInfo info;
        SourceCodeControlSystem *system = sourceControl->system();
        system->setCurrentProvider(system->findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
        auto first = std::make_unique<QMenu>();
        sourceControl->attachMenu(first.get());
        Q_EMIT first->aboutToShow();
        QCOMPARE(sourceControl->extraItems().size(), 2);
        first.reset();
        QVERIFY(sourceControl->extraItems().isEmpty());
        QMenu second;
        sourceControl->attachMenu(&second);
        Q_EMIT second.aboutToShow();
        QCOMPARE(itemTexts(second.actions()), (QStringList{"Cleanup", "Caf\u00e9"}));
    }

    // Choosing an item runs the command in a log group; a refusal is shown
    // in the window's box without the password.
    void itemRunsExtraCommand_data()
    {
        QTest::addColumn<QByteArray>("wanted");
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("succeeds") << QByteArray("Cleanup") << false;
        QTest::newRow("refused") << QByteArray("Other") << true;
    }
    void itemRunsExtraCommand()
    {
        QFETCH(QByteArray, wanted);
        QFETCH(bool, boxShown);
        StudioSettings settings;
        Installation installation(providerList);
        qputenv("TESTSCPROVIDER_OWNERS", ",1,");
        qputenv("TESTSCPROVIDER_EXTRA", wanted);
        qputenv("TESTSCPROVIDER_COMMAND", "printf|%s\\n|--password=pa55");
        TestStudioWindow window;
        StudioSourceControl *sourceControl = window.sourceControl();
        SourceCodeControlSystem *system = sourceControl->system();
        SourceControlConnectionInfo info;
        system->setCurrentProvider(system->findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
        system->addSecret(QStringLiteral("pa55"));
        QMenu menu;
        sourceControl->attachMenu(&menu);
        Q_EMIT menu.aboutToShow();
        QCOMPARE(sourceControl->extraItems().size(), 2);
        SourceControl::instance().clearLog();

        BoxCloser closer;
        sourceControl->extraItems().first()->trigger();

        QVERIFY(installation.tree.calls().contains(QStringLiteral("1 runExtraCommand Cleanup")));
        BuildLogModel *log = SourceControl::instance().buildLog();
        QCOMPARE(sourceControl->ui()->log(), log);
        QVERIFY(!log->topLevel().empty());
        QCOMPARE(log->topLevel().back()->messageText(), QStringLiteral("Running Cleanup command "));
        QCOMPARE(closer.text, boxShown ? QStringLiteral("Cleanup failed") : QString());
        if (boxShown) {
            QVERIFY(closer.detailText.startsWith(QLatin1String("Command:\n\nprintf")));
            QVERIFY(!closer.detailText.contains(QLatin1String("pa55")));
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestSourceControlWiring)
#include "tst_sourcecontrolwiring.moc"
