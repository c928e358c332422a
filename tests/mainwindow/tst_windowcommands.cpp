// The windows of the real product window reached through their commands:
// the open editors in the Window menu and the Windows drop-down (the
// checked entry follows the active editor), the Debug Windows submenu, the
// tool windows and consoles, the splash screen of the start, the editor
// host's file elements and the selection copied or cut into a new
// document.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "console/fsconsole.h"
#include "mainwindow/studiowindow/studiocomparisons.h"
#include "console/javascriptconsole.h"
#include "console/scriptwindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/debugwindownames.h"
#include "editor/companions/finddialog.h"
#include "editor/companions/findcombobox.h"
#include "editor/core/codeedit.h"
#include "help/help/helpfindwidget.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "editor/core/editorhost.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/dropdownaction.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "project/projectelement.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QWebEnginePage>

namespace {

CommandAction *command(const char *name)
{
    return qobject_cast<CommandAction *>(commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr);
}

// The menu of the menu bar, or a submenu below it, with that title (the
// "&" marks left out).
QMenu *menuTitled(const QList<QAction *> &entries, const QString &title)
{
    for (QAction *entry : entries) {
        if (QMenu *menu = entry->menu()) {
            if (menu->title().remove(QLatin1Char('&')) == title)
                return menu;
            if (QMenu *inner = menuTitled(menu->actions(), title))
                return inner;
        }
    }
    return nullptr;
}

// The visible editor entries of a menu: their texts, the checked one
// marked with a leading "*".
QStringList editorEntries(const QMenu *menu)
{
    QStringList texts;
    for (QAction *entry : menu->actions()) {
        const QString name = entry->objectName();
        if (entry->isVisible()
            && (name.startsWith(QLatin1String("(ShowWindow")) || name == QLatin1String("WindowNoOpenEditors")))
            texts.append((entry->isChecked() ? QStringLiteral("*") : QString()) + entry->text());
    }
    return texts;
}

// Answers the modal dialogs a command opens, in order: each file dialog
// with the next path; the first other dialog is recorded (its class and
// object name) and closed.
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(QStringList files) : m_files(std::move(files)), m_deadline(30000)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_deadline.hasExpired()) {
                answer();
            } else if (auto *stuck = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                stuck->reject();
            }
        });
        m_timer.start(20);
    }

    QString shown;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog answered before may still be closing.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (m_files.isEmpty()) {
                files->reject();
                return;
            }
            // As a user types the path into the file name box.
            const QString path = m_files.takeFirst();
            if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            files->selectFile(path);
            // QFileDialog's own accept() takes the selection: reached through QDialog's.
            static_cast<QDialog *>(files)->accept();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            shown = QLatin1String(dialog->metaObject()->className()) + QLatin1Char(' ') + dialog->objectName();
            dialog->reject();
            m_timer.stop();
        }
    }

    QStringList m_files;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

} // namespace

// With TESSARY_SHOT_DIR set, a menu as it opens is written there for
// review (under tools/xvfb-own.sh for a real display's fonts).
void savePicture(QMenu *menu, const char *name)
{
    const QString directory = qEnvironmentVariable("TESSARY_SHOT_DIR");
    if (directory.isEmpty())
        return;
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    menu->grab().save(QDir(directory).filePath(QLatin1String(name)), "PNG");
    menu->hide();
}

class TestWindowCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }
    QMenu *mainMenu(const QString &title) const
    {
        QMenuBar *bar = studioMenuBar(window());
        return bar ? menuTitled(bar->actions(), title) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
    }

    void cleanupTestCase() { m_product.reset(); }

    // The start showed the splash screen ("Environment/Splash Screen" is
    // "Show" by default) and closed it once the window was ready.
    void splashShownAtStart()
    {
        QVERIFY(m_product->splashWasVisible);
        QCOMPARE(m_product->splashOpacity, 1.0);
        QVERIFY(!m_product->startup->splash());
    }

    // The Window menu and the Windows drop-down list the open editors; the
    // checked entry follows the active editor, and choosing an entry
    // activates its editor.
    void windowMenuListsTheEditors()
    {
        QMenu *windowMenu = mainMenu(QStringLiteral("Window"));
        QVERIFY(windowMenu);
        auto *dropdown = qobject_cast<DropdownAction *>(commandTable->findCommand(QStringLiteral("WindowListDropdown")));
        QVERIFY(dropdown && dropdown->dropdownMenu());
        CodeEdit *first = window()->editor();
        const QString firstName = first->path().fileName();
        for (QMenu *menu : {windowMenu, dropdown->dropdownMenu()}) {
            const QStringList entries = editorEntries(menu);
            QCOMPARE(entries.size(), 1);
            QVERIFY2(entries.first().startsWith(QLatin1Char('*')) && entries.first().contains(firstName),
                     qPrintable(entries.join(QLatin1Char('|'))));
        }
        const Path header(QDir::cleanPath(QFileInfo(first->path().toString()).dir().filePath(QStringLiteral("../inc/led.h"))));
        CodeEdit *second = window()->openTextFile(header, 0);
        QVERIFY(second);
        second->setFocus();
        QApplication::processEvents();
        QStringList entries = editorEntries(windowMenu);
        QCOMPARE(entries.size(), 2);
        QVERIFY2(!entries.at(0).startsWith(QLatin1Char('*')) && entries.at(1).startsWith(QLatin1Char('*'))
                     && entries.at(1).contains(QStringLiteral("led.h")),
                 qPrintable(entries.join(QLatin1Char('|'))));
        QCOMPARE(editorEntries(dropdown->dropdownMenu()), entries);
        savePicture(windowMenu, "window-menu.png");
        // The first entry brings its editor back.
        QAction *firstEntry = commandTable->findCommand(QStringLiteral("(ShowWindow1)"));
        QVERIFY(firstEntry && firstEntry->isEnabled());
        firstEntry->trigger();
        QApplication::processEvents();
        QCOMPARE(window()->activeEditor(true), static_cast<Edit *>(first));
        entries = editorEntries(windowMenu);
        QVERIFY2(entries.value(0).startsWith(QLatin1Char('*')), qPrintable(entries.join(QLatin1Char('|'))));
        second->close(true);
        QApplication::processEvents();
        first->setFocus();
    }

    // The Debug menu's Debug Windows submenu holds a show command for every
    // window of the debug window set, each with its text.
    void debugWindowsSubmenu()
    {
        QMenu *debugWindows = mainMenu(QStringLiteral("Debug Windows"));
        QVERIFY(debugWindows);
        QStringList shown;
        for (QAction *entry : debugWindows->actions()) {
            QVERIFY2(!entry->text().isEmpty(), qPrintable(entry->objectName()));
            shown.append(entry->objectName());
        }
        DebugWindowSet *set = DebugWindowSet::instance();
        QVERIFY(set);
        int made = 0;
        for (const DebugWindowName &name : debugWindowNames()) {
            if (!set->window(QLatin1String(name.windowName)))
                continue;
            ++made;
            QVERIFY2(shown.contains(QStringLiteral("Show") + QLatin1String(name.windowName)), name.windowName);
        }
        QCOMPARE(made, 28);
        savePicture(debugWindows, "debug-windows-menu.png");
    }

    // Each window is found through its command and shown.
    void windowShownByItsCommand_data()
    {
        QTest::addColumn<QString>("commandName");
        QTest::addColumn<QString>("windowName");
        QTest::newRow("Windows") << "ShowWindowsWindow" << "WindowsWindow";
        QTest::newRow("Disk Explorer") << "ShowDiskExplorerWindow" << "DiskExplorerWindow";
        QTest::newRow("Scripts") << "ShowScriptWindow" << "ScriptWindow";
        QTest::newRow("JavaScript console") << "ShowJavaScriptConsole" << "ScriptWindow";
        QTest::newRow("Forth console") << "ShowForthConsole" << "ScriptWindow";
        QTest::newRow("Terminal Emulator") << "ShowTerminalEmulatorWindow" << "TerminalEmulatorWindow";
        for (const DebugWindowName &name : debugWindowNames()) {
            const QString windowName = QLatin1String(name.windowName);
            if (DebugWindowSet::instance() && DebugWindowSet::instance()->window(windowName))
                QTest::newRow(name.title) << QStringLiteral("Show") + windowName << windowName;
        }
    }

    void windowShownByItsCommand()
    {
        QFETCH(QString, commandName);
        QFETCH(QString, windowName);
        QWidget *shown = window()->findChild<QWidget *>(windowName);
        QVERIFY(shown);
        shown->hide();
        CommandAction *show = command(commandName.toLatin1().constData());
        QVERIFY(show);
        QVERIFY(show->isEnabled());
        show->activate();
        QApplication::processEvents();
        QVERIFY2(shown->isVisible(), qPrintable(windowName));
    }

    // The two console commands show the Scripts window at their console.
    void consoleCommandsRaiseTheirPage_data()
    {
        QTest::addColumn<QString>("commandName");
        QTest::addColumn<QString>("consoleClass");
        QTest::newRow("Forth") << "ShowForthConsole" << "FSConsole";
        QTest::newRow("JavaScript") << "ShowJavaScriptConsole" << "JavaScriptConsole";
    }

    void consoleCommandsRaiseTheirPage()
    {
        QFETCH(QString, commandName);
        QFETCH(QString, consoleClass);
        auto *scripts = window()->findChild<ScriptWindow *>(QStringLiteral("ScriptWindow"));
        QVERIFY(scripts);
        command(commandName.toLatin1().constData())->activate();
        QApplication::processEvents();
        QVERIFY(scripts->isVisible());
        QCOMPARE(QLatin1String(scripts->stack()->currentWidget()->metaObject()->className()), consoleClass);
    }

    // The ribbon's Windows button focuses the Windows window.
    void windowsButtonFocusesTheWindowsWindow()
    {
        QWidget *windows = window()->findChild<QWidget *>(QStringLiteral("WindowsWindow"));
        QVERIFY(windows);
        windows->hide();
        QAction *button = commandTable->findCommand(QStringLiteral("WindowListDropdown"));
        QVERIFY(button);
        button->trigger();
        QApplication::processEvents();
        QVERIFY(windows->isVisible());
    }

    // The editors' host answers the solution's element of an open file, so
    // the syntax check takes the project's route; a file outside the
    // solution has none.
    void editorHostAnswersFileElements()
    {
        CodeEdit *editor = window()->editor();
        ProjectElement *element = editorHost()->elementForFile(editor->path());
        QVERIFY(element);
        QCOMPARE(QFileInfo(element->fileName()).fileName(), editor->path().fileName());
        QVERIFY(editorHost()->isCOrCppFile(element));
        // The syntax check of the file goes the project's way.
        QVERIFY(editor->canCheckSyntax());
        QVERIFY(!editorHost()->elementForFile(Path(m_product->work.filePath(QStringLiteral("elsewhere.c")))));
    }

    // The command the Project window runs after rewriting a CMakeLists file
    // is defined by the installation's GUI definition.
    void runCMakeIsDefined()
    {
        QAction *runCMake = commandTable->findCommand(QStringLiteral("RunCMakeDialog"));
        QVERIFY(runCMake);
        QCOMPARE(runCMake->text(), QStringLiteral("Run &CMake"));
    }

    // The binary comparison shows the verification dialog of the two
    // files; the merge command shows the merge dialog of two text files.
    void comparisonDialogsFromTheirCommands_data()
    {
        QTest::addColumn<QString>("commandName");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("binary comparison") << "NewBinaryFileComparison" << "VerifyDiffDialog VerifyDiffDialog";
        QTest::newRow("merge") << "NewFileMerge" << "MergeDialog MergeDialog";
    }

    void comparisonDialogsFromTheirCommands()
    {
        QFETCH(QString, commandName);
        QFETCH(QString, dialog);
        const QString first = m_product->work.filePath(QStringLiteral("first.bin"));
        const QString second = m_product->work.filePath(QStringLiteral("second.bin"));
        for (const auto &[path, text] : {std::pair{first, QByteArray("one\ntwo\n")}, std::pair{second, QByteArray("one\n2\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        DialogAnswers answers({first, second});
        CommandAction *compare = command(commandName.toLatin1().constData());
        QVERIFY(compare && compare->isEnabled());
        compare->activate();
        QApplication::processEvents();
        QCOMPARE(answers.shown, dialog);
    }

    // The selection goes into a new untitled document: copied, or cut out
    // of the editor.
    void selectionToNewDocument_data()
    {
        QTest::addColumn<QString>("commandName");
        QTest::addColumn<bool>("removed");
        QTest::newRow("copy") << "EditCopyToNewDocument" << false;
        QTest::newRow("cut") << "EditCutToNewDocument" << true;
    }

    void selectionToNewDocument()
    {
        QFETCH(QString, commandName);
        QFETCH(bool, removed);
        CodeEdit *editor = window()->editor();
        editor->setFocus();
        editor->documentStart();
        editor->insertText(QStringLiteral("moved text\n"));
        editor->setSelection({{0, 0}, {0, 10}}, true);
        QCOMPARE(editor->selectedText(), QStringLiteral("moved text"));
        const int editorsBefore = int(window()->editors().size());
        command(commandName.toLatin1().constData())->activate();
        QApplication::processEvents();
        QCOMPARE(int(window()->editors().size()), editorsBefore + 1);
        auto *made = dynamic_cast<CodeEdit *>(window()->activeEditor(true));
        QVERIFY(made && made != editor);
        QCOMPARE(made->selectedText().isEmpty() ? inspect(made).buffer().lineAt(0)->text : QString(),
                 QStringLiteral("moved text"));
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text.startsWith(QLatin1String("moved text")), !removed);
        made->setUnmodified();
        made->close(true);
        editor->undo();
        QApplication::processEvents();
    }

    // Edit > Find while a help page has the focus opens the page's find
    // bar: the engine counts the occurrences of the text (whole words are
    // the engine's business no more), and a text the page lacks has none.
    void helpPageSearchedByTheFindCommand()
    {
        const QString page = m_product->work.filePath(QStringLiteral("findme.htm"));
        {
            QFile file(page);
            const QByteArray html = "<html><body><p>alpha beta gamma</p><p>alphabet beta again</p></body></html>";
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(html) == html.size());
        }
        studioLinks(window())->focusURL(page);
        // The help browser's view (the HTML previews have views of their own).
        HelpView *view = nullptr;
        for (HelpView *candidate : window()->findChildren<HelpView *>()) {
            if (candidate->isVisible())
                view = candidate;
        }
        QVERIFY(view);
        QSignalSpy loaded(view->page()->studioPage(), &QWebEnginePage::loadFinished);
        QVERIFY(loaded.wait(20000));
        QApplication::setActiveWindow(window());
        view->pageWidget()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(view->isAncestorOf(QApplication::focusWidget()));
        QApplication::processEvents();
        CommandAction *find = command("EditFind");
        QVERIFY(find);
        // The commands follow the focus when the window refreshes them.
        QTRY_VERIFY(find->isEnabled());
        find->activate();
        QApplication::processEvents();
        QTRY_VERIFY(!view->findBar()->isHidden());

        QSignalSpy searched(view, &HelpView::findFinished);
        view->findBar()->searchBox()->lineEdit()->setText(QStringLiteral("beta"));
        QTRY_VERIFY(!searched.isEmpty() && searched.last().at(0).toInt() == 2);
        searched.clear();
        view->findBar()->searchBox()->lineEdit()->setText(QStringLiteral("zeta"));
        QTRY_VERIFY(!searched.isEmpty() && searched.last().at(0).toInt() == 0);
        view->findBar()->cancelFind();
        QVERIFY(view->findBar()->isHidden());
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
