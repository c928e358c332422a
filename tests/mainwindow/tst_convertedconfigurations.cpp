// An Eclipse project with four build configurations, converted by the built
// wsconvert as a user converts it and opened in the real product window:
// the window opens on the first of the four (not on the "Debug" its
// template adds to the solution, which has none of its definitions), the
// Build Configuration menu offers each of the four, and choosing one makes
// its own definitions those of the active project. The uVision sample, whose
// projects carry Debug and Release, still opens on Debug.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"

#include <QMenu>
#include <QMenuBar>

namespace {

const QStringList carried{"FLASH_Debug", "FLASH_Release", "RAM_Debug", "RAM_Release"};

// The fixture converted in the work directory, with the installation's
// Cortex-M template as tools/ide.sh uses it; empty when that failed.
QString convertFourConfigurations(const QTemporaryDir &work)
{
    if (!producttest::copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/tests/converter/data/eclipse/configs"),
                               work.filePath(QStringLiteral("configs"))))
        return QString();
    // copyTree leaves hidden files out: the project files are what counts.
    for (const char *name : {"/app/.project", "/app/.cproject"})
        if (!QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/tests/converter/data/eclipse/configs") + QLatin1String(name),
                         work.filePath(QStringLiteral("configs")) + QLatin1String(name)))
            return QString();
    QProcess convert;
    convert.setWorkingDirectory(work.path());
    convert.start(QStringLiteral(WSCONVERT_PATH), {QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"),
                                                   QStringLiteral("CORTEXM_EXE"), QStringLiteral("configs")});
    if (!convert.waitForFinished(120000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return QString();
    const QString solution = work.filePath(QStringLiteral("configs/configs.kwp"));
    return QFile::exists(solution) ? solution : QString();
}

ProjectElement *firstProject(ProjectElement *solution)
{
    for (ProjectElement *child = solution ? solution->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement())
        if (child->kind() == ProjectElement::Project)
            return child;
    return nullptr;
}

} // namespace

class TestConvertedConfigurations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnAConfigurationWithDefinitions_data()
    {
        QTest::addColumn<bool>("fourConfigurations");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("definitions");
        QTest::newRow("four named configurations") << true << "FLASH_Debug" << "MEMORY_FLASH;DEBUG=1";
        QTest::newRow("the uVision sample") << false << "Debug" << "DEBUG;STM32F407xx";
    }

    void opensOnAConfigurationWithDefinitions()
    {
        QFETCH(bool, fourConfigurations);
        QFETCH(QString, configuration);
        QFETCH(QString, definitions);
        const auto open = [](ProductStartup &) {};
        std::unique_ptr<producttest::Product> product = fourConfigurations
                                                            ? std::make_unique<producttest::Product>(convertFourConfigurations, open)
                                                            : std::make_unique<producttest::Product>(open);
        LumoraWindow *window = product->window();
        QVERIFY2(window, qPrintable(product->error));
        QCOMPARE(window->buildConfiguration(), configuration);
        ProjectSystem *system = window->projectSystem();
        ProjectElement *project = firstProject(system->solution());
        QVERIFY(project);
        const PropertyClass *key = system->findPropertyClass(QStringLiteral("c_preprocessor_definitions"));
        QVERIFY(key);
        QCOMPARE(system->propertyValue(project, key, window->buildConfiguration()), definitions);
    }

    void eachCarriedConfigurationIsOfferedWithItsDefinitions()
    {
        producttest::Product product(convertFourConfigurations, [](ProductStartup &) {});
        LumoraWindow *window = product.window();
        QVERIFY2(window, qPrintable(product.error));
        auto *menu = window->findChild<QMenu *>(QStringLiteral("BuildConfigurationMenu"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QStringList offered;
        for (QAction *action : menu->actions())
            offered.append(action->text());
        for (const QString &name : carried)
            QVERIFY2(offered.contains(name), qPrintable(offered.join(QLatin1String(", "))));

        ProjectSystem *system = window->projectSystem();
        ProjectElement *app = firstProject(system->solution());
        QVERIFY(app);
        const PropertyClass *definitions = system->findPropertyClass(QStringLiteral("c_preprocessor_definitions"));
        QVERIFY(definitions);
        const QStringList expected{"MEMORY_FLASH;DEBUG=1", "MEMORY_FLASH;NDEBUG", "MEMORY_RAM;DEBUG=1",
                                   "MEMORY_RAM;NDEBUG"};
        for (qsizetype i = 0; i < carried.size(); ++i) {
            Q_EMIT menu->aboutToShow();
            QAction *entry = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == carried.at(i))
                    entry = action;
            QVERIFY(entry);
            entry->trigger();
            QCOMPARE(window->buildConfiguration(), carried.at(i));
            QCOMPARE(system->propertyValue(app, definitions, window->buildConfiguration()), expected.at(i));
        }
    }
};

TESSARY_GUI_TEST_MAIN(TestConvertedConfigurations)
#include "tst_convertedconfigurations.moc"
