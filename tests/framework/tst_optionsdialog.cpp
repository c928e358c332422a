/*
 * Drives the environment options dialog through its methods and through simulated clicks and keys,
 * and compares what it shows, applies and remembers. The settings, their definitions and the
 * command table are built once in initTestCase and shared by the tests, so a test that changes a
 * value has to put it back. Acceptors write their names into one journal, which a test clears
 * before it looks at the calls. The last page outlives each dialog, so the order of the tests
 * matters: the check of the initial page has to stay first.
 */
#include "framework/options/environmentoptionsdialog.h"

#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/keyboardshortcutswidget.h"
#include "framework/options/keysequenceedit.h"
#include "framework/options/optionspropertylist.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/optionstest.h"
#include "tests/guitest.h"
#include "widgets/inputs/propertyacceptorinterface.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

// Acceptors that record each call in one shared journal.
QStringList journal;

// Created without a parent, so it is a top-level widget outside the dialog. The dialog can reach
// it only by looking through the widgets of the application, not through its own children.
class AcceptorWidget : public QWidget, public PropertyAcceptorInterface
{
public:
    explicit AcceptorWidget(const QString &name) { setObjectName(name); }
    void accept() override { journal.append(objectName()); }
};

// A tree item is not a QObject and does not turn up in a search for widgets or child objects. It
// has to be found by walking the rows of its tree.
class AcceptorRow : public QTreeWidgetItem, public PropertyAcceptorInterface
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    void accept() override { journal.append(text(0)); }
};

// Installed as the GUI host to give the dialog one more page. The label's object name is what the
// pages test uses to recognise that page once it is shown.
class ColorSchemesHost : public WindowOnlyGuiHost
{
public:
    QWidget *createColorSchemesPage(QWidget *parent) override
    {
        auto *page = new QLabel(QStringLiteral("schemes"), parent);
        page->setObjectName(QStringLiteral("color-schemes"));
        return page;
    }
};

// Reads the buttons in layout order, so a comparison also checks their order. Layout items that
// are not tool buttons, such as spacers, are skipped because the cast gives null. Space around a
// button's text is ignored.
QStringList buttonTexts(const EnvironmentOptionsDialog &dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.pageButtonLayout()->count(); ++i) {
        if (auto *button = qobject_cast<QToolButton *>(dialog.pageButtonLayout()->itemAt(i)->widget()))
            texts.append(button->text().trimmed());
    }
    return texts;
}

// The short titles of the value rows an options page shows.
QStringList optionRows(QWidget *page)
{
    // The rows are two levels deep: groups on top, values below them, and only the values are
    // collected. A page of another type, or a list that is no tree, yields "(no list)", so the
    // caller's comparison fails with a readable text instead of a null access.
    auto *options = qobject_cast<EnvironmentPropertyOptionsWidget *>(page);
    auto *list = options ? qobject_cast<QTreeWidget *>(options->propertyList()->widget()) : nullptr;
    QStringList rows;
    if (!list)
        return {QStringLiteral("(no list)")};
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j)
            rows.append(list->topLevelItem(i)->child(j)->text(0));
    }
    return rows;
}

// Lists the commands that are not hidden, since a filtered row stays in the list widget and is
// only hidden. Before the page has been shown its list is null, and the result is then "(no
// list)".
QStringList visibleCommands(QWidget *page)
{
    auto *keyboard = qobject_cast<KeyboardShortcutsWidget *>(page);
    QStringList rows;
    if (!keyboard || !keyboard->commandList())
        return {QStringLiteral("(no list)")};
    for (int i = 0; i < keyboard->commandList()->count(); ++i) {
        if (!keyboard->commandList()->item(i)->isHidden())
            rows.append(keyboard->commandList()->item(i)->text());
    }
    return rows;
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<optionstest::TemporaryEnvironmentSettings> m_environment;
    // Owns the definitions that the entries of m_values point to. Each definition is held by its
    // own pointer, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_values;
    std::unique_ptr<optionstest::CommandTable> m_commands;

    // Adds a definition and its value at the same index in the two vectors. The index is used
    // later: the third call makes m_values.at(2) the "Theme" value. The new definition has to be
    // stored first, because the value is built from a plain pointer to it.
    void addSetting(const QString &key, const QString &pageName, const QString &title)
    {
        m_definitions.push_back(std::make_unique<PropertyClass>(key, PropertyClass::String, pageName,
                                                                QStringLiteral("General"), title,
                                                                title + QStringLiteral(" help"), QString(), 0));
        m_values.push_back(std::make_unique<EnvironmentPropertyValue>(m_definitions.back().get(), 1));
    }

    QToolButton *button(EnvironmentOptionsDialog &dialog, const QString &name) const
    {
        return dialog.pageButton(name);
    }

    // Captures a key on the "Keyboard" page without assigning it.
    void captureKey(EnvironmentOptionsDialog &dialog)
    {
        dialog.showPage(QStringLiteral("Keyboard"));
        auto *keyboard = qobject_cast<KeyboardShortcutsWidget *>(dialog.currentPage());
        QVERIFY(keyboard);
        // A command has to be current before the key is typed. Ctrl+Q is not among the keys given
        // to the command table, and the enabled assign button proves that the key is captured and
        // still pending.
        keyboard->commandList()->setCurrentRow(0);
        QTest::keyClick(keyboard->keyEdit(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(keyboard->assignButton()->isEnabled());
    }

private Q_SLOTS:
    // Three page names give the dialog its options pages; "(Internal)" is the fourth, and pages()
    // expects no button for it. "Rebuild Prompt" and "ProjectRebuild" both contain "build" inside
    // a word, which the search test relies on.
    void initTestCase()
    {
        m_environment = std::make_unique<optionstest::TemporaryEnvironmentSettings>();
        QVERIFY(m_environment->isValid());
        addSetting(QStringLiteral("Test/Threads"), QStringLiteral("Building"), QStringLiteral("Build Threads"));
        addSetting(QStringLiteral("Test/Log"), QStringLiteral("Building"), QStringLiteral("Show Log"));
        addSetting(QStringLiteral("Test/Theme"), QStringLiteral("Environment"), QStringLiteral("Theme"));
        addSetting(QStringLiteral("Test/Rebuild"), QStringLiteral("Environment"), QStringLiteral("Rebuild Prompt"));
        addSetting(QStringLiteral("Test/Tabs"), QStringLiteral("Text Editor"), QStringLiteral("Tab Size"));
        addSetting(QStringLiteral("Test/Hidden"), QStringLiteral("(Internal)"), QStringLiteral("Hidden"));
        m_commands = std::make_unique<optionstest::CommandTable>(
            QStringList{QStringLiteral("BuildSolution|F7||Builds"), QStringLiteral("EditCopy|Ctrl+C||Copies"),
                        QStringLiteral("ProjectRebuild|||Rebuilds")});
    }

    // Takes things down in the reverse order of their setup. The values have to go before the
    // definitions they point to, and the temporary settings go last.
    void cleanupTestCase()
    {
        m_commands.reset();
        m_values.clear();
        m_definitions.clear();
        m_environment.reset();
    }

    // Runs after each test function and each data row, also after a failed check, so a host
    // installed by pages() does not stay in place for the next test.
    void cleanup() { setGuiHost(nullptr); }

    // First in this file: lastPage is the process's.
    void firstDialogOpensOnEnvironment()
    {
        QCOMPARE(EnvironmentOptionsDialog::lastPage(), QStringLiteral("Environment"));
        EnvironmentOptionsDialog dialog;
        dialog.showLastPage();
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Environment"));
        QVERIFY(button(dialog, QStringLiteral("Environment"))->isChecked());
        QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("Environment"));
    }

    void pages_data()
    {
        QTest::addColumn<bool>("withColorSchemes");
        QTest::newRow("host without colour schemes") << false;
        QTest::newRow("host with colour schemes") << true;
    }

    void pages()
    {
        QFETCH(bool, withColorSchemes);
        // Declared before the dialog, so it is destroyed after it. It is installed before the
        // dialog is built, because the buttons are compared right after construction.
        ColorSchemesHost host;
        if (withColorSchemes)
            setGuiHost(&host);
        EnvironmentOptionsDialog dialog;
        // The options pages come first, followed by "Keyboard" and, if the host supplies it,
        // "Color Schemes". The page name "(Internal)" must not appear.
        QStringList expected{QStringLiteral("Building"), QStringLiteral("Environment"),
                             QStringLiteral("Text Editor"), QStringLiteral("Keyboard")};
        if (withColorSchemes)
            expected.append(QStringLiteral("Color Schemes"));
        QCOMPARE(buttonTexts(dialog), expected);
        QCOMPARE(dialog.objectName(), QStringLiteral("$ide_environment_options_dialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QVERIFY(dialog.searchBox());
        QCOMPARE(dialog.searchBox()->parentWidget(), dialog.headerFrame());
        QCOMPARE(dialog.searchBox()->width(), 150);
        QVERIFY(dialog.headerFrame()->findChild<QLabel *>());
        QCOMPARE(dialog.headerFrame()->findChild<QLabel *>()->text(), QStringLiteral("Environment Options"));

        dialog.showPage(QStringLiteral("Building"));
        QCOMPARE(optionRows(dialog.currentPage()),
                 (QStringList{QStringLiteral("Build Threads"), QStringLiteral("Show Log")}));
        // The keyboard page builds its widgets only when shown.
        auto *keyboard = dialog.pageStack()->findChild<KeyboardShortcutsWidget *>();
        QVERIFY(keyboard);
        QVERIFY(!keyboard->commandList());
        dialog.showPage(QStringLiteral("Keyboard"));
        QVERIFY(keyboard->commandList());
        if (withColorSchemes) {
            dialog.showPage(QStringLiteral("Color Schemes"));
            QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("color-schemes"));
        }
    }

    void clickOnShownPageKeepsIt()
    {
        EnvironmentOptionsDialog dialog;
        dialog.showPage(QStringLiteral("Text Editor"));
        QToolButton *shown = button(dialog, QStringLiteral("Text Editor"));
        // A click on a checked, checkable button would normally uncheck it. The button of the
        // shown page has to stay checked, otherwise a page would be visible with no button marked.
        QTest::mouseClick(shown, Qt::LeftButton);
        QVERIFY(shown->isChecked());
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Text Editor"));
        QTest::mouseClick(button(dialog, QStringLiteral("Building")), Qt::LeftButton);
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Building"));
        QVERIFY(!shown->isChecked());
    }

    void unassignedKeyHoldsTheDialog_data()
    {
        QTest::addColumn<bool>("byOk");
        QTest::newRow("another page button") << false;
        QTest::newRow("OK") << true;
    }

    // Tries to leave the "Keyboard" page while a captured key is still unassigned. Answering No to
    // the warning must change nothing, and answering Yes must let the same action through. Both
    // ways of leaving, another page button and OK, run through the same steps.
    void unassignedKeyHoldsTheDialog()
    {
        QFETCH(bool, byOk);
        EnvironmentOptionsDialog dialog;
        // The dialog has to be shown, since the checks below tell a held dialog from a closed one
        // by isVisible().
        dialog.show();
        captureKey(dialog);
        QToolButton *other = button(dialog, QStringLiteral("Building"));
        const auto leave = [&] {
            if (byOk)
                QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
            else
                QTest::mouseClick(other, Qt::LeftButton);
        };
        {
            // The answerer exists before the click, as the warning comes up during it. The block
            // ends its life before the one that answers Yes is made, so the two never wait for the
            // same box.
            optionstest::MessageBoxAnswer box(StudioDialog::No);
            leave();
            QVERIFY(box.answered());
            QCOMPARE(box.caption(), QStringLiteral("Warning"));
        }
        QCOMPARE(dialog.currentPageName(), QStringLiteral("Keyboard"));
        QVERIFY(button(dialog, QStringLiteral("Keyboard"))->isChecked());
        // The clicked button must not stay checked after the refusal, or the buttons and the shown
        // page would disagree.
        QVERIFY(!other->isChecked());
        QVERIFY(dialog.isVisible());

        optionstest::MessageBoxAnswer yes(StudioDialog::Yes);
        leave();
        QVERIFY(yes.answered());
        if (byOk) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(dialog.currentPageName(), QStringLiteral("Building"));
            QVERIFY(other->isChecked());
        }
    }

    // The search narrows every options page and the keyboard rows, also
    // a page shown after the text was typed.
    void search()
    {
        EnvironmentOptionsDialog dialog;
        dialog.showPage(QStringLiteral("Building"));
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("build"));
        // "build" matches the title "Build Threads" but not "Show Log", although both sit on the
        // page "Building". The page name therefore does not count as a match.
        QCOMPARE(optionRows(dialog.currentPage()), QStringList{QStringLiteral("Build Threads")});

        dialog.showPage(QStringLiteral("Keyboard"));
        // The text was typed while another page was shown, yet it applies here. "build" is found
        // in "BuildSolution" and, ignoring case and position, in "ProjectRebuild"; "EditCopy" is
        // hidden.
        QCOMPARE(visibleCommands(dialog.currentPage()),
                 (QStringList{QStringLiteral("BuildSolution"), QStringLiteral("ProjectRebuild")}));
        // Changes the text while the keyboard page is the one on show, so its rows have to follow
        // at once. Upper case must match as well.
        dialog.searchBox()->lineEdit()->setText(QStringLiteral("REBUILD"));
        QCOMPARE(visibleCommands(dialog.currentPage()), QStringList{QStringLiteral("ProjectRebuild")});

        dialog.showPage(QStringLiteral("Environment"));
        QCOMPARE(optionRows(dialog.currentPage()), QStringList{QStringLiteral("Rebuild Prompt")});
        dialog.searchBox()->lineEdit()->clear();
        QCOMPARE(optionRows(dialog.currentPage()),
                 (QStringList{QStringLiteral("Theme"), QStringLiteral("Rebuild Prompt")}));
        dialog.showPage(QStringLiteral("Keyboard"));
        QCOMPARE(visibleCommands(dialog.currentPage()),
                 (QStringList{QStringLiteral("BuildSolution"), QStringLiteral("EditCopy"),
                              QStringLiteral("ProjectRebuild")}));
    }

    void lastPageAfterClosing_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    // Checks that both ways of closing remember the page. The two rows use different pages, so the
    // second one cannot pass on the value left by the first. The first dialog is destroyed before
    // the page is read, which shows that it is not kept in the dialog.
    void lastPageAfterClosing()
    {
        QFETCH(bool, accepted);
        const QString shown = accepted ? QStringLiteral("Building") : QStringLiteral("Text Editor");
        {
            EnvironmentOptionsDialog dialog;
            dialog.show();
            dialog.showPage(shown);
            if (accepted)
                dialog.accept();
            else
                dialog.reject();
        }
        QCOMPARE(EnvironmentOptionsDialog::lastPage(), shown);
        EnvironmentOptionsDialog next;
        next.showLastPage();
        QCOMPARE(next.currentPageName(), shown);
    }

    // The dialog's help page says what its keys and buttons do: it names
    // no Cancel (the dialog has none), and it says that Escape and closing
    // keep the changes, as a value changed in a page's list stays after
    // Escape.
    void helpPageSaysWhatEscapeKeeps()
    {
        QFile help(QStringLiteral(TESSARY_SOURCE_DIR "/html/ide_environment_options_dialog.htm"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(help.readAll());
        EnvironmentOptionsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList buttons;
        // The ampersand marks the shortcut letter in a button text. Without removing it, a text
        // such as "&Cancel" would slip past the check below.
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            buttons << button->text().remove(u'&');
        QVERIFY2(!buttons.contains(QStringLiteral("Cancel")), qPrintable(buttons.join(u',')));
        QVERIFY2(!page.contains(QStringLiteral("Cancel")), "the help page names a Cancel the dialog lacks");
        QVERIFY(page.contains(QStringLiteral("<b>Escape</b>")));
        QVERIFY(page.contains(QStringLiteral("closing the window")));

        dialog.showPage(QStringLiteral("Environment"));
        auto *options = qobject_cast<EnvironmentPropertyOptionsWidget *>(dialog.currentPage());
        auto *list = options ? qobject_cast<QTreeWidget *>(options->propertyList()->widget()) : nullptr;
        QVERIFY(list);
        QTreeWidgetItem *row = list->topLevelItem(0)->child(0);
        // Makes sure the fixed position really is the "Theme" row before it is edited.
        QCOMPARE(row->text(0), QStringLiteral("Theme"));
        // Setting the edit role of column 1 stands for a finished in-place edit. The value is then
        // read from the setting itself, not from the row, to show that Escape did not take the
        // change back.
        row->setData(1, Qt::EditRole, QStringLiteral("dark"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        EnvironmentPropertyValue *theme = m_values.at(2).get();
        QCOMPARE(theme->propertyValue(), QStringLiteral("dark"));
        // The settings are shared by the whole class, so the value goes back to the default given
        // in addSetting.
        theme->setPropertyValue(QString());
    }

    // update() applies every acceptor of the application: widgets and the
    // rows of list views, a row's children before the row.
    void updateAppliesAcceptors()
    {
        journal.clear();
        AcceptorWidget widget(QStringLiteral("widget"));
        QTreeWidget list;
        auto *parent = new AcceptorRow(&list, QStringList{QStringLiteral("parent row")});
        new AcceptorRow(parent, QStringList{QStringLiteral("child row")});
        // A row that is no acceptor; it must be passed over and leave no entry in the journal.
        new QTreeWidgetItem(&list, QStringList{QStringLiteral("plain row")});
        new AcceptorRow(&list, QStringList{QStringLiteral("second row")});

        EnvironmentOptionsDialog dialog;
        dialog.update();
        QStringList applied = journal;
        // The order is checked before sorting loses it. A missing "child row" would give index -1
        // and pass here, but the full comparison below catches it, along with any entry written
        // twice.
        QVERIFY2(applied.indexOf(QStringLiteral("child row")) < applied.indexOf(QStringLiteral("parent row")),
                 qPrintable(applied.join(u',')));
        std::sort(applied.begin(), applied.end());
        QCOMPARE(applied, (QStringList{QStringLiteral("child row"), QStringLiteral("parent row"),
                                       QStringLiteral("second row"), QStringLiteral("widget")}));
    }

    void closingAndAcceptors_data()
    {
        QTest::addColumn<bool>("accepting");
        QTest::addColumn<bool>("pageRefuses");
        QTest::addColumn<bool>("applied");
        QTest::newRow("accept") << true << false << true;
        // The acceptors run even when the page then refuses to close: "applied" follows
        // "accepting" in all four rows and does not depend on "pageRefuses".
        QTest::newRow("accept refused by the page") << true << true << true;
        QTest::newRow("reject") << false << false << false;
        QTest::newRow("reject refused by the page") << false << true << false;
    }

    void closingAndAcceptors()
    {
        QFETCH(bool, accepting);
        QFETCH(bool, pageRefuses);
        QFETCH(bool, applied);
        AcceptorWidget widget(QStringLiteral("widget"));
        EnvironmentOptionsDialog dialog;
        dialog.show();
        dialog.showPage(QStringLiteral("Text Editor"));
        if (pageRefuses)
            captureKey(dialog);
        // Cleared only after the pages were shown and the key was captured, so the journal holds
        // just what closing the dialog causes.
        journal.clear();
        optionstest::MessageBoxAnswer box(StudioDialog::No, pageRefuses ? 5000 : 0);
        if (accepting)
            dialog.accept();
        else
            dialog.reject();
        QCOMPARE(box.answered(), pageRefuses);
        QCOMPARE(dialog.isVisible(), pageRefuses);
        QCOMPARE(journal.contains(QStringLiteral("widget")), applied);
        // captureKey switches to "Keyboard", so the refused rows end there, while the others close
        // on "Text Editor".
        QCOMPARE(EnvironmentOptionsDialog::lastPage(),
                 pageRefuses ? QStringLiteral("Keyboard") : QStringLiteral("Text Editor"));
    }
};

TESSARY_GUI_TEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
