// One editor per file in the product window as the studio program starts
// it on the converted sample. Second starts of the open solution that
// arrive while a box is up (a file among them) wait for the box, the
// starts of the one solution are carried out as one load, and main.c
// comes back in one editor; an open of a file whose editor is closed but
// not yet deleted, or whose editor asks its close question, makes no
// second editor and loses no editor; a session file that lists a file
// twice restores it once, from its first listing. An editor closed (with
// the solution, by a load, from the Windows window) leaves the window's
// lists, tabs and Window menu at once and is deleted once the event loop
// turns.

#include "editor/companions/binaryedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/windowswindow.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/sessionfiles.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int ok = int(StudioDialog::Ok);

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool sameFile(const Path &path, const QString &file)
{
    return QFileInfo(path.toString()).canonicalFilePath() == QFileInfo(file).canonicalFilePath();
}

// Deletions left to the event loop (closed editors) done now.
void deleteClosedEditors()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestOneEditorPerFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }
    QString mainSource() const { return QFileInfo(m_product->solution).path() + QStringLiteral("/src/main.c"); }

    // The window's editors of the file.
    int editorCount(const QString &file) const
    {
        int count = 0;
        for (Edit *editor : window()->editors())
            count += sameFile(editor->path(), file) ? 1 : 0;
        return count;
    }

    // The pages (tabs) of the docking areas that show the file.
    int pageCount(const QString &file) const
    {
        int count = 0;
        for (WindowGroup *group : window()->windowGroups()) {
            for (QWidget *page : group->editors()) {
                const auto *editor = dynamic_cast<Edit *>(page);
                count += editor && sameFile(editor->path(), file) ? 1 : 0;
            }
        }
        return count;
    }

    // The Window menu's entries shown for the file ("main.c - <folder>").
    static int menuEntries(const QString &file)
    {
        const QString name = QFileInfo(file).fileName() + QStringLiteral(" - ");
        int count = 0;
        for (StudioAction *entry : showWindowActions)
            count += entry && entry->isVisible() && entry->text().startsWith(name) ? 1 : 0;
        return count;
    }

    static QAction *command(const char *name) { return commandTable->findCommand(QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
        QVERIFY(m_product->showWindow());
    }

    void cleanupTestCase() { m_product.reset(); }

    void heldStartsOpenOneEditor_data()
    {
        QTest::addColumn<int>("starts");
        QTest::newRow("two starts") << 2;
        QTest::newRow("three starts") << 3;
    }

    // While a box is up the solution is started again `starts` times and a
    // file is started after them (double clicks on the .kwp and on the
    // file in a file manager): nothing runs inside the box; once it is
    // answered the solution loads once, and main.c has one editor and one
    // tab, the file one of its own.
    void heldStartsOpenOneEditor()
    {
        QFETCH(int, starts);
        QVERIFY(window()->openTextFile(Path(mainSource()), 0));
        const QString later = m_product->work.filePath(QStringLiteral("later%1.c").arg(starts));
        QVERIFY(writeBytes(later, "int later(void) { return 3; }\n"));
        const QString solution = window()->solutionFileName();
        StudioFileOpening *opening = window()->fileOpening();
        QSignalSpy loaded(window()->solution(), &StudioSolution::solutionLoaded);
        const WhileAsked asked(
            [&] {
                for (int start = 0; start < starts; ++start)
                    opening->handleMessage(solution);
                opening->handleMessage(later);
            },
            {DialogAnswer(ok)});
        StudioMessageBox::message(StudioMessageBox::Information, window(), QString(), QStringLiteral("A box"),
                                  QStringLiteral("Up while the starts arrive."), ok);
        QVERIFY(asked.answered());
        QCOMPARE(asked.answered()->unexpected, 0);
        QCOMPARE(loaded.size(), 0);
        // Carried out in order of arrival: the file's editor comes last.
        QTRY_VERIFY_WITH_TIMEOUT(window()->findEditor(Path(later)), 60000);
        deleteClosedEditors();
        QCOMPARE(editorCount(mainSource()), 1);
        QCOMPARE(pageCount(mainSource()), 1);
        QCOMPARE(editorCount(later), 1);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(window()->solutionFileName(), solution);
        QVERIFY(window()->findEditor(Path(later))->close(true));
        deleteClosedEditors();
    }

    void openWhileTheEditorCloses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asking");
        QTest::newRow("code editor closed, not yet deleted") << QStringLiteral("c") << false;
        QTest::newRow("binary editor closed, not yet deleted") << QStringLiteral("bin") << false;
        QTest::newRow("code editor asking its close question") << QStringLiteral("c") << true;
    }

    // The file opened again right after its editor closed (its deletion
    // left to the event loop, as a solution's load closes its editors and
    // opens its session's files in one go): one editor of the file at
    // once, the new one, which outlives the old one's deletion. Opened
    // while its editor asks whether to save, before the close: that editor
    // is brought forward, and Cancel keeps it, the only one.
    void openWhileTheEditorCloses()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asking);
        const QString file = m_product->work.filePath(
            (asking ? QStringLiteral("asking.") : QStringLiteral("closed.")) + kind);
        const bool binary = kind == QLatin1String("bin");
        QVERIFY(writeBytes(file, binary ? QByteArray(256, '\x7F') : QByteArray("int closing;\n")));
        const auto open = [&]() -> Edit * {
            return binary ? window()->fileOpening()->openBinaryFile(Path(file))
                          : dynamic_cast<Edit *>(window()->openTextFile(Path(file), 0));
        };
        const QPointer<QWidget> first = dynamic_cast<QWidget *>(open());
        QVERIFY(first);
        QCOMPARE(binary, bool(qobject_cast<BinaryEdit *>(first)));
        Edit *again = nullptr;
        if (asking) {
            auto *code = qobject_cast<CodeEdit *>(first);
            code->setText(QStringLiteral("int closing = 1;\n"));
            code->setModified();
            QVERIFY(code->isModified());
            const WhileAsked asked([&] { again = open(); }, {DialogAnswer(-1)});
            QVERIFY(!code->close(true));
            QVERIFY(asked.answered());
            QCOMPARE(dynamic_cast<QWidget *>(again), first.data());
            code->setUnmodified();
        } else {
            QVERIFY(dynamic_cast<Edit *>(first.data())->close(true));
            again = open();
            QVERIFY(again);
            QVERIFY(dynamic_cast<QWidget *>(again) != first.data());
        }
        QCOMPARE(editorCount(file), 1);
        deleteClosedEditors();
        QCOMPARE(bool(first), asking);
        QCOMPARE(editorCount(file), 1);
        QCOMPARE(pageCount(file), 1);
        QVERIFY(window()->findEditor(Path(file))->close(true));
        deleteClosedEditors();
    }

    void closedEditorsLeaveTheWindow_data()
    {
        QTest::addColumn<QString>("failedLoad");
        QTest::addColumn<int>("editorsAfter"); // main.c's editors once the load failed
        // File > Open Solution of a file that is no solution: the sample is
        // closed first.
        QTest::newRow("a solution that does not read") << "does not read" << 0;
        // Project > Reload once the sample's file is gone: refused before
        // anything closes.
        QTest::newRow("a solution file that is gone") << "gone" << 1;
    }

    // File > Close Solution, the sample opened again through File > Open
    // Solution, then a load that fails: after each, before the event loop
    // turns (a wait may hold the closed editors' deletion back), main.c has
    // at most one editor, one tab for each editor, and the Window menu
    // lists it as often as it has an editor; every editor closed on the way
    // is deleted once the loop turns.
    void closedEditorsLeaveTheWindow()
    {
        QFETCH(QString, failedLoad);
        QFETCH(int, editorsAfter);
        // The sample open with main.c, whatever the row before left.
        if (window()->solutionFileName().isEmpty())
            QVERIFY(window()->solution()->openSolution(m_product->solution, true));
        if (!window()->findEditor(Path(mainSource())))
            QVERIFY(window()->openTextFile(Path(mainSource()), 0));
        deleteClosedEditors();
        const QString solution = window()->solutionFileName();
        QList<QPointer<QWidget>> seen;
        const auto holds = [&](int editors) {
            for (Edit *editor : window()->editors()) {
                if (sameFile(editor->path(), mainSource()) && !seen.contains(dynamic_cast<QWidget *>(editor)))
                    seen.append(dynamic_cast<QWidget *>(editor));
            }
            return editorCount(mainSource()) == editors && pageCount(mainSource()) == editors
                   && menuEntries(mainSource()) == editors;
        };
        const auto counts = [&] {
            return QStringLiteral("editors %1, tabs %2, Window menu entries %3")
                .arg(editorCount(mainSource()))
                .arg(pageCount(mainSource()))
                .arg(menuEntries(mainSource()));
        };
        // As the window shows it once it has refreshed.
        QTRY_VERIFY2(holds(1), qPrintable(counts()));
        {
            DialogAnswers none({});
            command("FileCloseSolution")->trigger();
            QCOMPARE(none.unexpected, 0);
        }
        QVERIFY(window()->solutionFileName().isEmpty());
        QVERIFY2(holds(0), qPrintable(counts()));
        {
            DialogAnswers chosen({DialogAnswer(QDialog::Accepted, solution)});
            command("FileOpenSolution")->trigger();
            QTRY_COMPARE(window()->solutionFileName(), solution);
            QCOMPARE(chosen.unexpected, 0);
        }
        QVERIFY2(holds(1), qPrintable(counts()));
        const QString moved = solution + QStringLiteral(".away");
        if (failedLoad == QLatin1String("gone")) {
            QVERIFY(QFile::rename(solution, moved));
            const auto back = qScopeGuard([&] { QFile::rename(moved, solution); });
            DialogAnswers refused({DialogAnswer(ok)});
            command("ProjectReload")->trigger();
            QCOMPARE(refused.answered.size(), 1);
        } else {
            const QString bad = QFileInfo(solution).path() + QStringLiteral("/NoSolution.kwp");
            QVERIFY(writeBytes(bad, "<not a solution"));
            DialogAnswers refused({DialogAnswer(QDialog::Accepted, bad), DialogAnswer(ok)});
            command("FileOpenSolution")->trigger();
            QTRY_COMPARE(refused.answered.size(), 2);
            QCOMPARE(refused.unexpected, 0);
        }
        QVERIFY2(holds(editorsAfter), qPrintable(counts()));
        // A deletion that came while the load's box was up waits for the
        // box to go, then for the loop to turn.
        const auto alive = [&seen] {
            deleteClosedEditors();
            return int(std::count_if(seen.cbegin(), seen.cend(), [](const QPointer<QWidget> &editor) { return !editor.isNull(); }));
        };
        QTRY_COMPARE(alive(), editorsAfter);
        QVERIFY2(holds(editorsAfter), qPrintable(counts()));
    }

    // View > Tool Windows > Windows, the row of a file's editor chosen (the
    // active one), Close Selected: the editor leaves the window at once
    // (its tab, the Window menu, the Windows window's rows) and is deleted
    // once the event loop turns.
    void windowsWindowCloseDeletesTheEditor()
    {
        const QString file = m_product->work.filePath(QStringLiteral("listed.c"));
        QVERIFY(writeBytes(file, "int listed;\n"));
        const QPointer<QWidget> editor = window()->openTextFile(Path(file), 0);
        QVERIFY(editor);
        QCOMPARE(menuEntries(file), 1);
        command("ShowWindowsWindow")->trigger();
        auto *windows = window()->findChild<WindowsWindow *>();
        QVERIFY(windows && windows->isVisible());
        auto *rows = windows->findChild<QTreeWidget *>();
        QVERIFY(rows);
        const auto chosenRows = [rows] {
            QStringList names;
            for (const QTreeWidgetItem *row : rows->selectedItems())
                names.append(row->text(0));
            return names;
        };
        QTRY_COMPARE(chosenRows(), QStringList{QStringLiteral("listed.c")});
        auto *close = windows->findChild<QAction *>(QStringLiteral("WindowsCloseSelected"));
        QVERIFY(close && close->isEnabled());
        DialogAnswers none({});
        close->trigger();
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(editorCount(file), 0);
        QCOMPARE(pageCount(file), 0);
        QCOMPARE(menuEntries(file), 0);
        QVERIFY(rows->findItems(QStringLiteral("listed.c"), Qt::MatchRecursive).isEmpty());
        deleteClosedEditors();
        QVERIFY(!editor);
    }

    // A session file that lists main.c twice, at two caret lines (as a
    // doubled session was written): the load opens one editor of main.c
    // with the first listing's caret line.
    void sessionListingAFileTwiceRestoresItOnce()
    {
        const QString folder = QFileInfo(m_product->solution).path();
        const QString solution = folder + QStringLiteral("/Twice.kwp");
        QVERIFY(QFile::copy(m_product->solution, solution));
        QVERIFY(writeBytes(folder + QStringLiteral("/Twice.kws"),
                           sessionfiles::listing({{QStringLiteral("src/main.c"), 2}, {QStringLiteral("src/main.c"), 6}})));
        DialogAnswers none({});
        QVERIFY(window()->solution()->openSolution(solution, true));
        QCOMPARE(none.unexpected, 0);
        deleteClosedEditors();
        QCOMPARE(editorCount(mainSource()), 1);
        QCOMPARE(pageCount(mainSource()), 1);
        auto *editor = qobject_cast<CodeEdit *>(dynamic_cast<QWidget *>(window()->findEditor(Path(mainSource()))));
        QVERIFY(editor);
        QCOMPARE(editor->caretModel().position().line, 2);
    }
};

TESSARY_GUI_TEST_MAIN(TestOneEditorPerFile)
#include "tst_oneeditorperfile.moc"
