#include "support/path.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void normalisation_data();
    void normalisation();
    void unchangedTextKeepsItsForm();
    void forwardSlashes_data();
    void forwardSlashes();
    void comparison_data();
    void comparison();
    void emptiness();
    void copiesShareNormalisationButNotChanges();
    void concatenationAddsNoSeparator();
    void endsWith();
    void fileQuestions();
    void components();
    void relativePaths_data();
    void relativePaths();
    void relativeFilePaths_data();
    void relativeFilePaths();
    void relativeOrAbsolute();
    void wildcardExpansion_data();
    void wildcardExpansion();
    void parentDirectory();
    void sortedPaths();
    void hashFollowsEquality();
};

void TestPath::normalisation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("double slash, dot, trailing") << "a//b/./c/" << "a/b/c";
    QTest::newRow("dot-dot folds") << "a/b/../c" << "a/c";
    QTest::newRow("leading dot-dot kept") << "../x" << "../x";
    QTest::newRow("rooted dot-dot kept") << "/../x" << "/../x";
    QTest::newRow("more dot-dots than names") << "a/../.." << "..";
    QTest::newRow("two leading dot-dots") << "../../x" << "../../x";
    QTest::newRow("rooted up to nothing") << "/a/.." << "";
    QTest::newRow("root alone") << "/" << "";
    QTest::newRow("dot alone") << "." << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("leading dot") << "./a/b" << "a/b";
    QTest::newRow("double leading slash") << "//a" << "/a";
    QTest::newRow("absolute clean") << "/usr/lib" << "/usr/lib";
    QTest::newRow("dot-dot after dot-dot") << "../a/../../b" << "../../b";
    QTest::newRow("dots in names") << "a/.b/c..d/..." << "a/.b/c..d/...";
    QTest::newRow("backslash is no separator") << "a\\b/./c" << "a\\b/c";
    QTest::newRow("case kept") << "A/./B" << "A/B";
}

void TestPath::normalisation()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalisedPath(text), expected);
    QCOMPARE(Path(text).toString(), expected);
    QCOMPARE(QString(Path(text)), expected);
}

void TestPath::unchangedTextKeepsItsForm()
{
    // A text the rule does not change is returned as the very same text.
    const QString text = QString::fromLatin1("/a/b");
    QVERIFY(normalisedPath(text).isSharedWith(text));
}

void TestPath::forwardSlashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows path") << "C:\\a\\b\\" << "C:/a/b";
    QTest::newRow("trailing backslash") << "src\\" << "src";
    QTest::newRow("lone slash") << "/" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only one trailing slash goes") << "a//" << "a/";
    QTest::newRow("mixed") << "src\\x/y.c" << "src/x/y.c";
    QTest::newRow("nothing folded") << "..\\common\\.\\inc" << "../common/./inc";
}

void TestPath::forwardSlashes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(toForwardSlashes(text), expected);
}

void TestPath::comparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("less");
    QTest::newRow("trailing slash") << "a/b/" << "a/b" << true << false;
    QTest::newRow("double slash") << "a//b" << "a/b" << true << false;
    QTest::newRow("leading dot") << "./a/b" << "a/b" << true << false;
    QTest::newRow("case differs") << "A/b" << "a/b" << false << true;
    QTest::newRow("ordering by text") << "a/b" << "a/c" << false << true;
    QTest::newRow("ordering reversed") << "a/c" << "a/b" << false << false;
    QTest::newRow("dot-dot folded") << "x/y/../z" << "x/z" << true << false;
}

void TestPath::comparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QFETCH(bool, less);
    QCOMPARE(Path(a) == Path(b), equal);
    QCOMPARE(Path(a) != Path(b), !equal);
    QCOMPARE(Path(a) < Path(b), less);
    QCOMPARE(samePath(a, b), equal);
    QCOMPARE(Path(a) == b, equal);
    QCOMPARE(b == Path(a), equal);
    QCOMPARE(Path(a) == b.toLatin1().constData(), equal);
    QCOMPARE(Path(a) != b, !equal);
}

void TestPath::emptiness()
{
    QVERIFY(Path().isEmpty());
    QVERIFY(!Path().toString().isNull());
    QVERIFY(Path("").isEmpty());
    QVERIFY(Path(QString()).isEmpty());
    for (const char *text : {"/", ".", "/a/.."}) {
        const Path p(text);
        QVERIFY2(!p.isEmpty(), text);
        QCOMPARE(p.toString(), QString());
        QVERIFY2(!p.isEmpty(), text); // still not empty after normalising
    }
    const Path p(".");
    QVERIFY(!(p < p));
    QVERIFY(p == p);
}

void TestPath::copiesShareNormalisationButNotChanges()
{
    Path original(QStringLiteral("a/./b"));
    Path copy = original;
    copy.setPath(QStringLiteral("c"));
    QCOMPARE(original.toString(), QStringLiteral("a/b"));
    QCOMPARE(copy.toString(), QStringLiteral("c"));

    Path second = original;
    second += QStringLiteral("/d");
    QCOMPARE(original.toString(), QStringLiteral("a/b"));
    QCOMPARE(second.toString(), QStringLiteral("a/b/d"));

    // Normalising through one copy serves all copies: both see one text.
    Path x(QStringLiteral("p//q"));
    const Path y = x;
    QCOMPARE(y.toString(), QStringLiteral("p/q"));
    QVERIFY(x.toString().isSharedWith(y.toString()));
    QVERIFY(x == y);
    QVERIFY(!(x < y));
}

void TestPath::concatenationAddsNoSeparator()
{
    QCOMPARE((Path("dir") + QStringLiteral("file")).toString(), QStringLiteral("dirfile"));
    QCOMPARE((Path("dir/") + "file").toString(), QStringLiteral("dirfile"));
    QCOMPARE((Path("a/./b") + Path("/c")).toString(), QStringLiteral("a/b/c"));
    Path p("x/");
    p += QStringLiteral("/y/");
    QCOMPARE(p.toString(), QStringLiteral("x/y"));
}

void TestPath::endsWith()
{
    QVERIFY(Path("/a/b/c.txt").endsWith(Path("b/c.txt")));
    QVERIFY(Path("/a/b/c.txt").endsWith(Path("./c.txt")));
    QVERIFY(!Path("/a/b/c.txt").endsWith(Path("C.txt")));
}

void TestPath::fileQuestions()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString name = tmp.path() + QStringLiteral("/sub/./lib.tar.gz");
    const Path p(name);
    QVERIFY(!p.exists());
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/sub")));
    QFile f(tmp.path() + QStringLiteral("/sub/lib.tar.gz"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write("12345"), qint64(5));
    f.close();
    QVERIFY(p.exists()); // refreshes the cached information
    QVERIFY(p.isReadable());
    QVERIFY(p.isWritable());
    QVERIFY(p.lastModified().isValid());
    QCOMPARE(p.size(), qint64(5));
    QVERIFY(!p.isDir());
    QVERIFY(!p.isRelative());
    QCOMPARE(p.fileName(), QStringLiteral("lib.tar.gz"));
    QCOMPARE(p.baseName(), QStringLiteral("lib"));
    QCOMPARE(p.baseName(true), QStringLiteral("lib.tar"));
    QCOMPARE(p.suffix(), QStringLiteral("gz"));
    QCOMPARE(p.suffix(true), QStringLiteral("tar.gz"));
    QCOMPARE(p.dirPath(), tmp.path() + QStringLiteral("/sub"));
    QCOMPARE(p.dir().path(), tmp.path() + QStringLiteral("/sub"));
    QCOMPARE(p.filePath(), tmp.path() + QStringLiteral("/sub/lib.tar.gz"));
    QCOMPARE(p.absoluteFilePath(), tmp.path() + QStringLiteral("/sub/lib.tar.gz"));
    QVERIFY(Path(tmp.path()).isDir());
    QVERIFY(Path("rel/x").isRelative());
    QCOMPARE(Path("rel/x").dirPath(true), QDir::currentPath() + QStringLiteral("/rel"));

    // The second group answers from the cache until refreshed.
    QVERIFY(QFile::remove(f.fileName()));
    QCOMPARE(p.size(), qint64(5));
    p.refresh();
    QCOMPARE(p.size(), qint64(0));
    QVERIFY(!p.exists());
}

void TestPath::components()
{
    QCOMPARE(Path("/a//b/c.txt").components(), QStringList({"a", "b", "c.txt"}));
    QCOMPARE(Path("/a//b/c.txt").dirComponents(), QStringList({"a", "b"}));
    QCOMPARE(Path("x/y").components(true), QDir::currentPath().split('/', Qt::SkipEmptyParts) + QStringList({"x", "y"}));
    QCOMPARE(Path().components(), QStringList());
    QCOMPARE(Path().dirComponents(true), QStringList());
}

void TestPath::relativePaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same") << "/a/b" << "/a/b" << true << "";
    QTest::newRow("sibling subtree") << "/a/b" << "/a/c/d" << true << "../c/d";
    QTest::newRow("no common component") << "/x" << "/y" << false << "";
    QTest::newRow("ancestor") << "/a/b/c" << "/a" << true << "../..";
    QTest::newRow("descendant") << "/a" << "/a/b/c" << true << "b/c";
    QTest::newRow("target dot") << "/anything" << "." << true << "";
    QTest::newRow("case differs") << "/a/B" << "/a/b" << true << "../b";
    QTest::newRow("root") << "/" << "/a" << false << "";
}

void TestPath::relativePaths()
{
    QFETCH(QString, base);
    QFETCH(QString, target);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QString out = QStringLiteral("junk");
    QCOMPARE(relativePath(base, target, out), ok);
    QCOMPARE(out, expected);
}

void TestPath::relativeFilePaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name") << "/a" << "main.c" << true << "main.c";
    QTest::newRow("same directory") << "/a/b" << "/a/b/x.c" << true << "x.c";
    QTest::newRow("below") << "/a" << "/a/src/x.c" << true << "src/x.c";
    QTest::newRow("beside") << "/a/b" << "/a/c/x.c" << true << "../c/x.c";
    QTest::newRow("unrelated keeps out") << "/x" << "/y/z.c" << false << "untouched";
}

void TestPath::relativeFilePaths()
{
    QFETCH(QString, base);
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QString out = QStringLiteral("untouched");
    QCOMPARE(relativeFilePath(base, file, out), ok);
    QCOMPARE(out, expected);
}

void TestPath::relativeOrAbsolute()
{
    QCOMPARE(relativeOrAbsolutePath("/a/b", "/a/c/x.c"), QStringLiteral("../c/x.c"));
    QCOMPARE(relativeOrAbsolutePath("/x", "/y/./z.c"), QStringLiteral("/y/z.c"));
}

void TestPath::wildcardExpansion_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("inner wildcard names directories only")
        << "src/*/x.c" << QStringList({"src/one/x.c", "src/two/x.c"});
    QTest::newRow("last component lists files and directories")
        << "src/*" << QStringList({"src/x.c", "src/one", "src/two", "src/three"});
    QTest::newRow("current directory") << "*.c" << QStringList({"top.c"});
    QTest::newRow("question mark") << "src/t\?\?/x.c" << QStringList({"src/two/x.c"});
    QTest::newRow("no wildcard, exists") << "src/one/x.c" << QStringList({"src/one/x.c"});
    QTest::newRow("no wildcard, missing") << "src/three/x.c" << QStringList();
    QTest::newRow("matches nothing") << "src/*/none.*" << QStringList();
    QTest::newRow("normalised first") << "./src//o*/x.c" << QStringList({"src/one/x.c"});
    QTest::newRow("two levels") << "*/*/x.c" << QStringList({"src/one/x.c", "src/two/x.c"});
}

void TestPath::wildcardExpansion()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    for (const char *dir : {"src/one", "src/two", "src/three"})
        QVERIFY(QDir(root).mkpath(QString::fromLatin1(dir)));
    for (const char *file : {"src/one/x.c", "src/two/x.c", "src/x.c", "top.c", "top.h"}) {
        QFile f(root + '/' + QString::fromLatin1(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    QList<Path> result{Path("kept")};
    Path(pattern).expandWildcards(result);
    QVERIFY(QDir::setCurrent(saved));

    QCOMPARE(result.first(), Path("kept"));
    QStringList got;
    for (qsizetype i = 1; i < result.size(); ++i)
        got << result[i].toString();
    got.sort(); // listing order is the directory's own
    expected.sort();
    QCOMPARE(got, expected);
}

void TestPath::parentDirectory()
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/a/b/c/file.txt");
    QVERIFY(makeParentDirectory(file));
    QVERIFY(QFileInfo(tmp.path() + QStringLiteral("/a/b/c")).isDir());
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(makeParentDirectory(QString()));
}

void TestPath::sortedPaths()
{
    QList<Path> paths;
    QVERIFY(!containsSortedPath(paths, Path("a")));
    for (const char *text : {"m", "c/./x", "z", "a", "c/x/"})
        insertSortedPath(paths, Path(text));
    QStringList texts;
    for (const Path &p : paths)
        texts << p.toString();
    QCOMPARE(texts, QStringList({"a", "c/x", "c/x", "m", "z"}));
    QVERIFY(containsSortedPath(paths, Path("./m")));
    QVERIFY(containsSortedPath(paths, Path("z")));
    QVERIFY(!containsSortedPath(paths, Path("b")));
    QVERIFY(!containsSortedPath(paths, Path("zz")));
}

void TestPath::hashFollowsEquality()
{
    QCOMPARE(qHash(Path("a//b/")), qHash(Path("a/b")));
}

QTEST_GUILESS_MAIN(TestPath)
#include "tst_path.moc"
