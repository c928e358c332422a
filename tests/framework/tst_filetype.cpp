#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"

#include "icons/images.h"
#include "support/filedialogfilters.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "tests/framework/recordinghandler.h"
#include "tests/guitest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

using frameworktest::RecordingHandler;

namespace {

// A type whose default action is computed and whose Edit is its own.
class OwnEditType : public FileType
{
public:
    explicit OwnEditType(FileTypeHandler *handler)
        : FileType(QStringLiteral("Own"), false, View | Edit, View, true, handler, nullptr, 0, QString())
    {
    }
    int defaultAction() const override { return Edit; }
    bool edit(const Path &, ProjectElement *) override
    {
        ++ownEdits;
        return true;
    }
    int ownEdits = 0;
};

// Counts destructions, to see the registry delete what it replaces.
class CountedType : public FileType
{
public:
    CountedType(const QString &name, const QString &typeName, int *destroyed)
        : FileType(name, false, Edit, Edit, true, nullptr, nullptr, 0, typeName), m_destroyed(destroyed)
    {
    }
    ~CountedType() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

// Recognises files whose content starts with "MAGIC".
class MagicType : public FileType
{
public:
    MagicType() : FileType(QStringLiteral("Magic"), true, View, View, false, nullptr, nullptr, 0, QString()) {}
    bool matchesContent(const Path &file) override
    {
        QFile input(file.toString());
        return input.open(QIODevice::ReadOnly) && input.read(5) == "MAGIC";
    }
};

FileType *plainType(const QString &name, const QString &typeName = QString())
{
    return new FileType(name, false, FileType::Edit, FileType::Edit, true, nullptr, nullptr, 0, typeName);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestFileType : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_python;
    QString m_peDir;

private Q_SLOTS:
    // The executable headers, written once by the independent tool.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (m_python.isEmpty())
            return;
        m_peDir = m_dir.filePath(QStringLiteral("pe"));
        QVERIFY(QDir().mkpath(m_peDir));
        QCOMPARE(QProcess::execute(m_python, {QStringLiteral(TESSARY_TEST_DATA "/pefixtures.py"), m_peDir}), 0);
    }

    void defaultAction_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("defaults");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("result");
        const int V = FileType::View, D = FileType::Disassemble, E = FileType::Edit, L = FileType::Load,
                  R = FileType::Run, C = FileType::Compile, B = FileType::Build;
        QTest::newRow("view+edit, default edit") << (V | E) << E << QStringList{"Edit"} << true;
        QTest::newRow("view+edit, default both") << (V | E) << (V | E) << QStringList{"View"} << true;
        QTest::newRow("disassemble before view") << (D | V) << (D | V) << QStringList{"Disassemble"} << true;
        QTest::newRow("no common bit") << (V | E) << R << QStringList{} << false;
        QTest::newRow("no default") << (V | E) << 0 << QStringList{} << false;
        QTest::newRow("load") << (L | R) << (L | R) << QStringList{"Load"} << true;
        QTest::newRow("run") << (R | C) << (R | C | B) << QStringList{"Run"} << true;
        QTest::newRow("compile") << (C | B) << (C | B) << QStringList{"Compile"} << true;
        QTest::newRow("build") << B << (B | 0x80) << QStringList{"Build"} << true;
        QTest::newRow("every action") << 0x7F << 0x7F << QStringList{"Disassemble"} << true;
    }
    void defaultAction()
    {
        QFETCH(int, actions);
        QFETCH(int, defaults);
        QFETCH(QStringList, calls);
        QFETCH(bool, result);
        RecordingHandler handler;
        FileType type(QStringLiteral("T"), false, actions, defaults, true, &handler, nullptr, 0, QString());
        QCOMPARE(type.doDefaultAction(Path(QStringLiteral("/x/y.c")), nullptr), result);
        QCOMPARE(handler.calls, calls);
        handler.answer = false;
        handler.calls.clear();
        QCOMPARE(type.doDefaultAction(Path(QStringLiteral("/x/y.c")), nullptr), false);
        QCOMPARE(handler.calls, calls);
    }

    void actionsGoToTheHandler()
    {
        RecordingHandler handler;
        FileType type(QStringLiteral("T"), false, 0x7F, 0, true, &handler, nullptr, 0, QString());
        const Path file(QStringLiteral("/w/a.c"));
        QVERIFY(type.view(file, nullptr));
        QVERIFY(type.disassemble(file, nullptr));
        QVERIFY(type.edit(file, nullptr));
        QVERIFY(type.load(file, nullptr));
        QVERIFY(type.run(file, nullptr));
        QVERIFY(type.compile(file, nullptr));
        QVERIFY(type.build(file, nullptr));
        QCOMPARE(handler.calls, (QStringList{"View", "Disassemble", "Edit", "Load", "Run", "Compile", "Build"}));
        QCOMPARE(handler.lastType, &type);
        QCOMPARE(handler.lastFile, QStringLiteral("/w/a.c"));
        // The extra action reaches the handler's default, which declines.
        QVERIFY(!type.extraAction(file, nullptr));
        QCOMPARE(handler.calls.size(), 7);
    }

    void noHandlerAnswersFalse()
    {
        FileType type(QStringLiteral("T"), false, 0x7F, FileType::Edit, true, nullptr, nullptr, 0, QString());
        const Path file(QStringLiteral("/w/a.c"));
        QVERIFY(!type.doDefaultAction(file, nullptr));
        QVERIFY(!type.view(file, nullptr));
        QVERIFY(!type.extraAction(file, nullptr));
        QVERIFY(!type.matchesContent(file));
        FileTypeHandler declining;
        FileType declined(QStringLiteral("T"), false, 0x7F, FileType::Edit, true, &declining, nullptr, 0, QString());
        QVERIFY(!declined.doDefaultAction(file, nullptr));
    }

    void subclassOverridesCount()
    {
        RecordingHandler handler;
        OwnEditType type(&handler);
        QVERIFY(type.doDefaultAction(Path(QStringLiteral("/a.md")), nullptr));
        QCOMPARE(type.ownEdits, 1);
        QVERIFY(handler.calls.isEmpty());
    }

    void actionNames_data()
    {
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("name");
        QTest::newRow("view") << 0x01 << "View";
        QTest::newRow("disassemble") << 0x02 << "Disassemble";
        QTest::newRow("edit") << 0x04 << "Edit";
        QTest::newRow("load") << 0x08 << "Load";
        QTest::newRow("run") << 0x10 << "Run";
        QTest::newRow("compile") << 0x20 << "Compile";
        QTest::newRow("build") << 0x40 << "Build";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("two bits") << 0x03 << "";
        QTest::newRow("unknown bit") << 0x80 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void actionNames()
    {
        QFETCH(int, bit);
        QFETCH(QString, name);
        QCOMPARE(FileType::actionName(bit), name);
    }

    void fieldsAndImages()
    {
        QPixmap own(8, 8);
        own.fill(Qt::green);
        FileType given(QStringLiteral("C source file"), false, FileType::Edit, FileType::Edit, true, nullptr, &own,
                       FileType::CLanguage, QStringLiteral("C"));
        QCOMPARE(given.name(), QStringLiteral("C source file"));
        QVERIFY(!given.isBinary());
        QCOMPARE(given.pixmap()->cacheKey(), own.cacheKey());
        QCOMPARE(given.languageKind(), 1);
        QCOMPARE(given.typeName(), QStringLiteral("C"));
        QVERIFY(given.flag());
        given.addActions(FileType::Run);
        QCOMPARE(given.actions(), FileType::Edit | FileType::Run);
        QCOMPARE(given.defaultAction(), int(FileType::Edit));

        FileType binary(QStringLiteral("Binary File"), true, 1, 1, false, nullptr, nullptr, 0, QString());
        QCOMPARE(binary.pixmap()->cacheKey(), binaryFilePixmap()->cacheKey());
        FileType text(QStringLiteral("Text"), false, 4, 4, true, nullptr, nullptr, 0, QString());
        QCOMPARE(text.pixmap()->cacheKey(), filePixmap()->cacheKey());

        PEFileType pe(FileType::Disassemble, FileType::Disassemble, true, nullptr);
        QCOMPARE(pe.name(), QStringLiteral("Executable File"));
        QVERIFY(pe.isBinary());
        QCOMPARE(pe.pixmap()->cacheKey(), binaryFilePixmap()->cacheKey());
        QCOMPARE(pe.languageKind(), 0);
        QVERIFY(pe.typeName().isEmpty());
    }

    void registryLookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("contentTest");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower-case suffix") << "main.c" << QByteArray() << false << "C";
        QTest::newRow("upper-case suffix") << "main.C" << QByteArray() << false << "C";
        QTest::newRow("last suffix") << "archive.tar.gz" << QByteArray() << false << "Gzip";
        QTest::newRow("no suffix") << "Makefile" << QByteArray() << false << "Make";
        QTest::newRow("memory map") << "board.xml"
                                    << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Board_Memory_Definition_File>\n"
                                                  "<Root/>")
                                    << false << "Memory map";
        QTest::newRow("memory map, upper-case suffix")
            << "BOARD.XML" << QByteArray("<!DOCTYPE Board_Memory_Definition_File>") << false << "Memory map";
        QTest::newRow("other document type") << "x.xml" << QByteArray("<!DOCTYPE html><html/>") << false << "XML";
        QTest::newRow("comment first") << "y.xml"
                                       << QByteArray("<!-- map -->\n<!DOCTYPE Board_Memory_Definition_File>")
                                       << false << "XML";
        QTest::newRow("no document type") << "z.xml" << QByteArray("<a/>") << false << "XML";
        QTest::newRow("missing xml file") << "missing.xml" << QByteArray() << false << "XML";
        QTest::newRow("unknown suffix") << "data.qqq" << QByteArray("MAGIC!") << false << "";
        QTest::newRow("content test") << "data.qqq" << QByteArray("MAGIC!") << true << "Magic";
        QTest::newRow("content test fails") << "data.rrr" << QByteArray("plain") << true << "";
        QTest::newRow("suffix before content") << "data.c" << QByteArray("MAGIC!") << true << "C";
    }
    void registryLookups()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, contentTest);
        QFETCH(QString, expected);
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!content.isNull() || !name.startsWith(QLatin1String("missing")))
            QVERIFY(writeFile(path, content));
        FileTypes registry;
        registry.registerExtension(QStringLiteral("c"), plainType(QStringLiteral("C")));
        registry.registerExtension(QStringLiteral("gz"), plainType(QStringLiteral("Gzip")));
        registry.registerExtension(QString(), plainType(QStringLiteral("Make")));
        registry.registerExtension(QStringLiteral("xml"), plainType(QStringLiteral("XML")));
        registry.registerExtension(QStringLiteral("Board_Memory_Definition_File"),
                                   plainType(QStringLiteral("Memory map")));
        registry.registerExtension(QStringLiteral("magic"), new MagicType);
        FileType *found = registry.fileType(Path(path), contentTest);
        QCOMPARE(found ? found->name() : QString(), expected);
    }

    void registryReplacesAndOwns()
    {
        int destroyed = 0;
        {
            FileTypes registry;
            registry.registerExtension(QStringLiteral("s"), new CountedType(QStringLiteral("old"), QString(), &destroyed));
            FileType *replacement = new CountedType(QStringLiteral("new"), QString(), &destroyed);
            QCOMPARE(registry.registerExtension(QStringLiteral("S"), replacement), replacement);
            QCOMPARE(destroyed, 1);
            QCOMPARE(registry.fileType(Path(QStringLiteral("/a/start.s")), false), replacement);
            // Registering the stored object again keeps it.
            registry.registerExtension(QStringLiteral("s"), replacement);
            QCOMPARE(destroyed, 1);
            registry.registerExtension(QStringLiteral("t"), new CountedType(QStringLiteral("t"), QString(), &destroyed));
            registry.registerExtension(QString(), new CountedType(QStringLiteral("none"), QString(), &destroyed));
            QCOMPARE(registry.extensions(), (QStringList{"s", "t"}));
        }
        QCOMPARE(destroyed, 4);
    }

    void typeNames_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty name") << "" << "";
        QTest::newRow("header") << "Header" << "h-type";
        QTest::newRow("first in key order") << "C" << "a-type";
        QTest::newRow("case-sensitive") << "header" << "";
        QTest::newRow("unknown") << "Assembly" << "";
    }
    void typeNames()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, expected);
        FileTypes registry;
        registry.registerExtension(QStringLiteral("txt"), plainType(QStringLiteral("no-name")));
        registry.registerExtension(QStringLiteral("h"), plainType(QStringLiteral("h-type"), QStringLiteral("Header")));
        registry.registerExtension(QStringLiteral("c"), plainType(QStringLiteral("c-type"), QStringLiteral("C")));
        registry.registerExtension(QStringLiteral("a"), plainType(QStringLiteral("a-type"), QStringLiteral("C")));
        FileType *found = registry.fileTypeByTypeName(typeName);
        QCOMPARE(found ? found->name() : QString(), expected);
    }

    void fileIcons()
    {
        FileTypes registry;
        QPixmap own(16, 16);
        own.fill(Qt::blue);
        FileType *c = registry.registerExtension(
            QStringLiteral("c"),
            new FileType(QStringLiteral("C"), false, 4, 4, true, nullptr, &own, 1, QStringLiteral("C")));
        QCOMPARE(registry.pixmapForFile(Path(QStringLiteral("/a/main.c"))), c->pixmap());
        QCOMPARE(registry.pixmapForFile(Path(QStringLiteral("/a/MAIN.C")))->cacheKey(), own.cacheKey());
        QCOMPARE(registry.pixmapForFile(Path(QStringLiteral("/a/notes.txt"))), documentPixmap());
    }

    void processWideInstance()
    {
        QCOMPARE(FileTypes::instance(), nullptr);
        {
            FileTypes registry;
            FileTypes::setInstance(&registry);
            QCOMPARE(FileTypes::instance(), &registry);
        }
        QCOMPARE(FileTypes::instance(), nullptr);
    }

    // Executable headers written by an independent tool, and what file(1)
    // makes of them: a PE32 or PE32+ image exactly where ours says so.
    void peRecognition_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("recognised");
        QTest::newRow("MZ only") << "mz-only" << false;
        QTest::newRow("offset past the end") << "past-end" << false;
        QTest::newRow("PE with two non-zero bytes") << "pe-nonzero" << false;
        QTest::newRow("one byte") << "short-1" << false;
        QTest::newRow("two bytes") << "short-mz" << false;
        QTest::newRow("offset field cut") << "short-62" << false;
        QTest::newRow("PE32") << "pe32" << true;
        QTest::newRow("PE32+") << "pe32plus" << true;
    }
    void peRecognition()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, recognised);
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QString fileTool = QStandardPaths::findExecutable(QStringLiteral("file"));
        REQUIRE_TOOL(fileTool, "file", "file");
        const QString path = m_peDir + QLatin1Char('/') + fixture;
        PEFileType type(FileType::Disassemble, FileType::Disassemble, true, nullptr);
        QCOMPARE(type.matchesContent(Path(path)), recognised);

        QProcess process;
        process.start(fileTool, {QStringLiteral("-b"), path});
        QVERIFY(process.waitForFinished(30000));
        const QString said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        const bool saysPe = said.startsWith(QLatin1String("PE32 ")) || said.startsWith(QLatin1String("PE32+ "));
        QVERIFY2(saysPe == recognised, qPrintable(said));
    }

    void peUnreadable()
    {
        PEFileType type(FileType::Disassemble, FileType::Disassemble, true, nullptr);
        // A directory where the file should be, and a file that is not there.
        QVERIFY(!type.matchesContent(Path(m_dir.path())));
        QVERIFY(!type.matchesContent(Path(m_dir.filePath(QStringLiteral("absent.exe")))));
    }

    void peFoundByContent()
    {
        REQUIRE_TOOL(m_python, "python3", "python3");
        const QString dir = m_peDir;
        FileTypes registry;
        FileType *pe = registry.registerExtension(QStringLiteral("exe"),
                                                  new PEFileType(FileType::Disassemble, FileType::Disassemble, true,
                                                                 nullptr));
        QCOMPARE(registry.fileType(Path(dir + QStringLiteral("/pe32")), false), nullptr);
        QCOMPARE(registry.fileType(Path(dir + QStringLiteral("/pe32")), true), pe);
        QCOMPARE(registry.fileType(Path(dir + QStringLiteral("/mz-only")), true), nullptr);
    }

    // The file-dialog filter table.
    void builtInFilters_data()
    {
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QStringList>("rows");
        const QStringList head = {"C Source Files|c", "C Header Files|h", "C Files|c;h"};
        const QStringList cpp = {"C++ Source Files|cpp;cxx;cc", "C++ Header Files|hpp;hxx",
                                 "C++ Files|cpp;cxx;cc;h;hpp;hxx", "C and C++ Files|c;cpp;cxx;cc;h;hpp;hxx"};
        const QStringList tail = {"Text Files|txt;log",
                                  "Assembly Source Files|asm;s;inc",
                                  "Java Source Files|java",
                                  "JavaScript Files|js;jse;scr",
                                  "JSON Files|json",
                                  "Markdown Files|md",
                                  "Python Files|py",
                                  "Web Files|htm;html;css",
                                  "XML Files|xml;xsd;xsl;xslt",
                                  "VHDL Files|vhd;vhdl;bsd;bsdl",
                                  "YAML Files|yaml",
                                  "STAPL Files|stapl;jam",
                                  "Project Files|kwp",
                                  "All Files|*"};
        QTest::newRow("with C++") << true << head + cpp + tail;
        QTest::newRow("without C++") << false << head + tail;
    }
    void builtInFilters()
    {
        QFETCH(bool, cpp);
        QFETCH(QStringList, rows);
        const bool saved = cppSupported();
        setCppSupported(cpp);
        FileDialogFilterTable table;
        addBuiltInFileDialogFilters(table);
        setCppSupported(saved);
        QCOMPARE(filterEntries(table), rows);
        QCOMPARE(filterNameForExtension(table, QStringLiteral("h")), QStringLiteral("C Header Files"));
        QCOMPARE(filterNameForExtension(table, QStringLiteral("txt")), QStringLiteral("Text Files"));
        QCOMPARE(filterNameForExtension(table, QStringLiteral("*")), QStringLiteral("All Files"));
        QCOMPARE(filterNameForExtension(table, QStringLiteral("cpp")),
                 cpp ? QStringLiteral("C++ Source Files") : QString());
        QVERIFY(filterNameForExtension(table, QStringLiteral("exe")).isNull());
        const QStringList all = allFilterExtensions(table);
        QVERIFY(all.contains(QStringLiteral("*")));
        QCOMPARE(all.first(), QStringLiteral("*"));
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QCOMPARE(all.contains(QStringLiteral("hxx")), cpp);
    }

    void processWideFilters()
    {
        QCOMPARE(filterEntries(fileDialogFilters()).first(), QStringLiteral("C Source Files|c"));
        QCOMPARE(filterEntries(fileDialogFilters()).last(), QStringLiteral("All Files|*"));
    }

    void filterRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extensionsText");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("patterns");
        QTest::newRow("two") << "C Files|c;h" << "C Files" << "c;h" << QStringList{"c", "h"} << "*.c;*.h";
        QTest::newRow("all") << "All Files|*" << "All Files" << "*" << QStringList{"*"} << "*.*";
        QTest::newRow("trailing separator") << "Asm|asm;s;" << "Asm" << "asm;s;" << QStringList{"asm", "s"}
                                            << "*.asm;*.s;*.";
        QTest::newRow("no bar") << "Loose" << "Loose" << "" << QStringList{} << "*.";
        QTest::newRow("empty extensions") << "Nothing|" << "Nothing" << "" << QStringList{} << "*.";
        QTest::newRow("second bar") << "Two|a;b|rest" << "Two" << "a;b" << QStringList{"a", "b"} << "*.a;*.b";
    }
    void filterRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(QString, extensionsText);
        QFETCH(QStringList, extensions);
        QFETCH(QString, patterns);
        QCOMPARE(filterName(row), name);
        QCOMPARE(filterExtensionsText(row), extensionsText);
        QCOMPARE(filterExtensions(row), extensions);
        QCOMPARE(filterPatterns(row, QStringLiteral(";")), patterns);
        QCOMPARE(filterPatterns(QStringLiteral("C Files|c;h"), QStringLiteral(" ")), QStringLiteral("*.c *.h"));
    }

    void rowAddedTwice()
    {
        FileDialogFilterTable table;
        addFileDialogFilter(table, QStringLiteral("Logs|log;out"));
        addFileDialogFilter(table, QStringLiteral("Output|out;lst"));
        addFileDialogFilter(table, QStringLiteral("Logs|log;out"));
        addFileDialogFilter(table, QStringLiteral("Broken"));
        addFileDialogFilter(table, QStringLiteral("Empty|"));
        QCOMPARE(filterEntries(table),
                 (QStringList{"Logs|log;out", "Output|out;lst", "Logs|log;out", "Broken", "Empty|"}));
        QCOMPARE(table.namesByExtension.size(), 3);
        QCOMPARE(filterNameForExtension(table, QStringLiteral("out")), QStringLiteral("Logs"));
        QCOMPARE(filterNameForExtension(table, QStringLiteral("lst")), QStringLiteral("Output"));
        QCOMPARE(allFilterExtensions(table), (QStringList{"log", "lst", "out"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestFileType)
#include "tst_filetype.moc"
