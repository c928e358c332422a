#include "framework/documents/windowswindow.h"

#include "framework/guibuilder/guibuilder.h"
#include "framework/docking/widgetstrip.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/framework/dockingtest.h"
#include "tests/framework/guibuildertest.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/folderlistviewitem.h"
#include "widgets/itemviews/studiolistview.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QToolTip>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::RecordingHost;
using frameworktest::TestEditor;

namespace {

const QString sizesKey = QStringLiteral("Environment/Windows/Show Sizes");
const QString groupingKey = QStringLiteral("Environment/Windows/Grouping");
const QString tooltipsKey = QStringLiteral("Environment/Windows/Show Filename Tooltips");
const QString unitKey = QStringLiteral("Environment/Size Display Unit");

// The choice texts the GUI strings give the enumerations.
class ChoiceStrings : public StringProvider
{
public:
    QString string(const QString &key) const override
    {
        if (key == unitKey + QLatin1String(".enumerates"))
            return QStringLiteral("Decimal;Binary;Binary Prefix");
        if (key == groupingKey + QLatin1String(".enumerates"))
            return QStringLiteral("By Type;Alphabetically");
        return QString();
    }
};

// A main window with editors: the alive ones, in order, and one active.
class EditorHost : public RecordingHost
{
public:
    using RecordingHost::RecordingHost;

    QList<Edit *> editors() const override
    {
        QList<Edit *> alive;
        for (const QPointer<TestEditor> &editor : open) {
            if (editor)
                alive.append(editor.data());
        }
        return alive;
    }
    Edit *activeEdit(bool) const override { return active.data(); }
    void focusEdit(Edit *edit) override
    {
        auto *editor = dynamic_cast<TestEditor *>(edit);
        calls.append(QStringLiteral("focusEdit ") + (editor ? editor->objectName() : QString()));
    }

    QList<QPointer<TestEditor>> open;
    QPointer<TestEditor> active;
};

// "row" per top-level row, "kind: row, row" for folders, " | " between.
QString describe(const QTreeWidget *list)
{
    QStringList parts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = list->topLevelItem(i);
        if (top->childCount() == 0) {
            parts.append(top->text(0));
            continue;
        }
        QStringList children;
        for (int j = 0; j < top->childCount(); ++j)
            children.append(top->child(j)->text(0));
        parts.append(top->text(0) + QStringLiteral(": ") + children.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(" | "));
}

QStringList columnTexts(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(column));
    return texts;
}

} // namespace

class TestWindowsWindow : public QObject
{
    Q_OBJECT

private:
    ChoiceStrings m_strings;
    std::unique_ptr<DockingFixture> m_fixture;
    std::unique_ptr<EditorHost> m_host;
    QWidget *m_window = nullptr;

    EnvironmentPropertyValue *setting(const QString &key) { return environmentSettings->setting(key); }

    TestEditor *addEditor(const QString &path, int lines = -1, int bytes = -1)
    {
        auto *editor = new TestEditor(path, m_fixture->mainWindow.get());
        editor->setObjectName(QFileInfo(path).fileName());
        editor->lines = lines;
        editor->bytes = bytes;
        m_host->open.append(editor);
        return editor;
    }

    std::unique_ptr<WindowsWindow> makeWindow(bool grouped = false)
    {
        setting(groupingKey)->setValue(grouped ? 0 : 1);
        auto window = std::make_unique<WindowsWindow>(QStringLiteral("Windows"), QIcon(), "Windows");
        window->refresh();
        return window;
    }

    static void selectRows(WindowsWindow &window, const QStringList &names)
    {
        window.list()->clearSelection();
        for (int i = 0; i < window.list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = window.list()->topLevelItem(i);
            row->setSelected(names.contains(row->text(0)));
        }
    }

private Q_SLOTS:
    void init()
    {
        StringProvider::setInstance(&m_strings);
        m_fixture = std::make_unique<DockingFixture>();
        m_host = std::make_unique<EditorHost>(m_fixture->mainWindow.get());
        setGuiHost(m_host.get());
    }

    void cleanup()
    {
        setGuiHost(m_fixture->host.get());
        m_host.reset();
        m_fixture.reset();
        StringProvider::setInstance(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void defaultSite()
    {
        WindowsWindow window(QStringLiteral("Windows"), QIcon(), "Windows");
        QCOMPARE(window.dockSite(QStringLiteral("Standard")), QStringLiteral("DockRightMiddle"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
    }

    void columns_data()
    {
        QTest::addColumn<bool>("sizes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("size");
        QTest::newRow("without sizes") << false << QStringList{} << QStringList{};
        // The binary editor reports neither.
        QTest::newRow("with sizes") << true << QStringList{"12 ", ""} << QStringList{"1 kB ", ""};
    }

    void columns()
    {
        QFETCH(bool, sizes);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, size);
        setting(sizesKey)->setValue(sizes);
        addEditor(QStringLiteral("/src/a.c"), 12, 300);
        addEditor(QStringLiteral("/src/b.bin"));
        auto window = makeWindow();
        QTreeWidget *list = window->list();
        QCOMPARE(list->columnCount(), sizes ? 3 : 1);
        QCOMPARE(list->isHeaderHidden(), !sizes);
        QCOMPARE(columnTexts(list, 0), (QStringList{"a.c", "b.bin"}));
        if (!sizes)
            return;
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Lines"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Size"));
        QCOMPARE(window->list()->columnAlignment(1) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(window->list()->columnAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(columnTexts(list, 1), lines);
        QCOMPARE(columnTexts(list, 2), size);

        // Switched off while shown: one column again.
        setting(sizesKey)->setValue(false);
        QCOMPARE(list->columnCount(), 1);
        QVERIFY(list->isHeaderHidden());
    }

    void grouping_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("rows");
        QTest::newRow("kinds of file")
            << QStringList{"/src/main.c", "/src/main.h", "/src/util.c"}
            << "C Header Files: main.h | C Source Files: main.c, util.c";
        QTest::newRow("unlisted suffixes")
            << QStringList{"/src/notes.zzq", "/src/README", "/src/a.c"}
            << "(Other Files): README, notes.zzq | C Source Files: a.c";
    }

    void grouping()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, rows);
        for (const QString &path : paths)
            addEditor(path);
        auto window = makeWindow(true);
        QVERIFY(window->isGrouped());
        QVERIFY(window->groupByTypeAction()->isChecked());
        QCOMPARE(describe(window->list()), rows);
        QVERIFY(dynamic_cast<FolderListViewItem *>(window->list()->topLevelItem(0)));
        QVERIFY(window->list()->topLevelItem(0)->isExpanded());
    }

    void groupedToAlphabetical()
    {
        addEditor(QStringLiteral("/src/b.c"));
        addEditor(QStringLiteral("/src/a.h"));
        auto window = makeWindow(true);
        QCOMPARE(describe(window->list()), QStringLiteral("C Header Files: a.h | C Source Files: b.c"));
        window->alphabeticalAction()->setChecked(true);
        QCOMPARE(setting(groupingKey)->intValue(), 1);
        QVERIFY(!window->isGrouped());
        QCOMPARE(describe(window->list()), QStringLiteral("a.h | b.c"));
        window->groupByTypeAction()->setChecked(true);
        QCOMPARE(describe(window->list()), QStringLiteral("C Header Files: a.h | C Source Files: b.c"));
    }

    void modifiedMark()
    {
        TestEditor *editor = addEditor(QStringLiteral("/src/a.c"));
        auto window = makeWindow();
        editor->setModified(true);
        QCOMPARE(columnTexts(window->list(), 0), QStringList{"a.c"});
        window->refresh();
        QCOMPARE(columnTexts(window->list(), 0), QStringList{"a.c *"});
        editor->setModified(false);
        window->refresh();
        QCOMPARE(columnTexts(window->list(), 0), QStringList{"a.c"});
    }

    void numbers_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("linesText");
        QTest::addColumn<QString>("sizeText");
        QTest::newRow("decimal") << 0 << 1234567 << 2000 << "1,234,567 " << "3 kB ";
        QTest::newRow("binary") << 1 << 999 << 2048 << "999 " << "3 KB ";
        QTest::newRow("binary prefix") << 2 << 1000 << 1023 << "1,000 " << "1 kiB ";
        QTest::newRow("empty file") << 0 << 0 << 0 << "0 " << "0 kB ";
    }

    void numbers()
    {
        QFETCH(int, unit);
        QFETCH(int, lines);
        QFETCH(int, bytes);
        QFETCH(QString, linesText);
        QFETCH(QString, sizeText);
        setting(sizesKey)->setValue(true);
        setting(unitKey)->setValue(unit);
        addEditor(QStringLiteral("/src/a.c"), lines, bytes);
        auto window = makeWindow();
        QCOMPARE(columnTexts(window->list(), 1), QStringList{linesText});
        QCOMPARE(columnTexts(window->list(), 2), QStringList{sizeText});
    }

    void sortingByNumbers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order");
        // 10,500 bytes show "11 kB", which sorts before "3 kB" as text.
        QTest::newRow("size") << 2 << QStringList{"small.c", "medium.c", "large.c"};
        QTest::newRow("lines") << 1 << QStringList{"large.c", "small.c", "medium.c"};
        QTest::newRow("name") << 0 << QStringList{"large.c", "medium.c", "small.c"};
    }

    void sortingByNumbers()
    {
        QFETCH(int, column);
        QFETCH(QStringList, order);
        setting(sizesKey)->setValue(true);
        addEditor(QStringLiteral("/src/large.c"), 9, 10500);
        addEditor(QStringLiteral("/src/small.c"), 10, 900);
        addEditor(QStringLiteral("/src/medium.c"), 100, 2000);
        auto window = makeWindow();
        window->list()->setSorting(column, true);
        window->refresh();
        QCOMPARE(columnTexts(window->list(), 0), order);
    }

    void activeEditorSelected()
    {
        addEditor(QStringLiteral("/src/a.c"));
        m_host->active = addEditor(QStringLiteral("/src/b.c"));
        auto window = makeWindow();
        QCOMPARE(window->selectedEdits(), QList<Edit *>{m_host->active.data()});
        QCOMPARE(window->list()->currentItem()->text(0), QStringLiteral("b.c"));
    }

    void commandsEnabled_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("others");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("one") << QStringList{"a.c"} << true << true;
        QTest::newRow("two") << QStringList{"a.c", "b.c"} << false << true;
    }

    void commandsEnabled()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, activate);
        QFETCH(bool, others);
        addEditor(QStringLiteral("/src/a.c"));
        addEditor(QStringLiteral("/src/b.c"));
        auto window = makeWindow();
        selectRows(*window, selected);
        QCOMPARE(window->activateAction()->isEnabled(), activate);
        QCOMPARE(window->saveAction()->isEnabled(), others);
        QCOMPARE(window->closeAction()->isEnabled(), others);
        window->activate();
        QCOMPARE(m_host->calls, activate ? QStringList{QStringLiteral("focusEdit a.c")} : QStringList{});
    }

    void doubleClickActivatesOnce()
    {
        addEditor(QStringLiteral("/src/a.c"));
        auto window = makeWindow();
        window->resize(300, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTreeWidgetItem *row = window->list()->topLevelItem(0);
        const QPoint centre = window->list()->visualItemRect(row).center();
        QTest::mouseClick(window->list()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(window->list()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("focusEdit a.c")});
    }

    void closeAndSaveStopAtARefusal_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("close") << "close";
        QTest::newRow("save") << "save";
    }

    void closeAndSaveStopAtARefusal()
    {
        QFETCH(QString, command);
        TestEditor *first = addEditor(QStringLiteral("/src/a.c"));
        TestEditor *second = addEditor(QStringLiteral("/src/b.c"));
        TestEditor *third = addEditor(QStringLiteral("/src/c.c"));
        for (TestEditor *editor : {first, second, third}) {
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->show();
        }
        second->closeRefused = true;
        second->saveSucceeds = false;
        auto window = makeWindow();
        selectRows(*window, {"a.c", "b.c", "c.c"});
        if (command == QLatin1String("close")) {
            window->closeAction()->activate();
            QVERIFY(first->isHidden());
            QCOMPARE(second->isHidden(), false);
        } else {
            window->saveAction()->activate();
            QCOMPARE(first->saves, 1);
            QCOMPARE(second->saves, 1);
            QCOMPARE(third->saves, 0);
        }
        QVERIFY(!second->isHidden());
        QVERIFY(!third->isHidden());
    }

    // Closing destroys an editor: its row stays until the next rebuild but
    // counts as absent for the selection, the commands, sorting and the tip.
    void rowOfADestroyedEditor()
    {
        setting(sizesKey)->setValue(true);
        setting(tooltipsKey)->setValue(true);
        QPointer<TestEditor> first = addEditor(QStringLiteral("/src/a.c"), 5, 100);
        TestEditor *second = addEditor(QStringLiteral("/src/b.c"), 6, 200);
        first->setAttribute(Qt::WA_DeleteOnClose);
        auto window = makeWindow();
        selectRows(*window, {"a.c", "b.c"});
        second->closeRefused = true;
        window->closeAction()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(window->list()->topLevelItemCount(), 2);

        QCOMPARE(window->selectedEdits(), QList<Edit *>{second});
        window->selectionChanged();
        QVERIFY(window->activateAction()->isEnabled());
        window->saveAction()->activate();
        QCOMPARE(second->saves, 1);
        window->list()->setSorting(2, true);
        window->list()->sortItems(2, Qt::AscendingOrder);
        window->list()->setSorting(1, false);
        window->list()->sortItems(1, Qt::DescendingOrder);
        // The tip over the stale row shows nothing.
        QTreeWidgetItem *stale = nullptr;
        for (int i = 0; i < window->list()->topLevelItemCount(); ++i) {
            if (window->list()->topLevelItem(i)->text(0) == QLatin1String("a.c"))
                stale = window->list()->topLevelItem(i);
        }
        QVERIFY(stale);
        QWidget *viewport = window->list()->viewport();
        QHelpEvent help(QEvent::ToolTip, window->list()->visualItemRect(stale).center(),
                        viewport->mapToGlobal(window->list()->visualItemRect(stale).center()));
        QApplication::sendEvent(viewport, &help);
        QVERIFY(QToolTip::text().isEmpty());

        window->refresh();
        QCOMPARE(columnTexts(window->list(), 0), QStringList{"b.c"});
    }

    void toolTip_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("with file-name tips") << true;
        QTest::newRow("without") << false;
    }

    void toolTip()
    {
        QFETCH(bool, shown);
        setting(tooltipsKey)->setValue(shown);
        addEditor(QStringLiteral("/src/app/main.c"));
        auto window = makeWindow();
        window->resize(300, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTreeWidgetItem *row = window->list()->topLevelItem(0);
        const QPoint centre = window->list()->visualItemRect(row).center();
        QWidget *viewport = window->list()->viewport();
        QHelpEvent help(QEvent::ToolTip, centre, viewport->mapToGlobal(centre));
        QApplication::sendEvent(viewport, &help);
        QCOMPARE(QToolTip::text(), shown ? QStringLiteral("/src/app/main.c") : QString());
        QToolTip::hideText();
    }

    void commands()
    {
        WindowsWindow window(QStringLiteral("Windows"), QIcon(), "Windows");
        struct Expected
        {
            StudioAction *action;
            const char *name;
            const char *text;
            const char *menuText;
            const char *statusTip;
            bool toggle;
        };
        const QList<Expected> expected = {
            {window.saveAction(), "WindowsSaveSelected", "Save Selected", "&Save Selected",
             "Saves the selected windows", false},
            {window.closeAction(), "WindowsCloseSelected", "Close Selected", "&Close Selected",
             "Closes the selected windows", false},
            {window.activateAction(), "WindowsActivateSelected", "Activate Selected", "&Activate Selected",
             "Activates the selected window", false},
            {window.groupByTypeAction(), "WindowGroupByType", "Group By Type", "Group By &Type",
             "Groups the windows by the type of file they are editing", true},
            {window.alphabeticalAction(), "WindowListAlphabetically", "View Alphabetically", "Sort &Alphabetically",
             "Displays the windows alphabetically", true},
        };
        for (const Expected &command : expected) {
            QCOMPARE(command.action->objectName(), QString::fromLatin1(command.name));
            QCOMPARE(command.action->iconText(), QString::fromLatin1(command.text));
            QCOMPARE(command.action->text(), QString::fromLatin1(command.menuText));
            QCOMPARE(command.action->statusTip(), QString::fromLatin1(command.statusTip));
            QCOMPARE(command.action->isCheckable(), command.toggle);
            QVERIFY(command.action->shortcut().isEmpty());
            QVERIFY(!command.action->icon().isNull());
        }
        QVERIFY(window.groupByTypeAction()->actionGroup()->isExclusive());
        QCOMPARE(window.groupByTypeAction()->actionGroup(), window.alphabeticalAction()->actionGroup());
    }

    void stripFromTheDefinition()
    {
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definetoolbar name='WindowsWindowStrip'>"
                                    "<item name='WindowsActivateSelected'/><item name='WindowsCloseSelected'/>"
                                    "<separator/><item name='WindowGroupByType'/>"
                                    "<item name='WindowListAlphabetically'/></definetoolbar></gui>")));
        WindowsWindow window(QStringLiteral("Windows"), QIcon(), "Windows");
        QStringList built;
        for (QToolButton *button : window.toolBar()->findChildren<QToolButton *>())
            built.append(button->text());
        QCOMPARE(built, (QStringList{"Activate Selected", "Close Selected", "Group By Type", "View Alphabetically"}));
        QVERIFY(!GUIBuilder::buildingMenuBar());
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowsWindow)
#include "tst_windowswindow.moc"
