// The IDE's own GUI definition: well-formed, installed beside the studio
// program, holding the definitions the main window asks for, a menu path for
// every visible command of the command table and the texts of every command.

#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/propertyaction.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/testrequire.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QSet>

namespace {

QString sourceDefinition()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml");
}

// Every command the table makes, the generated source-control ones too.
QList<StudioAction *> tableCommands()
{
    QList<StudioAction *> commands;
    QSet<StudioAction *> seen;
    const auto add = [&](StudioAction *command) {
        if (command && !seen.contains(command)) {
            seen.insert(command);
            commands.append(command);
        }
    };
    for (int id = 0; id < Actions::CommandCount; ++id)
        add(commandTable->command(Actions::Command(id)));
    for (int code = 0; code < 57; ++code)
        add(commandTable->sourceControlCommand(code));
    return commands;
}

} // namespace

class TestGuiDefinition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wellFormedAndInstalled()
    {
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        if (xmllint.isEmpty())
            return;
        QCOMPARE(QProcess::execute(xmllint, {QStringLiteral("--noout"), sourceDefinition()}), 0);
        // The studio program finds its copy in the build tree's bin folder.
        QFile source(sourceDefinition());
        QFile installed(QStringLiteral(TESSARY_BINARY_DIR "/bin/studio.xml"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), source.readAll());
    }

    void namedDefinitionsExist_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"MainMenuBar", "MainRibbon", "NavigatorStrip", "NewMenu", "OpenMenu", "PasteMenu",
                                 "DebugWindowsMenu", "WindowsMenu", "StudioWindowMenu", "BrowserTextSizeMenu",
                                 "BrowserContextMenu", "StatusBarMenu", "ViewMenu"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void namedDefinitionsExist()
    {
        QFETCH(QString, name);
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        StudioPopupMenu target;
        QVERIFY(builder.populate(&target, name));
    }

    void definesToolBars()
    {
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        const QStringList bars = builder.toolBarNames();
        QVERIFY(!bars.isEmpty());
        for (const QString &bar : bars) {
            StudioPopupMenu target;
            QVERIFY2(builder.populate(&target, bar), qPrintable(bar));
        }
    }

    // Built into a menu bar, the definition places every visible command of
    // the table in a menu; every command takes its texts from the message
    // scheme, and no two commands share a key.
    void everyCommandHasAMenuAndTexts()
    {
        StudioSettings settings;
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        TestStudioWindow window;
        QMenuBar bar;
        QVERIFY(builder.build(&bar, QStringLiteral("MainMenuBar")));
        const QList<StudioAction *> commands = tableCommands();
        QVERIFY(!commands.isEmpty());
        QStringList withoutMenu;
        QStringList withoutTexts;
        for (StudioAction *command : commands) {
            const QString name = command->objectName();
            if (command->isVisible() && GUIBuilder::menuPath(command).isEmpty())
                withoutMenu.append(name);
            if (builder.storedText(name + QStringLiteral(".menu")).isEmpty()
                || builder.storedText(name + QStringLiteral(".tip")).isEmpty()
                || builder.storedText(name + QStringLiteral(".status")).isEmpty())
                withoutTexts.append(name);
            // A setting's toggle is titled by its setting.
            else if (!qobject_cast<PropertyAction *>(command)
                     && (command->text().isEmpty() || command->statusTip().isEmpty()))
                withoutTexts.append(name);
        }
        QCOMPARE(withoutMenu.join(QLatin1Char(' ')), QString());
        QCOMPARE(withoutTexts.join(QLatin1Char(' ')), QString());
        QCOMPARE(commandTable->keyConflicts(), QString());
        QCOMPARE(GUIBuilder::menuPath(commandTable->findCommand(QStringLiteral("FileOpenFile"))),
                 QStringLiteral("File > Open File"));
    }

    void settingDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("ribbon") << "Environment/General/Ribbon/Show";
        QTest::newRow("reload question") << "Text Editor/Confirm Modified File Reload";
        QTest::newRow("window selector") << "Environment/Show Selector";
    }

    // The settings the window's menus and editor commands read are on
    // unless the user turns them off.
    void settingDefaults()
    {
        QFETCH(QString, key);
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        StudioSettings settings;
        EnvironmentPropertyValue *value = settings.settings->setting(key);
        QVERIFY(value);
        QVERIFY(value->booleanValue());
    }

    // The header command's message and the texts of the window's menus.
    void messagesOfTheWindow()
    {
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(sourceDefinition()));
        QVERIFY(!GUIBuilder::string(QStringLiteral("messages.studio.cant_find_header")).isEmpty());
        for (const char *menu : {"LogMenu", "ToolbarMenu", "ActiveProjectMenu", "BuildConfigurationMenu"})
            QVERIFY2(!GUIBuilder::string(QLatin1String(menu) + QStringLiteral(".caption")).isEmpty(), menu);
    }
};

TESSARY_GUI_TEST_MAIN(TestGuiDefinition)
#include "tst_guidefinition.moc"
