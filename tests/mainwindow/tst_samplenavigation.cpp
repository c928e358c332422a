// Navigation across the converted sample as the IDE ships it: the product
// window in a fresh user folder with the shipped settings, only main.c
// open, the installation's clangd (clangd-16). Find References on
// led_toggle lists led.c, Go To Definition of led_toggle opens led.c at the
// definition, Find Symbol "state" finds led.c's static variable: all of
// them reach led.c, which no editor has open. clangd's background index
// works in the solution's own cache folder and indexes the solution's
// files only.

#include "editor/companions/findresultswidget.h"
#include "editor/companions/findsymboldialog.h"
#include "editor/companions/symboltreeview.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "languageserver/server.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studionavigation.h"
#include "navigation/references/referenceswindow.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QDirIterator>
#include <QTreeWidgetItemIterator>

namespace {

// main.c: "        led_toggle();" on line 7; led.c defines led_toggle on
// line 6 and the static "state" on line 3 (lines counted from 1).
const CodeEditBufferPosition onLedToggle(6, 10);
constexpr int ledToggleDefinitionLine = 5;
constexpr int stateLine = 2;
// How long the background index may take on a loaded machine.
constexpr int indexDeadlineMs = 120000;

void fire(const char *name)
{
    QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    QVERIFY2(command, name);
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

QStringList openFiles(const LumoraWindow &window)
{
    QStringList names;
    for (CodeEdit *editor : window.codeEditors())
        names << editor->path().fileName();
    names.sort();
    return names;
}

// Every file of the References window's rows.
QStringList referencedFiles(ReferencesWindow &references)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(references.results()); *it; ++it) {
        if (auto *row = dynamic_cast<TextFileResultItem *>(*it))
            if (!names.contains(row->file().fileName()))
                names << row->file().fileName();
    }
    names.sort();
    return names;
}

} // namespace

class TestSampleNavigation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<producttest::Product> m_product;
    CodeEdit *m_main = nullptr;

    // The product again with only main.c open and the caret on led_toggle.
    bool caretOnLedToggle()
    {
        LumoraWindow *window = m_product->window();
        QList<QWidget *> others;
        for (CodeEdit *editor : window->codeEditors()) {
            if (editor != m_main)
                others << editor;
        }
        if (StudioEditorWindows *windows = StudioEditorWindows::of(window))
            windows->closeWindows(others);
        if (!QTest::qWaitFor([window] { return openFiles(*window) == QStringList{QStringLiteral("main.c")}; }, 5000))
            return false;
        window->focusWindow(m_main);
        m_main->setCaretPosition(onLedToggle);
        QApplication::processEvents();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16")).isEmpty())
            return;
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->started, qPrintable(m_product->error));
        LumoraWindow *window = m_product->window();
        window->show();
        QCOMPARE(openFiles(*window), QStringList{QStringLiteral("main.c")});
        m_main = window->codeEditors().first();
        // The server starts once the window has been painted.
        QTRY_VERIFY_WITH_TIMEOUT(m_main->server && m_main->server->isRunning(), 30000);
    }

    // The index the background index writes: the solution's files, in the
    // solution's own cache folder below the user-data folder.
    void indexKeptInTheSolutionsCache()
    {
        if (!m_product)
            return;
        const QString cache = StudioLanguageClient::clangdCacheDirectory(m_product->solution);
        const auto shards = [&cache] {
            QStringList names;
            for (QDirIterator it(cache, {QStringLiteral("*.idx")}, QDir::Files, QDirIterator::Subdirectories);
                 it.hasNext();)
                names << it.next().section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 1);
            names.sort();
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shards().contains(QStringLiteral("led.c")), indexDeadlineMs);
        for (const QString &shard : shards())
            QVERIFY2(QStringList({"led.c", "led.h", "main.c", "startup.s"}).contains(shard), qPrintable(shard));
    }

    void findReferencesListsTheUnopenedFile()
    {
        if (!m_product)
            return;
        QVERIFY(caretOnLedToggle());
        StudioNavigation *navigation = studioNavigation(m_product->window());
        ReferencesWindow *references = navigation ? navigation->referencesWindow() : nullptr;
        QVERIFY(references);
        // Asked again until the index has led.c.
        QStringList files;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         fire("EditFindReferences");
                         (void)QTest::qWaitFor([&] { return !referencedFiles(*references).isEmpty(); }, 3000);
                         files = referencedFiles(*references);
                         return files.contains(QStringLiteral("led.c"));
                     },
                     indexDeadlineMs),
                 qPrintable(files.join(QLatin1Char(' '))));
        QCOMPARE(files, (QStringList{"led.c", "led.h", "main.c"}));
        QCOMPARE(openFiles(*m_product->window()), QStringList{QStringLiteral("main.c")});
    }

    void goToDefinitionOpensTheUnopenedFile()
    {
        if (!m_product)
            return;
        LumoraWindow *window = m_product->window();
        CodeEdit *landed = nullptr;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (!caretOnLedToggle())
                             return false;
                         fire("EditGoToDefinition");
                         (void)QTest::qWaitFor([&] { return window->activeCodeEdit(1) != m_main; }, 3000);
                         landed = window->activeCodeEdit(1);
                         return landed && landed->path().fileName() == QLatin1String("led.c");
                     },
                     indexDeadlineMs),
                 qPrintable(landed ? landed->path().toString() : QStringLiteral("(no editor)")));
        QCOMPARE(inspect(landed).caret().position().line, ledToggleDefinitionLine);
    }

    void findSymbolFindsTheStaticOfTheUnopenedFile()
    {
        if (!m_product)
            return;
        LumoraWindow *window = m_product->window();
        QVERIFY(caretOnLedToggle());
        fire("EditFindSymbol");
        auto *popup = window->findChild<FindSymbolDialog *>();
        QVERIFY(popup && popup->symbolTree());
        SymbolTreeView *view = popup->symbolTree();
        int found = -1;
        QStringList names;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         view->setQuery(QString());
                         view->setQuery(QStringLiteral("state"));
                         (void)QTest::qWaitFor([&] { return view->rowCount() > 0; }, 3000);
                         names.clear();
                         for (int row = 0; row < view->rowCount(); ++row) {
                             if (!view->isSymbolRow(row))
                                 continue;
                             names << view->symbolName(row);
                             if (view->symbolName(row) == QLatin1String("state"))
                                 found = row;
                         }
                         return found >= 0;
                     },
                     indexDeadlineMs),
                 qPrintable(names.join(QLatin1Char(' '))));
        view->activateRow(found);
        QTRY_VERIFY(window->activeCodeEdit(1) && window->activeCodeEdit(1)->path().fileName() == QLatin1String("led.c"));
        QCOMPARE(inspect(window->activeCodeEdit(1)).caret().position().line, stateLine);
    }

    void cleanupTestCase() { m_product.reset(); }
};

TESSARY_GUI_TEST_MAIN(TestSampleNavigation)
#include "tst_samplenavigation.moc"
