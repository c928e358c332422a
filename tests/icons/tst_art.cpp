// The generated images as files: valid PNGs of the tables' sizes, the same
// bytes on every run of the generator, and no image kept in the sources.

#include "tests/guitest.h"
#include "tests/icons/icontest.h"

#include <QStandardPaths>
#include <QIODevice>
#include <QTemporaryDir>

namespace {

using icontest::contents;
using icontest::filesBelow;
using icontest::runTool;
using icontest::ToolRun;

// Both folders are string literals defined by the build and joined at compile time, so the tests
// do not depend on the working directory.
const QString sourceIcons = QStringLiteral(TESSARY_SOURCE_DIR "/icons");
const QString artDirectory = QStringLiteral(TESSARY_BINARY_DIR "/icons/art");

// The oracle tools are required: a missing one fails the test.
QString tool(const char *name)
{
    // Searches PATH and gives an empty string when nothing is found, which callers check before
    // running anything.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The order is positional: the script, its three tables, then the output folder. Only the last
// differs between runs.
QStringList generatorArguments(const QString &output)
{
    return {sourceIcons + QStringLiteral("/art/generate.py"), sourceIcons + QStringLiteral("/art/images.txt"),
            sourceIcons + QStringLiteral("/art/logos.txt"), sourceIcons + QStringLiteral("/art/svgicons.txt"),
            output};
}

} // namespace

class TestArt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pngcheckAcceptsEveryImage_data()
    {
        QTest::addColumn<QString>("folder");
        // The images are pictograms and theme icons: the vendor logos are the
        // PNGs the generator still writes.
        QTest::newRow("logos") << QStringLiteral("logos");
    }
    void pngcheckAcceptsEveryImage()
    {
        QFETCH(QString, folder);
        const QString pngcheck = tool("pngcheck");
        QVERIFY2(!pngcheck.isEmpty(), "pngcheck (Debian pngcheck) is missing");
        const QString root = artDirectory + QLatin1Char('/') + folder;
        const QStringList files = filesBelow(root, {QStringLiteral("*.png")});
        // A missing or empty folder must fail here, or pngcheck would be started without any file
        // to check.
        QVERIFY2(!files.isEmpty(), qPrintable(root));
        // Quiet mode prints errors only, so the output shown on failure is just the complaints.
        QStringList arguments{QStringLiteral("-q")};
        for (const QString &file : files)
            arguments.append(root + QLatin1Char('/') + file);
        // All files go into one run; a single bad image makes the exit code non-zero and fails the
        // row.
        const ToolRun result = runTool(pngcheck, arguments);
        QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
    }

    // The chunks and header fields read with Python's struct and zlib, the
    // sizes compared with the tables.
    void chunksAndSizesMatchTables()
    {
        const QString python = tool("python3");
        QVERIFY2(!python.isEmpty(), "python3 is missing");
        const ToolRun result = runTool(python, {QStringLiteral(TESSARY_TEST_DATA "/checkpng.py"),
                                        sourceIcons + QStringLiteral("/art/images.txt"),
                                        sourceIcons + QStringLiteral("/art/logos.txt"), artDirectory});
        QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
        // The exit code alone is not enough: the script must also report that it checked
        // something.
        QVERIFY2(result.output.contains("checked "), result.output.constData());
    }

    void generatorIsDeterministic()
    {
        const QString python = tool("python3");
        QVERIFY2(!python.isEmpty(), "python3 is missing");
        QTemporaryDir first, second;
        QVERIFY(first.isValid() && second.isValid());
        // Each pass is a separate Python process writing to its own empty folder. String hashing
        // may be seeded differently in each, so output that depends on set order can show up as a
        // difference.
        for (const QTemporaryDir *directory : {&first, &second}) {
            const ToolRun result = runTool(python, generatorArguments(directory->path()));
            QVERIFY2(result.finished && result.exitCode == 0, result.output.constData());
        }
        // Paths are relative and sorted, so the lists of two different folders can be compared
        // directly.
        const QStringList files = filesBelow(first.path(), {QStringLiteral("*")});
        // One sample of each kind of output; without these, two runs that wrote nothing would
        // count as equal.
        QVERIFY(files.contains(QStringLiteral("imagedata.cpp")));
        QVERIFY(files.contains(QStringLiteral("logos/genericLogo.png")));
        QVERIFY(files.contains(QStringLiteral("svgdata.cpp")));
        QVERIFY(files.contains(QStringLiteral("svg/Error.svg")));
        QVERIFY(files.contains(QStringLiteral("images-svg/disclosureRevealedPixmap.dark.svg")));
        // The names are compared before the bytes because contents() returns empty bytes for a
        // missing file. This also catches a file that only the second run wrote.
        QCOMPARE(filesBelow(second.path(), {QStringLiteral("*")}), files);
        for (const QString &file : files) {
            QVERIFY2(contents(first.filePath(file)) == contents(second.filePath(file)), qPrintable(file));
        }
        // The build's own images are those bytes too.
        for (const QString &file : files) {
            // Only images are compared with the build folder; the generated .cpp files are left
            // out.
            if (file.endsWith(QLatin1String(".png")) || file.endsWith(QLatin1String(".svg")))
                QVERIFY2(contents(first.filePath(file)) == contents(artDirectory + QLatin1Char('/') + file),
                         qPrintable(file));
        }
    }

    void noImageFileInSources()
    {
        // The search covers all subfolders, and the failure message lists every file found.
        const QStringList images = filesBelow(sourceIcons, {QStringLiteral("*.png"), QStringLiteral("*.svg")});
        QVERIFY2(images.isEmpty(), qPrintable(images.join(QLatin1Char(' '))));
    }
};

TESSARY_GUI_TEST_MAIN(TestArt)

#include "tst_art.moc"
