#include "framework/startup/sessionfile.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/concretefiletypes.h"
#include "framework/documents/filetypes.h"
#include "settings/environment/environmentsettings.h"
#include "support/domreader.h"
#include "tests/deepxml.h"
#include "tests/framework/recordinghandler.h"
#include "tests/framework/sessiontest.h"
#include "tests/guitest.h"
#include "widgets/controls/flowlayout.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using sessiontest::BinaryEditor;
using sessiontest::CodeEditor;
using sessiontest::Participant;
using sessiontest::SessionHost;

// The main window as the session file sees it: a few stored properties.
class StudioWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString buildConfiguration MEMBER buildConfiguration)
    Q_PROPERTY(QStringList debugSearchPath MEMBER debugSearchPath)

public:
    // The property names double as attribute names in the window's XML element, as the rows of
    // mainWindowElement_data() show, so renaming a property changes the file form that these tests
    // expect.
    QString buildConfiguration;
    // Stored as a single attribute with the entries separated by line feeds: "a", line feed, "b"
    // reads back as the two entries a and b.
    QStringList debugSearchPath;
};

namespace {

// A file that cannot be opened gives the same empty result as a file without content, so a caller
// that must tell the two apart has to check for the file itself.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held before. The answer is false when the file cannot be opened or
// takes fewer bytes than given; the bytes are flushed when the local QFile closes on return.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The tag names of the element's children, in order.
QStringList childTags(const QDomElement &parent)
{
    QStringList tags;
    // Stepping from element to element passes over text and comments, so the indentation of the
    // file never shows up in the list.
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags.append(child.tagName());
    return tags;
}

// The caller supplies the document so that the tree stays alive for as long as the returned
// element is used. A file without any element yields a null root, whose child lookups are null as
// well, so the loops built on it end at once.
QDomElement sessionRoot(QDomDocument &document, const QString &path)
{
    document.setContent(readAll(path));
    return document.documentElement();
}

// "<windowGroup>:<path>[*]" per SessionOpenFile, "*" marking `selected`.
QStringList listedFiles(const QString &path)
{
    QDomDocument document;
    const QDomElement files = sessionRoot(document, path).firstChildElement(QStringLiteral("Files"));
    QStringList listed;
    // Takes the children of Files in document order, because the order of the entries is part of
    // what editorsByArea() checks.
    for (QDomElement entry = files.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        // An entry with windowGroup="DockLeft", path="c.c" and selected="1" becomes
        // "DockLeft:c.c*". An absent attribute reads as empty text, so without an area the same
        // entry would be ":c.c*".
        listed.append(entry.attribute(QStringLiteral("windowGroup")) + QLatin1Char(':')
                      + entry.attribute(QStringLiteral("path"))
                      + (entry.attribute(QStringLiteral("selected")) == QLatin1String("1") ? QStringLiteral("*")
                                                                                         : QString()));
    }
    return listed;
}

// A session file holding the entries (each the attributes of one
// SessionOpenFile) and optionally a main-window element.
QByteArray sessionWith(const QList<QMap<QString, QString>> &entries, const QString &windowElement = QString())
{
    // Uses the document type the session code itself supplies, so a file composed here carries the
    // same DOCTYPE name as that code uses.
    QDomDocument document(sessionDocumentType());
    QDomElement root = document.createElement(QStringLiteral("session"));
    document.appendChild(root);
    QDomElement files = document.createElement(QStringLiteral("Files"));
    // Files is added even when there are no entries. The root therefore always has a child and is
    // written with a separate closing tag, which the text replacement further down looks for.
    root.appendChild(files);
    for (const QMap<QString, QString> &attributes : entries) {
        QDomElement entry = document.createElement(QStringLiteral("SessionOpenFile"));
        // QMap hands out its keys sorted, so the attributes are set in alphabetical order whatever
        // order the test listed them in; the entries themselves keep the order of the list.
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            entry.setAttribute(it.key(), it.value());
        files.appendChild(entry);
    }
    QByteArray bytes = document.toByteArray(1);
    // The window element is spliced in as text, not built as a node, so that character references
    // such as &#10; reach the file exactly as the test wrote them. It lands after Files, just
    // before the root closes.
    if (!windowElement.isEmpty())
        bytes.replace(QByteArray("</session>"), QByteArray(windowElement.toUtf8() + "\n</session>"));
    return bytes;
}

} // namespace

class TestSessionFile : public QObject
{
    Q_OBJECT

private:
    // Holds all files of one test. Each test gets a new directory, so the fixed name in
    // sessionPath() never meets a file left by an earlier test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<StudioWindow> m_window;
    std::unique_ptr<SessionHost> m_host;
    // Shared by all participants of a test, which makes the order of steps across participants
    // visible and not just the steps of a single one.
    QStringList m_log;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString sessionPath() const { return path(QStringLiteral("app.kws")); }

    // The group is created under the test window, and nothing else here keeps hold of it. Its name
    // is what the written entries carry in windowGroup, and what reading uses to find the area
    // again.
    WindowGroup *makeArea(const char *name)
    {
        return new WindowGroup(m_window.get(), name, QString::fromLatin1(name));
    }

    // An editor of the file (made on disk) shown in the area and listed by
    // the main window.
    template <typename Editor>
    Editor *addEditor(WindowGroup *area, const QString &relative)
    {
        // Turned into an absolute path first: the editor is given the full path, and the session
        // code has to work out the relative form on its own.
        const QString file = path(relative);
        writeFile(file, "x");
        auto *editor = new Editor(file);
        // The relative name serves as a label that editorsByArea() matches against its "active"
        // column.
        editor->setObjectName(relative);
        area->addWidget(editor, PageActive);
        // The order of calls to this helper is the order of the host's editor list, and that list
        // decides which area comes first in the session file.
        m_host->editors.append(editor);
        return editor;
    }

private Q_SLOTS:
    // Order matters: the directory comes first because the settings paths lie in it, and the
    // window precedes the host, which is built around it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Both settings locations lie in the temporary directory, so a test neither reads nor
        // changes settings kept elsewhere by the person running it.
        m_settings = std::make_unique<EnvironmentSettings>(false, path(QStringLiteral("settings/shared")),
                                                           path(QStringLiteral("settings/version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_window = std::make_unique<StudioWindow>();
        m_host = std::make_unique<SessionHost>(m_window.get());
        setGuiHost(m_host.get());
        m_log.clear();
    }

    // The global pointers are cleared before the objects behind them go, so code running during
    // the teardown cannot reach a destroyed host through them.
    void cleanup()
    {
        // A failing QVERIFY or QCOMPARE returns from its test at once. reopensEditorsOnly()
        // installs a local FileTypes, and this covers the case where it returns before clearing
        // the instance itself.
        FileTypes::setInstance(nullptr);
        setGuiHost(nullptr);
        // Emptied ahead of the window, so the host's list holds no entry for an editor that goes
        // away together with the window and its areas.
        m_host->editors.clear();
        m_window.reset();
        m_host.reset();
        m_settings.reset();
        // Comes last because the settings name paths in it; destroying the QTemporaryDir removes
        // the directory with its contents.
        m_dir.reset();
    }

    void emptySession()
    {
        QVERIFY(writeSessionFile({}, sessionPath()));
        const QByteArray bytes = readAll(sessionPath());
        // Compared as raw bytes, since the declaration and the line break before the DOCTYPE are
        // no longer visible once the file is parsed. On failure the first 80 bytes are printed.
        QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Lumora_Session_File>"),
                 bytes.left(80).constData());
        QDomDocument document;
        const QDomElement root = sessionRoot(document, sessionPath());
        QCOMPARE(root.tagName(), QStringLiteral("session"));
        // Both elements are present even with no participants and no editors. The second one is
        // named after the class of the main window.
        QCOMPARE(childTags(root), (QStringList{QStringLiteral("Files"), QStringLiteral("StudioWindow")}));
        // Asks for any child node, not just an element, so stray content other than an entry would
        // fail the check too.
        QVERIFY(root.firstChildElement(QStringLiteral("Files")).firstChild().isNull());
    }

    // Participants are written and read in key order, whatever the order
    // they registered in; every one is reset before any is restored, and a
    // participant without an element gets a null one.
    void participantsInKeyOrder()
    {
        Participant watches(QStringLiteral("Watches"), &m_log), breakpoints(QStringLiteral("Breakpoints"), &m_log),
            memory(QStringLiteral("Memory"), &m_log);
        watches.value = QStringLiteral("w");
        breakpoints.value = QStringLiteral("b");
        memory.value = QStringLiteral("m");
        // Registered as Watches, Memory, Breakpoints, which is neither sorted nor reverse sorted
        // by accident of the test: the expected log below is sorted by name.
        m_host->addSessionObject(QStringLiteral("Watches"), &watches);
        m_host->addSessionObject(QStringLiteral("Memory"), &memory);
        m_host->addSessionObject(QStringLiteral("Breakpoints"), &breakpoints);
        QVERIFY(writeSessionFile(m_host->sessionObjects(), sessionPath()));
        QCOMPARE(m_log, (QStringList{"save Breakpoints", "save Memory", "save Watches"}));
        QDomDocument document;
        // Participants stand before Files, and the main window's element closes the file.
        QCOMPARE(childTags(sessionRoot(document, sessionPath())),
                 (QStringList{"Breakpoints", "Memory", "Watches", "Files", "StudioWindow"}));

        // Registered after the file was written, so the file has no Threads element. That is what
        // produces "restore Threads null" in the log, in its sorted place between Memory and
        // Watches.
        Participant late(QStringLiteral("Threads"), &m_log);
        m_host->addSessionObject(QStringLiteral("Threads"), &late);
        // Drops the three save lines, so the next comparison covers the reading alone.
        m_log.clear();
        QVERIFY(readSessionFile(m_host->sessionObjects(), sessionPath()));
        QCOMPARE(m_log, (QStringList{"reset Breakpoints", "reset Memory", "reset Threads", "reset Watches",
                                     "restore Breakpoints b", "restore Memory m", "restore Threads null",
                                     "restore Watches w"}));

        // The registry: a name registered again replaces its participant,
        // removal takes the participant's entry.
        m_host->addSessionObject(QStringLiteral("Memory"), &late);
        // At this point `late` is registered under both Memory and Threads. One removal takes a
        // single entry, the first in key order, so Memory goes and Threads stays until the second
        // call.
        m_host->removeSessionObject(&late);
        QCOMPARE(m_host->sessionObjects().keys(), (QStringList{"Breakpoints", "Threads", "Watches"}));
        m_host->removeSessionObject(&late);
        QCOMPARE(m_host->sessionObjects().keys(), (QStringList{"Breakpoints", "Watches"}));
    }

    // Areas in the order each first holds a listed editor, their editors in
    // button order (one button per editor) or page order; only the active
    // code editor is selected.
    void editorsByArea_data()
    {
        QTest::addColumn<bool>("multipleButtons");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("listed");
        // b.c is the first editor listed for the right area, but a.c was added before it, so
        // DockLeft leads. Within DockLeft, c.c comes first because its button was moved in front
        // of a.c's.
        QTest::newRow("button order") << true << "b.c"
                                      << QStringList{"DockLeft:c.c", "DockLeft:a.c", "DockRight:b.c*",
                                                     "DockRight:data.bin"};
        // Without a button per editor the moved-button order does not exist, and the pages keep
        // the order in which they were added: a.c, then c.c.
        QTest::newRow("page order") << false << "c.c"
                                    << QStringList{"DockLeft:a.c", "DockLeft:c.c*", "DockRight:b.c",
                                                   "DockRight:data.bin"};
        // The null name matches none of the editors, the host's active editor is left as init()
        // made it, and no entry is marked.
        QTest::newRow("no active editor") << true << QString()
                                          << QStringList{"DockLeft:c.c", "DockLeft:a.c", "DockRight:b.c",
                                                         "DockRight:data.bin"};
    }

    void editorsByArea()
    {
        QFETCH(bool, multipleButtons);
        QFETCH(QString, active);
        // Made right before left: the order of the file follows the editors.
        WindowGroup *right = makeArea("DockRight");
        WindowGroup *left = makeArea("DockLeft");
        // The editors alternate between the areas: a left, b right, c left, data.bin right.
        // Listing by area therefore has to gather c.c up to a.c, ahead of b.c, and a plain copy of
        // the editor list would fail.
        CodeEditor *a = addEditor<CodeEditor>(left, QStringLiteral("a.c"));
        CodeEditor *b = addEditor<CodeEditor>(right, QStringLiteral("b.c"));
        CodeEditor *c = addEditor<CodeEditor>(left, QStringLiteral("c.c"));
        addEditor<BinaryEditor>(right, QStringLiteral("data.bin"))->binary = true;
        // Moving c's button to a's place gives the button order c, a while the pages stay a, c.
        // The two orders have to differ, or the rows could not tell which one was used.
        if (multipleButtons)
            left->tabLayout()->moveWidget(left->buttons().value(c), left->buttons().value(a));
        else
            left->singleDocumentButton();
        for (CodeEditor *editor : {a, b, c}) {
            if (editor->objectName() == active)
                m_host->active = editor;
        }
        QVERIFY(writeSessionFile({}, sessionPath()));
        QTEST(listedFiles(sessionPath()), "listed");
    }

    // Paths are stored relative to the session file's directory where they
    // can be; stored paths are expanded, then resolved against it.
    void paths_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened"); // relative to the test directory
        QTest::newRow("relative") << "src/main.c" << "src/main.c";
        // The macro's value is absolute, so the expanded path is used as it is and the session
        // file's directory plays no part.
        QTest::newRow("macro to an absolute directory") << "$(Elsewhere)/lib.c" << "elsewhere/lib.c";
        // Expansion comes first: $(Sources)/lib.c becomes src/lib.c, and that is then resolved
        // against the session file's directory.
        QTest::newRow("macro to a relative directory") << "$(Sources)/lib.c" << "src/lib.c";
    }

    void paths()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        m_host->macros->setGlobalMacro(QStringLiteral("Elsewhere"), path(QStringLiteral("elsewhere")));
        m_host->macros->setGlobalMacro(QStringLiteral("Sources"), QStringLiteral("src"));
        const QString file = path(opened);
        QVERIFY(writeFile(file, "int x;\n"));
        // useTextEdit="1" is what leads to openTextFile here; entries without it go through
        // openFile in reopensEditorsOnly().
        QVERIFY(writeFile(sessionPath(), sessionWith({{{"path", stored}, {"useTextEdit", "1"}}})));
        QVERIFY(readSessionFile({}, sessionPath()));
        // The filter keeps calls containing "open" and so drops applySessionConfiguration. The
        // entry is not selected, so no focus call turns up in the list either.
        QCOMPARE(m_host->calls.filter(QStringLiteral("open")),
                 QStringList{QStringLiteral("openTextFile %1 0 [] no-pixmap no-group").arg(file)});
        auto *editor = dynamic_cast<CodeEditor *>(m_host->opened.at(0).get());
        // The editor is restored from the entry as it stands in the file, so it still sees the
        // macro and not the expanded path.
        QCOMPARE(editor->restoredFrom, stored);
    }

    void writesRelativePaths()
    {
        WindowGroup *area = makeArea("DockMain");
        addEditor<CodeEditor>(area, QStringLiteral("src/main.c"));
        QTemporaryDir outside;
        const QString elsewhere = outside.filePath(QStringLiteral("lib.c"));
        // Built by hand because addEditor() places its files inside the test directory. The file
        // itself is never created, so writing a session must not depend on the listed files being
        // on disk.
        auto *far = new CodeEditor(elsewhere);
        area->addWidget(far, PageShown);
        m_host->editors.append(far);
        QVERIFY(writeSessionFile({}, sessionPath()));
        // Both lie under the temporary directory: the other one is reached
        // upwards.
        const QString upwards = QDir(m_dir->path()).relativeFilePath(elsewhere);
        // relativeFilePath() can return an absolute path, for instance between Windows drives.
        // This check makes sure the case meant here, a path that climbs out of the directory, is
        // really the one being tested.
        QVERIFY(upwards.startsWith(QLatin1String("../")));
        QCOMPARE(listedFiles(sessionPath()), (QStringList{"DockMain:src/main.c", "DockMain:" + upwards}));
    }

    // The later of two selected editors gets the focus; missing files are
    // skipped; the area is found by name.
    void laterSelectedFocused()
    {
        WindowGroup *area = makeArea("DockMain");
        for (const char *name : {"one.c", "two.c"})
            QVERIFY(writeFile(path(QString::fromLatin1(name)), "x"));
        // Two of the five entries open an editor. gone.c is not on disk and "." names a directory,
        // so being marked as selected does not help them. two.c opens although its area "Nowhere"
        // does not exist; it is just given no group.
        QVERIFY(writeFile(sessionPath(),
                          sessionWith({{{"path", "one.c"}, {"useTextEdit", "1"}, {"selected", "1"},
                                        {"windowGroup", "DockMain"}},
                                       {{"path", "gone.c"}, {"useTextEdit", "1"}, {"selected", "1"}},
                                       {{"path", ""}, {"useTextEdit", "1"}, {"selected", "1"}},
                                       {{"path", "."}, {"selected", "1"}},
                                       {{"path", "two.c"}, {"useTextEdit", "1"}, {"selected", "1"},
                                        {"codecName", "ISO-8859-1"}, {"windowGroup", "Nowhere"}}})));
        QVERIFY(readSessionFile({}, sessionPath()));
        Q_UNUSED(area);
        // The editors are numbered from zero in the order they were opened, so opened1 is two.c.
        // Focus is set once, after the last file is open, although one.c is marked as selected as
        // well.
        QCOMPARE(m_host->calls,
                 (QStringList{"applySessionConfiguration",
                              QStringLiteral("openTextFile %1 0 [] no-pixmap group").arg(path("one.c")),
                              QStringLiteral("openTextFile %1 0 [ISO-8859-1] no-pixmap no-group").arg(path("two.c")),
                              "focusWindow opened1"}));
    }

    // The main window's element is read when it is named after the main
    // window's class; configuration is applied either way.
    void mainWindowElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QStringList>("searchPath");
        // The line feed is written as a character reference, because XML turns a literal line
        // break in an attribute value into a space and the list would then arrive as one entry.
        QTest::newRow("own class") << R"(<StudioWindow buildConfiguration="Release" debugSearchPath="a&#10;b"/>)"
                                   << "Release" << QStringList{"a", "b"};
        QTest::newRow("empty list") << R"(<StudioWindow buildConfiguration="" debugSearchPath=""/>)" << ""
                                    << QStringList{};
        // The element's name does not match the class StudioWindow, so the values set before
        // reading have to survive.
        QTest::newRow("another class") << R"(<LumoraWindow buildConfiguration="Release" debugSearchPath="a"/>)"
                                       << "Debug" << QStringList{"old"};
    }

    void mainWindowElement()
    {
        QFETCH(QString, element);
        // Starting values that differ from those in the file, so an element that was read can be
        // told from one that was passed over.
        m_window->buildConfiguration = QStringLiteral("Debug");
        m_window->debugSearchPath = QStringList{QStringLiteral("old")};
        QVERIFY(writeFile(sessionPath(), sessionWith({}, element)));
        QVERIFY(readSessionFile({}, sessionPath()));
        QTEST(m_window->buildConfiguration, "configuration");
        QTEST(m_window->debugSearchPath, "searchPath");
        // The complete list of calls: the configuration is applied exactly once, also in the row
        // whose element is ignored.
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("applySessionConfiguration")});
    }

    // A file that cannot be read answers false with every participant reset
    // and nothing else done; the error names a file that is there and says
    // why, with the line (a missing file is no error). A session nested
    // past the limit is refused at once, however deep it goes (Qt's parser
    // alone took over a minute for this one).
    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("error"); // the part after "<file>: "
        QTest::addColumn<int>("line");
        // No error text is expected, although the answer is still false; the caller sees a missing
        // file as false with an empty message.
        QTest::newRow("missing") << QByteArray() << false << QString() << 0;
        QTest::newRow("not xml") << QByteArray("session\n") << true << QStringLiteral("Start tag expected.") << 1;
        QTest::newRow("cut short") << QByteArray("<!DOCTYPE Lumora_Session_File>\n<session><Files>") << true
                                   << QStringLiteral("Premature end of document.") << 2;
        QTest::newRow("empty") << QByteArray() << true << QStringLiteral("Premature end of document.") << 1;
        // The reported line is that of the first element past the limit, not the end of the text,
        // which shows that reading stopped there.
        const QByteArray deep = deepXml(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Lumora_Session_File>\n<session>\n<A>",
            "</A>\n</session>\n", 100000);
        // The first e (level 3) on line 4, each further one a line below:
        // level 257 starts line 258.
        QTest::newRow("100,000 deep") << deep << true << xmlNestingMessage() << 258;
    }

    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, error);
        QFETCH(int, line);
        // "missing" and "empty" both carry empty bytes, so a separate column decides whether a
        // file is made at all.
        if (exists)
            QVERIFY(writeFile(sessionPath(), bytes));
        Participant first(QStringLiteral("A"), &m_log), second(QStringLiteral("B"), &m_log);
        first.value = QStringLiteral("kept?");
        QString reported;
        QElapsedTimer clock;
        clock.start();
        // The braces list B before A, but the map sorts its keys, so the resets are still logged
        // as A, then B.
        QVERIFY(!readSessionFile({{QStringLiteral("B"), &second}, {QStringLiteral("A"), &first}}, sessionPath(),
                                 &reported));
        // A generous bound: it does not measure speed, it catches a parse that grows out of hand
        // on the deeply nested row.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(m_log, (QStringList{"reset A", "reset B"}));
        QVERIFY(first.value.isEmpty());
        QVERIFY(m_host->calls.isEmpty());
        if (error.isEmpty()) {
            QCOMPARE(reported, QString());
        } else {
            // Path and message are filled in by one call, so a percent sequence inside one of them
            // is not taken for a placeholder of the other; the line number then takes %3. The text
            // stops before the column number, which is left open.
            const QString expected = QStringLiteral("%1: %2 line: %3 column: ").arg(sessionPath(), error).arg(line);
            QVERIFY2(reported.startsWith(expected), qPrintable(reported));
        }
    }

    // Restoring opens editors only: a listed package, solution or page is
    // never handed to its type's default action.
    void reopensEditorsOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("call");
        // Opened as text in the area, unlike the rows that expect openFile: for a package or
        // solution, openFile could reach the type's default action.
        QTest::newRow("package") << "board.kwq" << "openTextFile %1 0 [] no-pixmap group";
        QTest::newRow("solution") << "app.kwp" << "openTextFile %1 0 [] no-pixmap group";
        QTest::newRow("script") << "run.js" << "openFile %1";
        QTest::newRow("binary") << "image.bin" << "openBinaryFile %1 0 no-pixmap DockMain";
        QTest::newRow("source") << "main.c" << "openFile %1";
        QTest::newRow("no type") << "notes.txt" << "openFile %1";
    }

    void reopensEditorsOnly()
    {
        QFETCH(QString, file);
        QFETCH(QString, call);
        // Declared before `types`, which is given its address, so the handler is destroyed after
        // the registry that refers to it.
        frameworktest::RecordingHandler handler;
        FileTypes types;
        registerStudioFileTypes(types, &handler, true, QString());
        FileTypes::setInstance(&types);
        makeArea("DockMain");
        QVERIFY(writeFile(path(file), "x"));
        // Leaves out useTextEdit, so the choice of call rests on the registered type of the file
        // and not on the entry.
        QVERIFY(writeFile(sessionPath(), sessionWith({{{"path", file}, {"windowGroup", "DockMain"}}})));
        QVERIFY(readSessionFile({}, sessionPath()));
        // Cleared ahead of the comparisons, because a failing one returns from the function and
        // destroys `types` while it would still be installed.
        FileTypes::setInstance(nullptr);
        QCOMPARE(m_host->calls, (QStringList{"applySessionConfiguration", call.arg(path(file))}));
        QVERIFY(handler.calls.isEmpty());
    }

    // Checked from outside: the written file is well-formed for xmllint and
    // an independent reader finds attributes and non-Latin-1 names exactly.
    void readableByOtherTools()
    {
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (xmllint.isEmpty() || python.isEmpty())
            return;
        Participant memory(QStringLiteral("Memory"), &m_log);
        // Combines characters outside Latin-1 with quotes, angle brackets and an ampersand, so
        // both the encoding and the escaping of attribute values are exercised.
        memory.value = QStringLiteral("Größe ファイル \"<&>\"");
        WindowGroup *area = makeArea("DockMain");
        const QString relative = QStringLiteral("Größe/ファイル.c");
        m_host->active = addEditor<CodeEditor>(area, relative);
        QVERIFY(writeSessionFile({{QStringLiteral("Memory"), &memory}}, sessionPath()));

        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), sessionPath()});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        // Writes encoded bytes straight to the output buffer, so the result does not depend on the
        // locale Python runs under. There is no closing line break, so splitting the output gives
        // exactly four parts.
        const char *script = "import sys, xml.etree.ElementTree as T\n"
                             "r = T.parse(sys.argv[1]).getroot()\n"
                             "e = r.find('Files/SessionOpenFile')\n"
                             "sys.stdout.buffer.write('\\n'.join([r.find('Memory').get('value'), e.get('path'),\n"
                             "    e.get('windowGroup'), e.get('selected')]).encode('utf-8'))\n";
        QProcess reader;
        reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), sessionPath()});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n')),
                 (QStringList{memory.value, relative, QStringLiteral("DockMain"), QStringLiteral("1")}));

        // And it reads back here the same way.
        memory.value.clear();
        m_host->editors.clear();
        QVERIFY(readSessionFile({{QStringLiteral("Memory"), &memory}}, sessionPath()));
        QCOMPARE(memory.value, QStringLiteral("Größe ファイル \"<&>\""));
        QVERIFY(m_host->calls.contains(QStringLiteral("openFile ") + path(relative)));
    }

    // A session file of the old 8-bit form (Latin-1, no declaration).
    void readsOldForm()
    {
        const QString file = path(QStringLiteral("Größe.c"));
        QVERIFY(writeFile(file, "x"));
        // \xf6\xdf are ö and ß in Latin-1 and do not form valid UTF-8, which XML assumes when
        // there is no declaration. The literal is broken before "e" because a hex escape would
        // otherwise swallow that letter as a further digit.
        const QByteArray bytes = "<!DOCTYPE Lumora_Session_File>\n<session>\n <Memory value=\"Gr\xf6\xdf" "e\"/>\n"
                                 " <Files>\n  <SessionOpenFile path=\"Gr\xf6\xdf" "e.c\" useTextEdit=\"1\"/>\n"
                                 " </Files>\n</session>\n";
        QVERIFY(writeFile(sessionPath(), bytes));
        Participant memory(QStringLiteral("Memory"), &m_log);
        QVERIFY(readSessionFile({{QStringLiteral("Memory"), &memory}}, sessionPath()));
        QCOMPARE(memory.value, QStringLiteral("Größe"));
        // The file on disk has the proper Unicode name, so it is found only if the path attribute
        // was decoded correctly too.
        QCOMPARE(m_host->calls.filter(QStringLiteral("open")),
                 QStringList{QStringLiteral("openTextFile %1 0 [] no-pixmap no-group").arg(file)});
    }

    // A write that cannot complete answers false and leaves what stands at
    // the path as it was.
    void failedWriteKeepsOldFile()
    {
        const QString blocked = path(QStringLiteral("blocked.kws"));
        // A directory at the target path makes the write fail without relying on file permissions,
        // which would not stop a privileged user.
        QVERIFY(QDir().mkpath(blocked));
        const QString inside = blocked + QStringLiteral("/previous.kws");
        QVERIFY(writeFile(inside, "<old/>"));
        QVERIFY(!writeSessionFile({}, blocked));
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(readAll(inside), QByteArray("<old/>"));

        // A session written over an earlier one replaces it whole.
        QVERIFY(writeFile(sessionPath(), QByteArray(4096, 'z')));
        QVERIFY(writeSessionFile({}, sessionPath()));
        // Any stretch of the old content left behind by writing in place would show up as a z.
        QVERIFY(!readAll(sessionPath()).contains('z'));
        // The filter matches names that contain app.kws, so a leftover working copy with that name
        // plus a suffix would raise the count above one.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).filter(QStringLiteral("app.kws")).size() == 1);
    }

    // Clearing runs the windows' clear steps in the order they registered,
    // dropping those of windows that are gone, then resets the target
    // status.
    void clearRunsHooksThenTargetReset()
    {
        QObject breakpoints, watches;
        auto gone = std::make_unique<QObject>();
        addSessionClearHook(&breakpoints, [this] { m_host->calls.append(QStringLiteral("clear breakpoints")); });
        addSessionClearHook(gone.get(), [this] { m_host->calls.append(QStringLiteral("clear gone")); });
        addSessionClearHook(&watches, [this] { m_host->calls.append(QStringLiteral("clear watches")); });
        // Destroyed after registering and before clearing, so its step has to be dropped without
        // being called; the other two keep their relative order.
        gone.reset();
        clearSessionState({});
        QCOMPARE(m_host->calls, (QStringList{"clear breakpoints", "clear watches", "resetTargetStatus"}));
    }
};

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// and not in a header.
TESSARY_GUI_TEST_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
