// Opening files by kind: through file types, by editor name, in the binary
// editor, running them, the external browser, the messages of a second
// start and the binary comparison.

#include "editor/core/codeedit.h"
#include "framework/documents/filetype.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "tests/mainwindow/recordingprogram.h"
#include "tests/mainwindow/solutiontest.h"

#include <QDomElement>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <utility>

namespace {

// Dialog answers carry their button as a plain int, so the enum value is converted once here.
constexpr int ok = int(StudioDialog::Ok);

// A type whose default action counts its runs and opens a text editor.
class CountingFileType : public FileType
{
public:
    explicit CountingFileType(StudioWindow *window)
        : FileType(QStringLiteral("Counted File"), false, Edit, Edit, false, nullptr, nullptr, NoLanguage, QString()),
          m_window(window)
    {
    }
    // The editor pointer becomes the result: true when the window opened an editor, false when it
    // returned null. The project element is not used.
    bool doDefaultAction(const Path &file, ProjectElement *) override
    {
        // Counting is what separates the two ways to the same editor. A file opened through its
        // type adds one; a file found already open, or one without a type, leaves the count alone.
        ++runs;
        return m_window->openTextFile(file, 0);
    }
    int runs = 0;

private:
    StudioWindow *m_window;
};

// The binary editor's factory while the object lives.
class BinaryFactory
{
public:
    // Registers a creator for binary editors under the name by which the window's code looks it
    // up. The object must live as long as files are being opened, since the registration ends with
    // it.
    BinaryFactory()
    {
        LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"),
                                                 [](QObject *parent) -> QObject * {
                                                     // A parent that is null or no widget gives a null
                                                     // cast, and the editor is then created without a
                                                     // parent.
                                                     return new TestBinaryEdit(Path(), qobject_cast<QWidget *>(parent));
                                                 });
    }
    // The registry is shared by the whole program. Without this removal the row that expects null
    // when there is no factory would depend on which rows ran before it.
    ~BinaryFactory() { LaterObjects::instance().unregisterFactory(QStringLiteral("BinaryEdit")); }
};

class RecordingPackages : public QObject, public PackageInstallService
{
public:
    // The object announces itself as the package system on construction, so it only has to exist
    // before the message is handled. It does not take itself back; handleMessage clears the entry
    // at its end.
    RecordingPackages() { LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this); }
    void installPackageFile(const QString &path, const QString &baseName, bool interactive) override
    {
        // One list per call, with an empty third entry when the installation is not interactive,
        // so a wrong flag shows up in the comparison.
        installs.append(QStringList{path, baseName, interactive ? QStringLiteral("interactive") : QString()});
    }
    QList<QStringList> installs;
};

// The arguments of one compare call, in the order in which they are passed. The record is filled
// by position, so fields and arguments must keep the same order.
struct Comparison
{
    QString firstTitle;
    QByteArray first;
    QString secondTitle;
    QByteArray second;
    int width = 0;
};

// Writes into a list of the test and not into itself: the factory creates the view for the
// command, and the test has no pointer to it. The list must outlive the view.
class RecordingComparison : public QObject, public BinaryComparisonView
{
public:
    explicit RecordingComparison(QList<Comparison> *record) : m_record(record) {}
    void compare(const QString &firstTitle, const QByteArray &first, const QString &secondTitle,
                 const QByteArray &second, int width) override
    {
        m_record->append({firstTitle, first, secondTitle, second, width});
    }

private:
    QList<Comparison> *m_record;
};

} // namespace

class TestOpenFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openFileByType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("alreadyOpen");
        QTest::addColumn<int>("runs");
        // The three rows lead to one code editor each and differ in how they get there: through
        // the type's action, through the editor that is already open, and through the fallback for
        // a file whose extension has no type.
        QTest::newRow("typed file") << "notes.rec" << false << 1;
        QTest::newRow("typed file already open") << "notes.rec" << true << 0;
        QTest::newRow("file without type") << "notes.zzq" << false << 0;
    }

    void openFileByType()
    {
        QFETCH(QString, name);
        QFETCH(bool, alreadyOpen);
        QFETCH(int, runs);
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, name, "text\n");
        SolutionWindow fixture;
        auto *type = new CountingFileType(&fixture.window);
        // The extension is registered without its dot. Only "rec" gets the counting type; "zzq" is
        // left without one for the third row.
        fixture.window.fileTypes().registerExtension(QStringLiteral("rec"), type);
        // Opened directly through the window, past the file type, so this first opening does not
        // add to the count.
        CodeEdit *open = alreadyOpen ? fixture.window.openTextFile(file, 0) : nullptr;

        Edit *editor = fixture.window.fileOpening()->openFile(file, 0);

        QVERIFY(editor);
        QCOMPARE(editor->path(), file);
        QVERIFY(dynamic_cast<CodeEdit *>(editor));
        // An open file must come back in the very editor it has, which comparing the pointers
        // shows; a second editor of the same path would pass the checks above.
        if (open)
            QCOMPARE(dynamic_cast<CodeEdit *>(editor), open);
        QCOMPARE(type->runs, runs);
        // One editor in all rows, so neither the type's action nor the fallback opened another
        // beside the one returned.
        QCOMPARE(fixture.window.codeEditors().size(), 1);
    }

    void openFileByEditorName_data()
    {
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        // The outcome column names what should be seen. Browser, viewer and script return no
        // editor, so for them the null result is checked together with the browser's log and the
        // list of scripts.
        QTest::newRow("text editor") << "Text Editor" << "tool.js" << "code editor";
        QTest::newRow("binary editor") << "Binary Editor" << "tool.js" << "binary editor";
        QTest::newRow("web browser") << "Web Browser" << "tool.js" << "browser";
        QTest::newRow("HTML viewer") << "HTML Viewer" << "tool.js" << "nothing";
        QTest::newRow("run file") << "Run File" << "tool.js" << "script";
        // As openFile(path): a file without type opens in a code editor.
        QTest::newRow("unknown name") << "Hex Viewer" << "notes.zzq" << "code editor";
    }

    void openFileByEditorName()
    {
        QFETCH(QString, editorName);
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, name, "1;\n");
        const QString log = directory.filePath(QStringLiteral("browser.log"));
        SolutionWindow fixture;
        // The setting points to a small program that logs its arguments, so no real browser
        // starts. It is set in all rows; only the browser row waits for its log.
        fixture.settings.set(QStringLiteral("Environment/External Web Browser"),
                             fakeProgram(directory, QStringLiteral("browser"), log));
        BinaryFactory binaries;
        // No dialog is expected in any row. One that appears anyway is counted as unexpected and
        // fails the check after the call.
        DialogAnswers none({});

        Edit *editor = fixture.window.fileOpening()->openFile(file, editorName);

        QCOMPARE(none.unexpected, 0);
        if (outcome == QLatin1String("code editor"))
            QVERIFY(dynamic_cast<CodeEdit *>(editor));
        else if (outcome == QLatin1String("binary editor"))
            QVERIFY(dynamic_cast<TestBinaryEdit *>(editor));
        else
            QCOMPARE(editor, nullptr);
        if (outcome == QLatin1String("browser"))
            QTRY_COMPARE(recordedArguments(log), QStringList{QStringLiteral("file://") + file.toString()});
        // The window records the text of the script and not its path, so the expected entry is the
        // content written above. The other rows must run none.
        QCOMPARE(fixture.window.scripts, outcome == QLatin1String("script") ? QStringList{"1;\n"} : QStringList());
    }

    void openBinaryFile_data()
    {
        QTest::addColumn<QString>("openedIn");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QString>("outcome");
        // A file has one editor at a time: open as text it is refused with a warning, open as
        // binary its editor is reused. If it is not open, the result depends on whether a binary
        // editor can be created at all.
        QTest::newRow("open in a code editor") << "code" << true << "warning";
        QTest::newRow("open in a binary editor") << "binary" << true << "same editor";
        QTest::newRow("not open, with a factory") << "none" << true << "new editor";
        QTest::newRow("not open, without a factory") << "none" << false << "null";
    }

    void openBinaryFile()
    {
        QFETCH(QString, openedIn);
        QFETCH(bool, factory);
        QFETCH(QString, outcome);
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, QStringLiteral("image.bin"), QByteArray("\x01\x02", 2));
        SolutionWindow fixture;
        // Without a factory the pointer stays null and nothing is registered. Otherwise the
        // registration lasts until the end of the function, also when a check fails.
        std::unique_ptr<BinaryFactory> binaries(factory ? new BinaryFactory : nullptr);
        Edit *before = nullptr;
        if (openedIn == QLatin1String("code"))
            before = fixture.window.openTextFile(file, 0);
        else if (openedIn == QLatin1String("binary"))
            before = fixture.window.fileOpening()->openBinaryFile(file);
        // Just the warning row prepares an answer. In the other rows the list is empty, so any box
        // counts as unexpected.
        DialogAnswers answers(outcome == QLatin1String("warning") ? QList<DialogAnswer>{{ok}} : QList<DialogAnswer>{});

        Edit *editor = fixture.window.fileOpening()->openBinaryFile(file, 0, QPixmap(), nullptr);

        QCOMPARE(answers.unexpected, 0);
        if (outcome == QLatin1String("warning")) {
            QCOMPARE(editor, nullptr);
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, QStringLiteral("Cannot open image.bin"));
            QCOMPARE(answers.answered.first().text,
                     QStringLiteral("The file is open in another type of editor.  Files can only be opened as\none "
                                    "type at a time. Close the existing editor and try again."));
        } else if (outcome == QLatin1String("same editor")) {
            // Needed before the comparison: if both openings returned null, the pointers would be
            // equal and the row would pass without an editor.
            QVERIFY(before);
            QCOMPARE(editor, before);
        } else if (outcome == QLatin1String("new editor")) {
            QVERIFY(dynamic_cast<TestBinaryEdit *>(editor));
            // The new editor must also be known to the window, or the next opening of the same
            // file would not find it.
            QCOMPARE(fixture.window.findEditor(file), editor);
            // The call passes an empty pixmap, so an icon that is not null shows that a default
            // one was put in its place.
            QVERIFY(!dynamic_cast<QWidget *>(editor)->windowIcon().isNull());
        } else {
            QCOMPARE(editor, nullptr);
        }
    }

    void runFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::newRow("script") << "tool.js" << true;
        QTest::newRow("no type") << "tool.zzq" << false;
    }

    void runFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, name, "2;\n");
        SolutionWindow fixture;
        DialogAnswers answers(typed ? QList<DialogAnswer>{} : QList<DialogAnswer>{{ok}});

        fixture.window.fileOpening()->runFile(file);

        QCOMPARE(answers.unexpected, 0);
        // Running hands the content of the file to the window. A file without a type runs nothing
        // and brings up one box, which names the full path.
        QCOMPARE(fixture.window.scripts, typed ? QStringList{"2;\n"} : QStringList());
        if (!typed) {
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, QStringLiteral("Can't run script"));
            QCOMPARE(answers.answered.first().text,
                     QStringLiteral("No script engine registered to run '%1'.").arg(file.toString()));
        }
    }

    void externalBrowser_data()
    {
        QTest::addColumn<QString>("address");
        // "": the desktop's program ($BROWSER names one), "none": no desktop
        // program opens web pages, "fake" or "missing": the setting's.
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QStringList>("recorded");
        // A browser is configured here, so the empty log comes from the empty address alone.
        QTest::newRow("empty address") << "" << "fake" << QStringList();
        QTest::newRow("system handler") << "https://example.org/a" << "" << QStringList{"https://example.org/a"};
        QTest::newRow("browser") << "https://example.org/a" << "fake" << QStringList{"https://example.org/a"};
        // The address holds a blank, both kinds of quotes and a semicolon, yet must arrive as one
        // argument. If it went through a shell or were split at blanks, the recorded list would
        // have more entries or other text.
        QTest::newRow("blanks, quotes, semicolon")
            << "https://example.org/a b\"c';rm -f x" << "fake" << QStringList{"https://example.org/a b\"c';rm -f x"};
        QTest::newRow("browser that cannot start") << "https://example.org/a" << "missing" << QStringList();
        QTest::newRow("no program for web pages") << "https://example.org/a" << "none" << QStringList();
    }

    void externalBrowser()
    {
        QFETCH(QString, address);
        QFETCH(QString, browser);
        QFETCH(QStringList, recorded);
        QTemporaryDir directory;
        const QString log = directory.filePath(QStringLiteral("log"));
        // Logs to the same file as the other fake programs, so a fallback to xdg-open is seen as
        // well and starts nothing on the desktop of the machine.
        QVERIFY(!fakeProgram(directory, QStringLiteral("xdg-open"), log).isEmpty());
        PathFirst path(directory.path());
        // Desktop entries of this machine are not looked at; $BROWSER
        // decides whether the desktop has a program for web pages.
        const QByteArray savedBrowser = qgetenv("BROWSER");
        const QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
        // A guard does the restoring because failing checks leave the function early. It is
        // declared before the window, so the window is destroyed first and sees the test's
        // environment to its end.
        const auto restore = qScopeGuard([&] {
            for (const auto &[name, value] : {std::pair{"BROWSER", savedBrowser}, {"XDG_DATA_DIRS", savedDataDirs}}) {
                // qgetenv gives a null array for a variable that was not set and an empty one for
                // a variable set to nothing. Testing for null keeps the two apart, so an unset
                // variable is removed again and not left behind empty.
                if (value.isNull())
                    qunsetenv(name);
                else
                    qputenv(name, value);
            }
        });
        // The folder is never created, so a search for desktop entries there finds none.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(directory.filePath(QStringLiteral("no-entries"))));
        // Only the row with the empty name gets a program in $BROWSER. The others have the
        // variable removed: "fake" has to work from the setting alone, and "none" must find
        // nothing.
        if (browser.isEmpty())
            qputenv("BROWSER", QFile::encodeName(fakeProgram(directory, QStringLiteral("desktop-browser"), log)));
        else
            qunsetenv("BROWSER");
        SolutionWindow fixture;
        if (browser == QLatin1String("fake"))
            fixture.settings.set(QStringLiteral("Environment/External Web Browser"),
                                 fakeProgram(directory, QStringLiteral("browser"), log));
        else if (browser == QLatin1String("missing"))
            fixture.settings.set(QStringLiteral("Environment/External Web Browser"),
                                 directory.filePath(QStringLiteral("no-such-browser")));
        // These two rows end in a box, which needs an answer prepared before the call. With an
        // empty address no browser starts either, but that is no error and no box may appear.
        const bool fails = browser == QLatin1String("missing") || browser == QLatin1String("none");
        DialogAnswers answers(fails ? QList<DialogAnswer>{{ok}} : QList<DialogAnswer>{});

        fixture.window.fileOpening()->externalBrowserShowURL(address);

        QCOMPARE(answers.unexpected, 0);
        if (recorded.isEmpty()) {
            // That nothing happens cannot be waited for, so a wrongly started program gets a short
            // time to write. All the fake programs share this log, so its absence means that none
            // of them has run by then.
            QTest::qWait(50);
            QVERIFY(!QFileInfo::exists(log));
        } else {
            QTRY_COMPARE(recordedArguments(log), recorded);
        }
        if (fails) {
            // Both failures end with this paragraph. When no program exists, another paragraph
            // with the address comes before it; when the configured browser cannot start, it is
            // the whole text.
            const QString choose =
                QStringLiteral("<p>You can select the external web browser command line by choosing <b>Tools > "
                               "Options</b> and setting <b>Environment > Web Browser Options > External Web "
                               "Browser</b> to your preferred browser.</p>");
            const bool none = browser == QLatin1String("none");
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, none ? QStringLiteral("No web browser is installed")
                                                            : QStringLiteral("Cannot start external web browser"));
            QCOMPARE(answers.answered.first().text,
                     none ? QStringLiteral("<p>Cannot show https://example.org/a: no desktop program opens web pages "
                                           "and $BROWSER names none.</p>")
                                + choose
                          : choose);
        }
    }

    void handleMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        // The extension is compared without regard to case: "APP.KWP" must load like "app.kwp".
        // The last row does nothing but bring the window forward, as a file viewed in binary by
        // default is not opened from a message.
        QTest::newRow("solution, extension in capitals") << "APP.KWP" << "loaded";
        QTest::newRow("package") << "Board_Support.kwq" << "installed";
        QTest::newRow("C source") << "main.c" << "opened";
        QTest::newRow("binary viewed by default") << "image.bin" << "raised only";
    }

    void handleMessage()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QTemporaryDir directory;
        const QString path = directory.filePath(name);
        // The same solution text goes into the file of every row, so the outcomes differ by the
        // file's name alone.
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\" />\n"));
        SolutionWindow fixture;
        RecordingPackages packages;
        fixture.window.show();
        // Minimised first, so that the missing flag after the call shows that the message brought
        // the window back. This is expected in all rows, whatever happens to the file.
        fixture.window.showMinimized();
        DialogAnswers none({});

        fixture.window.fileOpening()->handleMessage(path);

        QCOMPARE(none.unexpected, 0);
        QVERIFY(!(fixture.window.windowState() & Qt::WindowMinimized));
        QCOMPARE(fixture.window.solutionFileName(), outcome == QLatin1String("loaded") ? path : QString());
        // The package service gets the full path and the name without its extension:
        // "Board_Support.kwq" gives "Board_Support".
        const QList<QStringList> installs{{path, QStringLiteral("Board_Support"), QStringLiteral("interactive")}};
        // Each of the three records is compared in every row, with an empty value where the
        // outcome is another one. A file that was both opened and installed would therefore fail.
        QCOMPARE(packages.installs, outcome == QLatin1String("installed") ? installs : QList<QStringList>());
        QCOMPARE(fixture.window.openedFiles, outcome == QLatin1String("opened") ? QStringList{path} : QStringList());
        // The registry would otherwise keep a pointer to the local packages object after this
        // function ends.
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), nullptr);
    }

    // A second start's solution that arrives while a box is up (the code
    // that opened it still holds what it asked about) waits until the box
    // is closed, and then opens.
    void messageWaitsForTheOpenBox()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("App.kwp"));
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\" />\n"));
        SolutionWindow fixture;
        fixture.window.show();
        StudioFileOpening *opening = fixture.window.fileOpening();
        // A starting text that no solution path equals. If the function below never ran, the text
        // would stay and fail the check, whereas an empty string would look like the expected
        // result.
        QString openWhileAsked = QStringLiteral("nothing asked");
        // Prepared before the box is shown, since message returns only after the box is answered.
        // The function sends the path while the box is up and notes which solution is open at that
        // moment; then the box gets its Ok.
        const WhileAsked asked(
            [&] {
                opening->handleMessage(path);
                openWhileAsked = fixture.window.solutionFileName();
            },
            {DialogAnswer(ok)});
        StudioMessageBox::message(StudioMessageBox::Information, &fixture.window, QString(), QStringLiteral("A box"),
                                  QStringLiteral("Up while the file arrives."), ok);
        QVERIFY(asked.answered());
        QCOMPARE(asked.answered()->answered.size(), 1);
        // Empty means that the message was accepted but nothing was loaded under the open box.
        QCOMPARE(openWhileAsked, QString());
        // The waiting file is taken up from the event loop after the box has closed, so the check
        // repeats while events are processed.
        QTRY_COMPARE(fixture.window.solutionFileName(), path);
    }

    // A solution asked for while another loads (from a slot the load's
    // event delivery runs) waits for that load to end and then loads:
    // never one load inside another.
    void secondSolutionDuringALoadWaitsForIt()
    {
        QTemporaryDir directory;
        const QString first = directory.filePath(QStringLiteral("first.kwp"));
        const QString second = directory.filePath(QStringLiteral("second.kwp"));
        QVERIFY(writeSolutionFile(first, "<solution Name=\"First\" />\n"));
        QVERIFY(writeSolutionFile(second, "<solution Name=\"Second\" />\n"));
        SolutionWindow fixture;
        StudioFileOpening *opening = fixture.window.fileOpening();
        bool delivered = false;
        // A queued call runs only when events are delivered. Nothing between here and the first
        // check does that except the load of the first solution, so the second message arrives in
        // the middle of that load.
        QMetaObject::invokeMethod(
            opening,
            [&] {
                delivered = true;
                opening->handleMessage(second);
            },
            Qt::QueuedConnection);

        opening->handleMessage(first);

        // Proves that the load did deliver events. Without it the test could pass although the
        // second message never arrived during the load.
        QVERIFY(delivered);
        // Still the first solution when the call returns: the second was put off and neither
        // replaced the first nor loaded inside it. The next check lets the event loop run until
        // the second has loaded.
        QCOMPARE(fixture.window.solutionFileName(), first);
        QTRY_COMPARE(fixture.window.solutionFileName(), second);
    }

    void binaryCompare_data()
    {
        QTest::addColumn<QString>("secondFile"); // "" cancels the second dialog
        QTest::addColumn<bool>("compared");
        QTest::addColumn<bool>("error");
        // The rows stop the command at different points: at the second file dialog, after a full
        // comparison, and at reading the second file. In the last one both files are chosen, but
        // an error box takes the place of the comparison.
        QTest::newRow("cancelled at the second file") << "" << false << false;
        QTest::newRow("two files") << "second.bin" << true << false;
        QTest::newRow("second file too large to read") << "huge.bin" << false << true;
    }

    void binaryCompare()
    {
        QFETCH(QString, secondFile);
        QFETCH(bool, compared);
        QFETCH(bool, error);
        QTemporaryDir directory;
        // The length is given because the data begins with a zero byte. Built from the literal
        // alone, the array would end there and be empty.
        const Path first = writeTestFile(directory, QStringLiteral("first.bin"), QByteArray("\x00\x01\x02", 3));
        QVERIFY(!writeTestFile(directory, QStringLiteral("second.bin"), "AB").isEmpty());
        // Larger than a section may be (sparse: it takes no space).
        QFile huge(directory.filePath(QStringLiteral("huge.bin")));
        // One byte more than 32 bits can count: 4294967295 + 1 = 4294967296. The conversion to
        // qint64 comes before the addition, which in 32 bits would wrap round to 0 and make an
        // empty file.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(UINT32_MAX) + 1));
        huge.close();
        SolutionWindow fixture;
        QList<Comparison> comparisons;
        // The function holds a reference to the local list, so it is unregistered right after the
        // command and before any check can return early.
        LaterObjects::instance().registerFactory(QStringLiteral("VerifyDiffDialog"), [&comparisons](QObject *) {
            return new RecordingComparison(&comparisons);
        });
        // Answers are used in the order in which the dialogs appear: first file, second file, then
        // the error box if one is expected. An empty name in the row becomes a rejected second
        // dialog.
        QList<DialogAnswer> answers{{int(QDialog::Accepted), first.toString()}};
        answers.append(secondFile.isEmpty() ? DialogAnswer{int(QDialog::Rejected), QString()}
                                            : DialogAnswer{int(QDialog::Accepted), directory.filePath(secondFile)});
        if (error)
            answers.append({ok, QString()});
        DialogAnswers dialogs(answers);

        fixture.window.fileOpening()->binaryCompare();

        LaterObjects::instance().unregisterFactory(QStringLiteral("VerifyDiffDialog"));
        // Collected for the failure message only, so that a wrong sequence of dialogs can be read
        // from the test's output.
        QStringList seen;
        for (const AnsweredDialog &dialog : dialogs.answered)
            seen.append(dialog.heading + QLatin1Char('|') + dialog.text);
        QCOMPARE(dialogs.unexpected, 0);
        // Unexpected dialogs are counted above; this covers the opposite case, a prepared answer
        // that no dialog asked for, such as an error box that did not appear.
        QVERIFY2(dialogs.allUsed(), qPrintable(seen.join(QLatin1String(" / "))));
        QCOMPARE(comparisons.size(), compared ? 1 : 0);
        if (compared) {
            // The titles are the bare file names, without the folder, and the order is the one in
            // which the files were chosen.
            QCOMPARE(comparisons.first().firstTitle, QStringLiteral("first.bin"));
            QCOMPARE(comparisons.first().first, QByteArray("\x00\x01\x02", 3));
            QCOMPARE(comparisons.first().secondTitle, QStringLiteral("second.bin"));
            QCOMPARE(comparisons.first().second, QByteArray("AB"));
            QCOMPARE(comparisons.first().width, 8);
        }
        // The error box is the last dialog answered, and its text must name the file that could
        // not be read.
        if (error)
            QVERIFY(dialogs.answered.last().text.contains(QStringLiteral("huge.bin")));
    }
};

TESSARY_GUI_TEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
