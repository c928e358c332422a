/*
 * Checks the concrete file types: their fixed fields, whether an action goes to the handler or to
 * the main window, and which type the main window's registry gives for a file or a type name.
 * init() gives each run a new temporary folder, settings and recording host, and cleanup() takes
 * them down in reverse. The action tests call a type directly and then compare what the handler
 * and the host recorded, so a call to the wrong one of the two shows up as well. The markup types
 * depend on an environment setting, which a test sets before it builds the type.
 */
#include "framework/documents/concretefiletypes.h"
#include "framework/documents/documentmarkuplanguagefiletype.h"
#include "framework/documents/filetypes.h"

#include "icons/images.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "tests/framework/optionstest.h"
#include "tests/framework/recordinghandler.h"
#include "tests/framework/recordinghost.h"
#include "tests/guitest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

using frameworktest::RecordingHandler;
using optionstest::MessageBoxAnswer;

namespace {

using TypeFactory = FileType *(*)(FileTypeHandler *);
using PixmapGetter = QPixmap *(*)();

// Turns a constructor into a plain function pointer, so that a data row can say which type to
// build. The caller owns the result.
template <typename Type>
FileType *make(FileTypeHandler *handler)
{
    return new Type(handler);
}

// Same signature as make<Type>, so both kinds fit the one factory column.
FileType *makeHtml(FileTypeHandler *handler) { return new HtmlFileType(handler); }
FileType *makeMarkdown(FileTypeHandler *handler) { return new MarkdownFileType(handler); }

// Records what the file types ask of the main window: the pages shown, the
// text editors asked for (answering `editor`) and the scripts handed over.
class FileTypeHost : public frameworktest::RecordingHost
{
public:
    explicit FileTypeHost(QWidget *window) : RecordingHost(window) {}

    // Recorded as the word and the address with a blank between, the form the markup tests compare
    // with.
    void focusURL(const QString &url) override { calls.append(QStringLiteral("focusURL ") + url); }
    // The base class records the request first, so it is listed even when editor is null and the
    // caller is told that nothing opened.
    QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                          QWidget *group) override
    {
        RecordingHost::openTextFile(path, state, codec, pixmap, group);
        return editor;
    }
    bool runScriptText(const QString &text) override
    {
        // Kept even when the answer is false, so a test can see that the text was offered to a
        // host without a script system.
        scripts.append(text);
        return hasScriptSystem;
    }

    QStringList scripts;
    // Not owned: a test points it at a widget of its own. Null stands for an editor that didn't
    // open.
    QWidget *editor = nullptr;
    bool hasScriptSystem = true;
};

// True only when every byte was written. The file is closed, and so flushed, as the function
// returns, so the code under test can read it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(TypeFactory)
Q_DECLARE_METATYPE(PixmapGetter)

class TestConcreteFileTypes : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters: each may use those above it, and destruction runs from
    // the bottom up, just as cleanup() does by hand.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FileTypeHost> m_host;
    // Lives as long as the test object. init() clears its calls but not its answer, so a test that
    // depends on the answer sets it first.
    RecordingHandler m_handler;

    QString fixture(const QString &name) const { return m_dir->filePath(name); }

    void setMarkupOperation(const QString &value)
    {
        EnvironmentPropertyValue *setting =
            m_settings->setting(QStringLiteral("Environment/Default Document Markup Language Operation"));
        // Guards the use below. On failure it leaves this helper only, not the test that called
        // it.
        QVERIFY(setting);
        setting->setStringValue(value);
        // Read back to make sure that the setting takes any text as it is. If "view" were
        // corrected to "View" or refused, the lower-case row would test another value than it
        // names.
        QCOMPARE(setting->stringValue(), value);
    }

private Q_SLOTS:
    // QTest runs this before every data row too, so no row sees the files, settings or calls of
    // the one before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Both folders lie inside the temporary one, so they are new for each run and go away with
        // it.
        m_settings = std::make_unique<EnvironmentSettings>(false, m_dir->filePath(QStringLiteral("shared")),
                                                           m_dir->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_window = std::make_unique<QWidget>();
        m_host = std::make_unique<FileTypeHost>(m_window.get());
        setGuiHost(m_host.get());
        m_handler.calls.clear();
    }

    void cleanup()
    {
        // The global pointer is cleared first, so that nothing torn down below can reach a host
        // that is already gone.
        setGuiHost(nullptr);
        // The host was given the window's address and therefore goes before it.
        m_host.reset();
        m_window.reset();
        m_settings.reset();
        m_dir.reset();
    }

    // Every field as the type table gives it; the markup types with their
    // setting at its default (Edit).
    void fields_data()
    {
        QTest::addColumn<TypeFactory>("factory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("defaultAction");
        // The row holds the function that gives the icon, not the icon itself; fields() calls it
        // when the row runs.
        QTest::addColumn<PixmapGetter>("icon");
        QTest::addColumn<int>("languageKind");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("flag");
        // Actions are bit flags, joined with | where a type has more than one. In each row the
        // default action is one of the type's own actions.
        const int V = FileType::View, E = FileType::Edit, L = FileType::Load, R = FileType::Run;
        const QString project = QString::fromUtf8(ideFamilyName()) + QStringLiteral(" Project File");
        QTest::newRow("project") << &make<ProjectFileType> << project << false << L << L
                                 << PixmapGetter(&projectPixmap) << 0 << QString() << true;
        QTest::newRow("javascript") << &make<JavaScriptFileType> << "JavaScript File" << false << (E | R) << E
                                    << PixmapGetter(&filePixmap) << 0 << QString() << true;
        // The only row with binary set and the only one with flag off.
        QTest::newRow("binary") << &make<BinaryFileType> << "Binary File" << true << (V | E) << V
                                << PixmapGetter(&binaryFilePixmap) << 0 << QString() << false;
        QTest::newRow("c") << &make<CFileType> << "C source file" << false << E << E << PixmapGetter(&cFilePixmap)
                           << 1 << "C" << true;
        QTest::newRow("c++") << &make<CppFileType> << "C++ source file" << false << E << E
                             << PixmapGetter(&cppFilePixmap) << 2 << "C++" << true;
        // Shares language kind 1 with C source but has a type name of its own.
        QTest::newRow("header") << &make<HFileType> << "C include file" << false << E << E
                                << PixmapGetter(&headerFilePixmap) << 1 << "Header" << true;
        QTest::newRow("assembly") << &make<AsmFileType> << "Assembly source file" << false << E << E
                                  << PixmapGetter(&assemblyFilePixmap) << 3 << "Assembly" << true;
        // Shares language kind 3 with assembly source but has no type name, so the name "Assembly"
        // leads to the source type alone.
        QTest::newRow("assembly include") << &make<IncFileType> << "Assembly include file" << false << E << E
                                          << PixmapGetter(&includeFilePixmap) << 3 << QString() << true;
        QTest::newRow("package") << &make<PackageFileType> << "Package file" << false << V << V
                                 << PixmapGetter(&filePixmap) << 0 << QString() << true;
        QTest::newRow("python") << &make<PythonFileType> << "Python source file" << false << E << E
                                << PixmapGetter(&pythonFilePixmap) << 0 << QString() << true;
        QTest::newRow("html") << &makeHtml << "HTML File" << false << (V | E) << E << PixmapGetter(&documentPixmap)
                              << 0 << QString() << true;
        QTest::newRow("markdown") << &makeMarkdown << "Markdown File" << false << (V | E) << E
                                  << PixmapGetter(&documentPixmap) << 0 << QString() << true;
    }

    void fields()
    {
        QFETCH(TypeFactory, factory);
        QFETCH(PixmapGetter, icon);
        // The factory returns a bare pointer; the unique_ptr frees the type even when a check
        // below leaves the test early.
        std::unique_ptr<FileType> type(factory(&m_handler));
        // QTEST fetches the expected value from the named column itself, which is why only the
        // factory and the icon are fetched above.
        QTEST(type->name(), "name");
        QTEST(type->isBinary(), "binary");
        QTEST(type->actions(), "actions");
        QTEST(type->defaultAction(), "defaultAction");
        // Equal cache keys mean the same pixmap data, not merely a similar picture.
        QCOMPARE(type->pixmap()->cacheKey(), icon()->cacheKey());
        QTEST(type->languageKind(), "languageKind");
        QTEST(type->typeName(), "typeName");
        QTEST(type->flag(), "flag");
        QCOMPARE(type->handler(), &m_handler);
    }

    // The default action reaches the handler (the types carry none of them
    // out themselves), with the handler's answer.
    void defaultActionReachesHandler_data()
    {
        QTest::addColumn<TypeFactory>("factory");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("call");
        QTest::newRow("binary views") << &make<BinaryFileType> << true << "View";
        // This type has both Edit and Run, so the row shows that opening a script doesn't start
        // it.
        QTest::newRow("javascript edits though it runs") << &make<JavaScriptFileType> << true << "Edit";
        QTest::newRow("project loads") << &make<ProjectFileType> << true << "Load";
        QTest::newRow("package views") << &make<PackageFileType> << true << "View";
        // A refusal has to come back to the caller unchanged, and the handler is still asked once.
        QTest::newRow("handler declines") << &make<CFileType> << false << "Edit";
    }

    void defaultActionReachesHandler()
    {
        QFETCH(TypeFactory, factory);
        QFETCH(bool, answer);
        QFETCH(QString, call);
        std::unique_ptr<FileType> type(factory(&m_handler));
        m_handler.answer = answer;
        // No such file exists in the new folder: the type passes the path on without needing it.
        QCOMPARE(type->doDefaultAction(Path(fixture(QStringLiteral("file"))), nullptr), answer);
        // Exactly one call, so an action that is tried twice, or followed by another, fails here.
        QCOMPARE(m_handler.calls, QStringList{call});
        QVERIFY(m_host->calls.isEmpty());
        QVERIFY(m_host->scripts.isEmpty());
    }

    // The text up to the first zero byte reaches the script system with its
    // UTF-8 letters; the answer is whether a script system took it.
    void javaScriptRun_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("scriptSystem");
        QTest::addColumn<QString>("text");
        // The letters outside ASCII take several bytes each in UTF-8, so reading the file in a
        // one-byte encoding would give a different text.
        const QString letters = QStringLiteral("print('Größe ファイル');\n");
        // The length 5 covers the zero byte and "tail". Without it QByteArray would stop at the
        // zero byte and add nothing.
        QTest::newRow("zero byte ends it") << (letters.toUtf8() + QByteArray("\0tail", 5)) << true << letters;
        QTest::newRow("whole file") << letters.toUtf8() << true << letters;
        // Ten bytes, the first of them zero: the text is empty, yet it is still handed over as one
        // script.
        QTest::newRow("zero byte first") << QByteArray("\0print(1);", 10) << true << QString();
        QTest::newRow("no script system") << letters.toUtf8() << false << letters;
    }

    void javaScriptRun()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, scriptSystem);
        QFETCH(QString, text);
        const QString path = fixture(QStringLiteral("script.js"));
        QVERIFY(writeFile(path, bytes));
        m_host->hasScriptSystem = scriptSystem;
        JavaScriptFileType type(&m_handler);
        // run() is called by name because the default action of this type is Edit.
        QCOMPARE(type.run(Path(path), nullptr), scriptSystem);
        QCOMPARE(m_host->scripts, QStringList{text});
        // Running is the type's own work through the host; the handler has no part in it.
        QVERIFY(m_handler.calls.isEmpty());
    }

    void javaScriptRunMissingFile()
    {
        const QString path = fixture(QStringLiteral("missing.js"));
        JavaScriptFileType type(&m_handler);
        // Made before run(), so that it is in place when the message box comes up.
        MessageBoxAnswer answer(1);
        // A file that can't be read gives false, the same answer as a missing script system; only
        // the message box tells the two apart.
        QVERIFY(!type.run(Path(path), nullptr));
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Cannot open file"));
        QCOMPARE(answer.text(), QStringLiteral("Can't open '%1' for reading.").arg(path));
        QVERIFY(m_host->scripts.isEmpty());
        QVERIFY(m_handler.calls.isEmpty());
    }

    // "View" makes a page view the default; any other value edits.
    void markupDefaultAction_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("defaultAction");
        QTest::addColumn<QString>("call");
        // %1 is left for the test to fill in: QTest calls the _data function before init(), when
        // there is no temporary folder yet.
        const QString page = QStringLiteral("focusURL %1");
        const QString editor = QStringLiteral("openTextFile %1 0 [] no-pixmap no-group");
        QTest::newRow("view") << "View" << int(FileType::View) << page;
        QTest::newRow("edit") << "Edit" << int(FileType::Edit) << editor;
        // The setting is compared with its case, so "view" isn't "View" and falls to Edit.
        QTest::newRow("lower-case view") << "view" << int(FileType::Edit) << editor;
    }

    void markupDefaultAction()
    {
        QFETCH(QString, setting);
        QFETCH(QString, call);
        // Set before the type is built, so the result holds whether the type reads the setting at
        // once or later.
        setMarkupOperation(setting);
        HtmlFileType type(&m_handler);
        QTEST(type.defaultAction(), "defaultAction");
        const QString path = fixture(QStringLiteral("page.html"));
        type.doDefaultAction(Path(path), nullptr);
        QCOMPARE(m_host->calls, QStringList{call.arg(path)});
        // Unlike the types above, a markup type carries out its actions itself through the host,
        // so the handler hears nothing.
        QVERIFY(m_handler.calls.isEmpty());
    }

    void markupView()
    {
        MarkdownFileType type(&m_handler);
        const QString path = fixture(QStringLiteral("notes.md"));
        // The setting is still at its default, Edit; asking for the view by name doesn't depend on
        // it.
        QVERIFY(type.view(Path(path), nullptr));
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("focusURL ") + path});
    }

    void markupEdit_data()
    {
        QTest::addColumn<bool>("editorComes");
        QTest::newRow("editor opened") << true;
        QTest::newRow("nothing opened") << false;
    }

    void markupEdit()
    {
        QFETCH(bool, editorComes);
        QWidget editor;
        // The host hands this pointer back from openTextFile(), and edit() has to turn it into
        // true or, for null, false.
        m_host->editor = editorComes ? &editor : nullptr;
        MarkdownFileType type(&m_handler);
        const QString path = fixture(QStringLiteral("notes.md"));
        QCOMPARE(type.edit(Path(path), nullptr), editorComes);
        // The same request is made in both rows; only the answer differs.
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("openTextFile %1 0 [] no-pixmap no-group").arg(path)});
    }

    // The main window's registry, with and without C++ and an extra
    // assembler suffix: the type a file or type name gives ("" for none).
    void studioRegistry_data()
    {
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QString>("extraSuffix");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("expected");
        const QString assembly = QStringLiteral("Assembly source file");
        // The rows in this loop expect the same result with and without C++; those that differ
        // stand below it.
        for (bool cpp : {true, false}) {
            const char *mode = cpp ? "c++: " : "c: ";
            // The mode goes in front of the name so that the two passes give rows that can be told
            // apart.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s%s", mode, name); };
            row("type name Assembly") << cpp << QString() << QString() << "Assembly" << assembly;
            // The project and package types, among others, have an empty type name. A lookup by an
            // empty name must still find none of them.
            row("empty type name") << cpp << QString() << QString() << QString() << QString();
            row("type name C") << cpp << QString() << QString() << "C" << "C source file";
            row("upper-case .S") << cpp << QString() << "start.S" << QString() << assembly;
            row("solution") << cpp << QString() << "app.qxproject" << QString()
                            << QString::fromUtf8(ideFamilyName()) + QStringLiteral(" Project File");
            row("package") << cpp << QString() << "board.kwr" << QString() << "Package file";
            row("markdown") << cpp << QString() << "README.md" << QString() << "Markdown File";
            row("xml") << cpp << QString() << "data.xml" << QString() << "XML File";
            // The suffix is given as "a51" and the file ends in ".A51", so added suffixes match in
            // either case.
            row("extra assembler suffix") << cpp << "a51" << "boot.A51" << QString() << assembly;
            // The counterpart of the row above: without the extra suffix the same kind of file has
            // no type.
            row("no extra assembler suffix") << cpp << QString() << "boot.a51" << QString() << QString();
        }
        QTest::newRow("c++: type name C++") << true << QString() << QString() << "C++" << "C++ source file";
        QTest::newRow("c: type name C++") << false << QString() << QString() << "C++" << QString();
        // Module files belong to the C++ type, so without C++ their suffix is unknown.
        QTest::newRow("c++: module") << true << QString() << "m.cppm" << QString() << "C++ source file";
        QTest::newRow("c: module") << false << QString() << "m.cppm" << QString() << QString();
        // Standard C++ headers such as "vector" have no suffix. In C mode a bare name, such as
        // "Makefile", has no type.
        QTest::newRow("c++: no suffix is a header") << true << QString() << "vector" << QString() << "C include file";
        QTest::newRow("c: no suffix") << false << QString() << "Makefile" << QString() << QString();
    }

    void studioRegistry()
    {
        QFETCH(bool, cpp);
        QFETCH(QString, extraSuffix);
        QFETCH(QString, file);
        QFETCH(QString, typeName);
        QFETCH(QString, expected);
        FileTypes registry;
        registerStudioFileTypes(registry, &m_handler, cpp, extraSuffix);
        // An empty file column selects the lookup by type name. Otherwise the path alone decides,
        // as the file is never created.
        const FileType *type = file.isEmpty() ? registry.fileTypeByTypeName(typeName)
                                              : registry.fileType(Path(fixture(file)), false);
        // No type at all is written as an empty name, which the rows use for "none".
        QCOMPARE(type ? type->name() : QString(), expected);
        if (type)
            QCOMPARE(type->handler(), &m_handler);
    }
};

TESSARY_GUI_TEST_MAIN(TestConcreteFileTypes)
#include "tst_concretefiletypes.moc"
