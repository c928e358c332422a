// The window's commands over its editors: files changed on disk (the two
// questions, the setting that skips one, a reload that cannot read),
// header and source, closing groups of editors, cycling through pages and
// editors, and the bookkeeping of destroyed and saved editors.

#include "editor/core/codeedit.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studiowindowevents.h"
#include "support/productidentity.h"
#include "tests/codeeditinspector.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/controls/studiowidgetstack.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>

namespace {

const QString noCounterpart = QStringLiteral("No header or source file found.");

bool loadMessages(GUIBuilder &builder, const QTemporaryDir &directory)
{
    QFile file(directory.filePath(QStringLiteral("messages.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<studio><messagescheme name=\"Default\"><item name=\"messages.studio\">"
               "<cant_find_header>No header or source file found.</cant_find_header></item>"
               "</messagescheme></studio>");
    file.close();
    return builder.loadDefinition(file.fileName());
}

// An old time, so that a file written during the test differs from it.
const QDateTime past = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));

bool setTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

bool rewrite(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return setTime(path, time);
}

// A binary editor that counts the attempts to close it and may refuse.
class ClosingEdit : public TestBinaryEdit
{
public:
    using TestBinaryEdit::TestBinaryEdit;
    bool close(bool) override
    {
        ++closes;
        return !refuses;
    }
    bool isModified() const override { return modified; }
    void setUnmodified() override { modified = false; }
    int closes = 0;
    bool refuses = false;
    bool modified = false;
};

class CountingProjectWindow : public TestProjectWindow
{
public:
    bool solutionChangedOnDisk(ProjectSystem *) const override
    {
        ++checks;
        return false;
    }
    mutable int checks = 0;
};

struct Fixture
{
    StudioSettings settings;
    QTemporaryDir directory;
    GUIBuilder builder;
    bool loaded = loadMessages(builder, directory);
    SolutionTestWindow window;

    Fixture() { settings.set(QStringLiteral("Text Editor/Confirm Modified File Reload"), QStringLiteral("Yes")); }
    ~Fixture() { ProxyAction::setTarget(nullptr); }

    StudioEditorWindows *windows() { return StudioEditorWindows::of(&window); }
    QString file(const QString &name, const QByteArray &bytes = "text\n", const QDateTime &time = past)
    {
        const QString path = directory.filePath(name);
        return rewrite(path, bytes, time) ? path : QString();
    }
    CodeEdit *open(const QString &path) { return window.openTextFile(Path(path), 0); }
    bool showAndFocus(QWidget *widget)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        widget->setFocus();
        return QTest::qWaitFor([widget] {
            return QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget());
        });
    }
};

QString textOf(CodeEdit *editor)
{
    return inspect(editor).buffer().lineTexts(0, inspect(editor).buffer().lineCount());
}

QString reloadQuestion(const QString &path, bool modified)
{
    const QString product = QString::fromUtf8(ideFamilyName());
    if (modified)
        return path + "\n\nThis file has been modified within " + product
               + " and has also been modified externally.\n\nDo you want " + product + " to re-load this file?";
    return path + "\n\nDo you want " + product + " to re-load this file?";
}

} // namespace

class TestEditorWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A deleted file asks nothing and leaves the text; only the write state
    // follows the file.
    void deletedFileIsLeftAlone()
    {
        Fixture fixture;
        CodeEdit *editor = fixture.open(fixture.file("gone.c", "int gone;\n"));
        QVERIFY(editor);
        QVERIFY(QFile::remove(editor->path().toString()));
        DialogAnswers answers({});
        fixture.windows()->refreshEditors();
        QCOMPARE(answers.answered.size(), 0);
        QVERIFY(textOf(editor).startsWith(QStringLiteral("int gone;")));
        QVERIFY(fixture.window.editors().contains(editor));
    }

    void questionTexts_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("showAgainBox");
        QTest::newRow("unmodified") << false << true;
        QTest::newRow("modified") << true << false;
    }

    // The questions word for word; No keeps the text and the next
    // activation asks nothing for the same change.
    void questionTexts()
    {
        QFETCH(bool, modified);
        QFETCH(bool, showAgainBox);
        Fixture fixture;
        const QString path = fixture.file("changed.c", "old\n");
        CodeEdit *editor = fixture.open(path);
        QVERIFY(editor);
        if (modified)
            editor->insertText(QStringLiteral("mine "));
        const QString text = textOf(editor);
        QVERIFY(rewrite(path, "new\n", past.addDays(1)));
        {
            DialogAnswers answers({DialogAnswer(StudioDialog::No)});
            fixture.windows()->refreshEditors();
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().caption, QStringLiteral("File modified externally"));
            QCOMPARE(answers.answered.first().text, reloadQuestion(path, modified));
            QCOMPARE(answers.answered.first().showAgainBox, showAgainBox);
        }
        QCOMPARE(textOf(editor), text);
        DialogAnswers again({});
        fixture.windows()->refreshEditors();
        QCOMPARE(again.answered.size(), 0);
    }

    // With the confirmation off an unmodified editor reloads at once; a
    // modified one is still asked.
    void confirmationOffReloadsUnmodified()
    {
        Fixture fixture;
        fixture.settings.set(QStringLiteral("Text Editor/Confirm Modified File Reload"), QStringLiteral("No"));
        const QString path = fixture.file("quiet.c", "old\n");
        CodeEdit *editor = fixture.open(path);
        QVERIFY(editor);
        QVERIFY(rewrite(path, "new\n", past.addDays(1)));
        DialogAnswers answers({});
        fixture.windows()->refreshEditors();
        QCOMPARE(answers.answered.size(), 0);
        QVERIFY(textOf(editor).startsWith(QStringLiteral("new")));
        QVERIFY(!editor->isModified());
    }

    // A reload that cannot read the file (a folder stands where it was)
    // keeps the editor, its text and its modified state, says so, and the
    // next editor is still examined.
    void failedReloadKeepsTheEditor()
    {
        Fixture fixture;
        const QString path = fixture.file("lost.c", "kept\n");
        const QString other = fixture.file("other.c", "old\n");
        CodeEdit *editor = fixture.open(path);
        CodeEdit *second = fixture.open(other);
        QVERIFY(editor && second);
        editor->insertText(QStringLiteral("edit "));
        const QString text = textOf(editor);
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        QVERIFY(rewrite(other, "new\n", past.addDays(1)));
        // The error goes to the window's error display: without a chosen
        // display mode that is the "Error reported" box.
        DialogAnswers answers(
            {DialogAnswer(StudioDialog::Yes), DialogAnswer(StudioDialog::Ok), DialogAnswer(StudioDialog::Yes)});
        fixture.windows()->refreshEditors();
        QCOMPARE(answers.answered.size(), 3);
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Error reported"));
        QCOMPARE(answers.answered.at(1).text, QStringLiteral("Cannot reload ") + path);
        QVERIFY(fixture.window.editors().contains(editor));
        QCOMPARE(textOf(editor), text);
        QVERIFY(editor->isModified());
        QVERIFY(textOf(second).startsWith(QStringLiteral("new")));
    }

    void editorClosedWhileAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(StudioDialog::Yes);
        QTest::newRow("No") << int(StudioDialog::No);
    }

    // The editor is closed while its question is up (its tab closed, a
    // solution opened meanwhile): the answer then touches it no more,
    // nothing says it could not be reloaded, the next editor is still asked
    // about, and the closed editor goes once the questions are over.
    void editorClosedWhileAsked()
    {
        QFETCH(int, answer);
        Fixture fixture;
        const QString path = fixture.file("closing.c", "old\n");
        const QString other = fixture.file("other.c", "old\n");
        QPointer<CodeEdit> closing = fixture.open(path);
        CodeEdit *second = fixture.open(other);
        QVERIFY(closing && second);
        QVERIFY(rewrite(path, "new\n", past.addDays(1)));
        QVERIFY(rewrite(other, "new\n", past.addDays(1)));
        // Answered from the question's loop a turn later, after the
        // deletion the close asked for had its chance.
        bool closed = false;
        const WhileAsked asked([&] { closed = closing && closing->close(true); },
                               {DialogAnswer(answer), DialogAnswer(StudioDialog::Yes)});
        fixture.windows()->refreshEditors();
        QTRY_VERIFY(!closing);
        QVERIFY(closed);
        const DialogAnswers *answers = asked.answered();
        QVERIFY(answers);
        QCOMPARE(answers->unexpected, 0);
        QCOMPARE(answers->answered.size(), 2);
        QCOMPARE(answers->answered.at(1).text, reloadQuestion(other, false));
        QCOMPARE(fixture.window.editors(), QList<Edit *>{second});
        QVERIFY(textOf(second).startsWith(QStringLiteral("new")));
    }

    // While a box is up the window's editors are not deleted (the code
    // that opened the box may hold one): an editor closed then lives on,
    // closed, until the box is closed, and then goes.
    void editorClosedInsideABoxGoesAfterIt()
    {
        Fixture fixture;
        QPointer<CodeEdit> editor = fixture.open(fixture.file("inside.c"));
        QVERIFY(editor);
        bool closedInside = false;
        bool aliveInside = false;
        const WhileAsked asked(
            [&] {
                closedInside = editor && editor->close(true);
                // The deletions asked for are carried out now, if at all.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                aliveInside = !editor.isNull();
            },
            {DialogAnswer(StudioDialog::Ok)});
        StudioMessageBox::message(StudioMessageBox::Information, &fixture.window, QString(), QStringLiteral("A box"),
                                  QStringLiteral("Up while the editor closes."), int(StudioDialog::Ok));
        QVERIFY(asked.answered() && asked.answered()->allUsed());
        QVERIFY(closedInside);
        QVERIFY(aliveInside);
        QTRY_VERIFY(!editor);
    }

    void counterparts_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper-case header") << "a.H" << QStringList{"a.c"} << "a.c";
        QTest::newRow("module source") << "a.cppm" << QStringList{"a.h"} << "a.h";
        QTest::newRow("C before C++") << "x.h" << QStringList{"x.cpp", "x.c"} << "x.c";
        QTest::newRow("assembler source") << "start.s" << QStringList{"start.hpp"} << "start.hpp";
        QTest::newRow("other kind") << "a.txt" << QStringList{"a.c", "a.h"} << QString();
        QTest::newRow("no counterpart") << "lonely.c" << QStringList() << QString();
    }

    // Header and source find each other; without one the status bar says so.
    void counterparts()
    {
        QFETCH(QString, open);
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        Fixture fixture;
        QVERIFY(fixture.loaded);
        for (const QString &name : present)
            QVERIFY(!fixture.file(name).isEmpty());
        CodeEdit *editor = fixture.open(fixture.file(open));
        QVERIFY(editor);
        ProxyAction::setTarget(editor);
        CodeEdit *opened = fixture.windows()->goToHeader(nullptr);
        if (expected.isEmpty()) {
            QCOMPARE(opened, nullptr);
            QCOMPARE(fixture.window.studioStatusBar()->currentMessage(), noCounterpart);
        } else {
            QVERIFY(opened);
            QCOMPARE(opened->path().fileName(), expected);
        }
    }

    // The counterpart already open in the focused area moves to the other.
    void counterpartMovesToTheOtherArea()
    {
        Fixture fixture;
        CodeEdit *header = fixture.open(fixture.file("m.h"));
        CodeEdit *source = fixture.open(fixture.file("m.c"));
        QVERIFY(header && source);
        WindowGroup *main = fixture.window.mainWindowGroup();
        WindowGroup *right = WindowGroup::groupByName(QStringLiteral("DockEditRight"));
        QCOMPARE(StudioWindow::windowGroupOf(header), main);
        QVERIFY(fixture.showAndFocus(source));
        ProxyAction::setTarget(source);
        fixture.windows()->goToHeaderOpposite();
        QCOMPARE(StudioWindow::windowGroupOf(header), right);
    }

    // Close All leaves disassembly editors; Close All Unedited asks nothing;
    // Close All Edited asks for the modified ones only; a refusal stops the
    // run.
    void closingGroups()
    {
        Fixture fixture;
        CodeEdit *plain = fixture.open(fixture.file("plain.c"));
        CodeEdit *disassembly = fixture.open(fixture.file("code.s"));
        CodeEdit *edited = fixture.open(fixture.file("edited.c"));
        QVERIFY(plain && disassembly && edited);
        inspect(disassembly).fields().editorKind = 2;
        edited->insertText(QStringLiteral("x"));
        {
            DialogAnswers answers({});
            fixture.windows()->closeAllUneditedWindows();
            QCOMPARE(answers.answered.size(), 0);
        }
        QTRY_VERIFY(!fixture.window.editors().contains(plain));
        QVERIFY(fixture.window.editors().contains(disassembly));
        QVERIFY(fixture.window.editors().contains(edited));
        {
            DialogAnswers answers({DialogAnswer(StudioSaveFilesDialog::DontSave)});
            fixture.windows()->closeAllEditedWindows();
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().text, edited->path().toString());
        }
        QTRY_VERIFY(!fixture.window.editors().contains(edited));
        fixture.windows()->windowCloseAllClicked();
        QCoreApplication::processEvents();
        QVERIFY(fixture.window.editors().contains(disassembly));
    }

    void firstRefusalStopsTheRun()
    {
        Fixture fixture;
        auto *refusing = new ClosingEdit(Path(fixture.file("r.bin")));
        auto *after = new ClosingEdit(Path(fixture.file("s.bin")));
        refusing->refuses = true;
        fixture.window.addEditor(refusing, nullptr);
        fixture.window.addEditor(after, nullptr);
        fixture.windows()->windowCloseAllClicked();
        QCOMPARE(refusing->closes, 1);
        QCOMPARE(after->closes, 0);
        fixture.windows()->closeAllUneditedWindows();
        QCOMPARE(after->closes, 0);
    }

    // Cycling: one editor stays; an area showing a widget that is none of
    // its pages steps forward to its first page and not backward.
    void cycling()
    {
        Fixture fixture;
        auto *only = new ClosingEdit(Path(fixture.file("only.bin")));
        fixture.window.addEditor(only, nullptr);
        WindowGroup *main = fixture.window.mainWindowGroup();
        fixture.windows()->windowSwitchPreviousClicked();
        QCOMPARE(main->activeWidget(), only);

        auto *second = new ClosingEdit(Path(fixture.file("second.bin")));
        fixture.window.addEditor(second, nullptr);
        main->setPageState(only, PageActive);
        fixture.windows()->windowSwitchPreviousClicked();
        QCOMPARE(main->activeWidget(), second);

        auto *stranger = new QWidget(main->pageStack());
        stranger->setFocusPolicy(Qt::StrongFocus);
        main->setPageState(stranger, PageActive);
        QVERIFY(fixture.showAndFocus(stranger));
        fixture.windows()->editorPrevTabClicked();
        QCOMPARE(main->activeWidget(), stranger);
        fixture.windows()->editorNextTabClicked();
        QCOMPARE(main->activeWidget(), main->pages().first());
        fixture.windows()->editorNextTabClicked();
        QCOMPARE(main->activeWidget(), main->pages().at(1));
        fixture.windows()->editorNextTabClicked();
        QCOMPARE(main->activeWidget(), main->pages().first());
        fixture.windows()->editorPrevTabClicked();
        QCOMPARE(main->activeWidget(), main->pages().last());
    }

    void selectByIndex()
    {
        Fixture fixture;
        auto *first = new ClosingEdit(Path(fixture.file("1.bin")));
        auto *second = new ClosingEdit(Path(fixture.file("2.bin")));
        fixture.window.addEditor(first, nullptr);
        fixture.window.addEditor(second, nullptr);
        WindowGroup *main = fixture.window.mainWindowGroup();
        fixture.windows()->selectEditorByIndex(0);
        QCOMPARE(main->activeWidget(), first);
        fixture.windows()->selectEditorByIndex(2);
        QCOMPARE(main->activeWidget(), first);
    }

    // The destroyed last focused editor is forgotten and announced as null;
    // another editor's end announces nothing.
    void destroyedEditorIsForgotten()
    {
        Fixture fixture;
        CodeEdit *focused = fixture.open(fixture.file("f.c"));
        CodeEdit *other = fixture.open(fixture.file("g.c"));
        fixture.window.mainWindowGroup()->setPageState(focused, PageActive);
        QVERIFY(fixture.showAndFocus(focused));
        StudioWindowEvents *events = fixture.window.windowEvents();
        QTRY_COMPARE(events->lastFocusedCodeEdit(), focused);
        QSignalSpy changes(events, &StudioWindowEvents::currentCodeEditChanged);
        delete other;
        QCOMPARE(changes.size(), 0);
        delete focused;
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<CodeEdit *>(), nullptr);
        QCOMPARE(events->lastFocusedCodeEdit(), nullptr);
        QVERIFY(fixture.window.editors().isEmpty());
    }

    // Saving the solution file while idle checks the solution later and
    // announces nothing; any other file is announced.
    void savedFiles()
    {
        Fixture fixture;
        CountingProjectWindow projects;
        MacroTable macros;
        SolutionTestProjectSystem system(&macros);
        fixture.window.useProjectSystem(&system);
        fixture.window.setState(StudioWindow::Idle);
        const QString solution = fixture.file("s.kwp");
        fixture.window.setSolutionFileName(solution);
        CodeEdit *solutionEditor = fixture.open(solution);
        CodeEdit *source = fixture.open(fixture.file("main.c"));
        QSignalSpy saved(fixture.windows(), &StudioEditorWindows::fileSaved);
        fixture.windows()->editorSaved(solutionEditor);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(projects.checks, 0);
        QTRY_COMPARE(projects.checks, 1);
        fixture.windows()->editorSaved(source);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().value<Path>(), source->path());
        // Not idle: the solution file is announced like any other.
        fixture.window.setState(StudioWindow::Building);
        fixture.windows()->editorSaved(solutionEditor);
        QCOMPARE(saved.size(), 2);
    }

    void copyFullPath()
    {
        Fixture fixture;
        QApplication::clipboard()->setText(QStringLiteral("before"));
        fixture.windows()->copyFullPath();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        CodeEdit *editor = fixture.open(fixture.file("path.c"));
        ProxyAction::setTarget(editor);
        fixture.windows()->copyFullPath();
        QCOMPARE(QApplication::clipboard()->text(), editor->path().toString());
    }
};

TESSARY_GUI_TEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"
