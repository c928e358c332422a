/*
 * Checks Path and the free functions around it, with the normalised text as the common ground:
 * equality, order, hash, joining and file names are all expected to follow it and not the text as
 * it was typed. Tables in the _data methods supply the rows for the tests of the same name. Tests
 * that need files make them in a temporary directory of their own. Cached file information is
 * tested as belonging to one Path object, while normalised text may be shared between copies.
 * Wildcard expansion works from the current directory, which that test changes and restores.
 */
#include "support/path.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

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
    void appendedToNameAddsNoSeparator_data();
    void appendedToNameAddsNoSeparator();
    void copyStartsWithoutFileInformation();
    void copiesAnswerOnManyThreads();
    void appendingAddsOneSeparator_data();
    void appendingAddsOneSeparator();
    void utf8NamesRoundTrip_data();
    void utf8NamesRoundTrip();
    void utf8NameReachesTheFileSystem();
    void endsWith();
    void fileQuestions();
    void namePartsAsFileInfo_data();
    void namePartsAsFileInfo();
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
    // A ".." directly below the root is kept, not dropped, so "/../x" and "/x" are different
    // paths.
    QTest::newRow("rooted dot-dot kept") << "/../x" << "/../x";
    // The first ".." cancels "a"; the second finds no name left to cancel and stays, which gives
    // "..".
    QTest::newRow("more dot-dots than names") << "a/../.." << "..";
    QTest::newRow("two leading dot-dots") << "../../x" << "../../x";
    QTest::newRow("rooted up to nothing") << "/a/.." << "/";
    QTest::newRow("root alone") << "/" << "/";
    QTest::newRow("root doubled") << "//" << "/";
    QTest::newRow("root with dots") << "/./." << "/";
    // A path that folds to nothing becomes the empty text, not ".". With a leading slash the root
    // remains instead, as in "/a/..".
    QTest::newRow("dot alone") << "." << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("leading dot") << "./a/b" << "a/b";
    QTest::newRow("double leading slash") << "//a" << "/a";
    QTest::newRow("absolute clean") << "/usr/lib" << "/usr/lib";
    // A ".." cancels a name but never another "..": the second one removes "a", the third finds
    // only the leading ".." before it and is kept.
    QTest::newRow("dot-dot after dot-dot") << "../a/../../b" << "../../b";
    QTest::newRow("dots in names") << "a/.b/c..d/..." << "a/.b/c..d/...";
    // Backslashes are ordinary characters in a name here; turning them into separators is left to
    // toForwardSlashes().
    QTest::newRow("backslash is no separator") << "a\\b/./c" << "a\\b/c";
    QTest::newRow("case kept") << "A/./B" << "A/B";
    QTest::newRow("trailing dot") << "/a/b/." << "/a/b";
    QTest::newRow("trailing dot-dot") << "/a/b/.." << "/a";
    QTest::newRow("names that start with dots") << "/a/..b/.c./x" << "/a/..b/.c./x";
    QTest::newRow("plain relative") << "src/f0.c" << "src/f0.c";
}

void TestPath::normalisation()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The free function, the constructor from text and the constructor from UTF-8 bytes must agree
    // on each row.
    QCOMPARE(normalisedPath(text), expected);
    QCOMPARE(Path(text).toString(), expected);
    QCOMPARE(Path::fromUtf8(text.toUtf8()).toString(), expected);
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
    QTest::newRow("lone slash") << "/" << "/";
    // The slash that results is the whole text and therefore stays, where a trailing one after a
    // name is removed.
    QTest::newRow("lone backslash") << "\\" << "/";
    QTest::newRow("empty") << "" << "";
    // Exactly one trailing slash is removed, so "a//" keeps the other.
    QTest::newRow("only one trailing slash goes") << "a//" << "a/";
    QTest::newRow("mixed") << "src\\x/y.c" << "src/x/y.c";
    // Dots and double separators are left alone; this function converts separators and does not
    // normalise.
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
    // Case matters, and capitals sort first because 'A' (65) is below 'a' (97).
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
    // Comparing a path made from text with one made from bytes shows that the origin plays no part
    // in equality.
    QCOMPARE(Path(a) == Path::fromUtf8(b.toUtf8()), equal);
    QCOMPARE(Path::fromUtf8(b.toUtf8()) != Path(a), !equal);
}

void TestPath::emptiness()
{
    QVERIFY(Path().isEmpty());
    // An empty path gives an empty text that is not null, which callers can tell apart.
    QVERIFY(!Path().toString().isNull());
    QVERIFY(Path(QStringLiteral("")).isEmpty());
    QVERIFY(Path(QString()).isEmpty());
    const Path p(QStringLiteral("."));
    // Emptiness is judged by the text that was given, not by its normalised form: "." normalises
    // to "" and still counts as a path.
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.toString(), QString());
    QVERIFY(!p.isEmpty()); // still not empty after normalising
    QVERIFY(!(p < p));
    QVERIFY(p == p);
}

void TestPath::copiesShareNormalisationButNotChanges()
{
    Path original(QStringLiteral("a/./b"));
    Path copy = original;
    // Changing the copy must not reach the original, which is asked for its text only afterwards.
    copy.setPath(QStringLiteral("c"));
    QCOMPARE(original.toString(), QStringLiteral("a/b"));
    QCOMPARE(copy.toString(), QStringLiteral("c"));

    Path second = original;
    // The path is operand and target at once, so the joined result has to be complete before the
    // old value is replaced.
    second = second / QStringLiteral("d");
    QCOMPARE(original.toString(), QStringLiteral("a/b"));
    QCOMPARE(second.toString(), QStringLiteral("a/b/d"));

    // Normalising through one copy serves all copies: both see one text.
    Path x(QStringLiteral("p//q"));
    // The copy is asked first, so x gets its text from work done through y.
    const Path y = x;
    QCOMPARE(y.toString(), QStringLiteral("p/q"));
    QVERIFY(x.toString().isSharedWith(y.toString()));
    QVERIFY(x == y);
    QVERIFY(!(x < y));
}

void TestPath::appendedToNameAddsNoSeparator_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a suffix") << "out/app" << ".elf" << "out/app.elf";
    QTest::newRow("no separator added") << "dir" << "file" << "dirfile";
    // The base is normalised before the text is attached: "dir/" becomes "dir", and the result is
    // "dirfile", not "dir/file".
    QTest::newRow("trailing slash of the base folded first") << "dir/" << "file" << "dirfile";
    QTest::newRow("the whole is normalised") << "a/./b" << "/c" << "a/b/c";
    // "x/" becomes "x", "/y/" is attached to give "x/y/", and normalising the whole removes the
    // last slash.
    QTest::newRow("trailing slash of the text folded") << "x/" << "/y/" << "x/y";
    QTest::newRow("empty base") << "" << "x" << "x";
    QTest::newRow("the root") << "/" << "etc" << "/etc";
}

void TestPath::appendedToNameAddsNoSeparator()
{
    QFETCH(QString, base);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Path path(base);
    QCOMPARE(path.appendedToName(text).toString(), expected);
    QCOMPARE(path.toString(), Path(base).toString()); // the path itself is unchanged
}

// A copy makes its own file information: it answers from the file system
// as it is when the copy first asks, not from what the original cached.
void TestPath::copyStartsWithoutFileInformation()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const Path original(tmp.path() + QStringLiteral("/later.bin"));
    QCOMPARE(original.size(), qint64(0)); // cached: no such file
    QFile file(original.toString());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("12345"), qint64(5));
    // QFile buffers what is written; closing flushes it, so the sizes asked for below see all five
    // bytes.
    file.close();
    const Path copy = original;
    QCOMPARE(copy.size(), qint64(5));
    // Assignment is a route of its own beside copy construction and must not take over the cached
    // size of 0 either.
    Path assigned;
    assigned = original;
    QVERIFY(!assigned.isDir());
    QCOMPARE(assigned.size(), qint64(5));
}

// Copies of one path go to threads that all ask the file system at once,
// while the original is asked too: no copy writes anything another reads.
// With file information shared between copies, two threads could each make
// it and one be lost (a leak the sanitizer lane, tools/sanitize.sh,
// reports) or read it half made; a ThreadSanitizer build shows each such
// write as a race.
void TestPath::copiesAnswerOnManyThreads()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/sub")));
    QFile file(tmp.path() + QStringLiteral("/sub/data.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("abc"), qint64(3));
    file.close();
    // There is no directory "x", so the file is found only if "x/.." is folded in the text before
    // the file system is asked. Nothing has asked this path for its text yet when the threads
    // start.
    const Path path(tmp.path() + QStringLiteral("/sub/./x/../data.txt"));
    const QString expected = tmp.path() + QStringLiteral("/sub/data.txt");

    constexpr int threadCount = 8;
    constexpr int rounds = 200;
    // Threads count their failures here and the main thread judges the total, because a QCOMPARE
    // inside the lambda would only leave the lambda and let the test go on.
    std::atomic<int> wrong{0};
    // The counter is captured by reference and shared, so it has to be atomic and to outlive the
    // threads. The expected text is captured by value.
    const auto ask = [&wrong, expected](const Path &copy) {
        for (int round = 0; round < rounds; ++round) {
            if (!copy.exists() || copy.isDir() || copy.size() != 3 || copy.fileName() != QLatin1String("data.txt")
                || copy.absoluteFilePath() != expected || copy.suffix() != QLatin1String("txt")
                || !copy.lastModified().isValid() || copy.dirPath(true) != QFileInfo(expected).absolutePath())
                ++wrong;
            // Dropping the cache makes the next round ask the file system again; without it the
            // later rounds would mostly read what the first one stored.
            copy.refresh();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back(ask, path); // each thread its own copy
    // The original is used on this thread while the copies are at work, so a write to state they
    // share with it would show too.
    ask(path);
    for (std::thread &thread : threads)
        thread.join();
    // All threads are joined by now, so the count is final.
    QCOMPARE(wrong.load(), 0);
}

void TestPath::appendingAddsOneSeparator_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "dir" << "file" << "dir/file";
    QTest::newRow("trailing slash on base") << "dir/" << "file" << "dir/file";
    // A tail that starts with a slash is still placed below the base and does not replace it,
    // unlike joining in some other path libraries.
    QTest::newRow("leading slash on tail") << "dir" << "/file" << "dir/file";
    // No separator goes in after an empty base, since "/file" would turn a relative name into an
    // absolute one.
    QTest::newRow("empty base gives the tail") << "" << "file" << "file";
    QTest::newRow("root stays absolute") << "/" << "etc" << "/etc";
    QTest::newRow("root and a rooted tail") << "/" << "/etc" << "/etc";
    // "/a/.." is the root once folded, and the root already ends in a slash: the join must give
    // "/x", neither "//x" nor "x".
    QTest::newRow("folded to the root") << "/a/.." << "x" << "/x";
    // "." folds to the empty text and so behaves like the empty base, although isEmpty() is false
    // for it.
    QTest::newRow("dot base") << "." << "x" << "x";
    QTest::newRow("empty tail") << "a/b" << "" << "a/b";
    // The join is normalised as a whole: "a/b/../c" loses "b" and becomes "a/c".
    QTest::newRow("tail climbs") << "a/b" << "../c" << "a/c";
    QTest::newRow("above the start") << ".." << "x" << "../x";
}

void TestPath::appendingAddsOneSeparator()
{
    QFETCH(QString, base);
    QFETCH(QString, tail);
    QFETCH(QString, expected);
    QCOMPARE((Path(base) / tail).toString(), expected);
    // Text and Path as right-hand operand must give the same result, including tails that are
    // rooted, empty or climbing.
    QCOMPARE((Path(base) / Path(tail)).toString(), expected);
    // The root keeps its leading '/' even after it was normalised.
    const Path normalisedFirst(base);
    // Asking for the text first settles the normalised form, so the join below starts from that
    // and not from the raw base.
    QCOMPARE(normalisedFirst.toString(), normalisedPath(base));
    QCOMPARE((normalisedFirst / tail).toString(), expected);
}

// Texts do not turn into Paths, nor Paths into texts, behind the caller's back.
static_assert(!std::is_convertible_v<QString, Path>);
// is_convertible looks at implicit conversions only, so explicit ones such as Path(text) remain
// possible. A constructor that lost its explicit would stop the build here.
static_assert(!std::is_convertible_v<const char *, Path>);
static_assert(!std::is_convertible_v<QByteArray, Path>);
static_assert(!std::is_convertible_v<Path, QString>);

void TestPath::utf8NamesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileName");
    // The literals are split because a hex escape takes in all hex digits that follow: "\x9fe"
    // would be read as one escape too large for a char.
    QTest::newRow("latin letters") << QByteArray("gr\xc3\xbc\xc3\x9f""e/se\xc3\xb1""al.c")
                                   << QStringLiteral("gr\u00fc\u00dfe/se\u00f1al.c") << QStringLiteral("se\u00f1al.c");
    QTest::newRow("japanese") << QByteArray("/src/\xe6\x97\xa5\xe6\x9c\xac/\xe3\x83\x95\xe3\x82\xa1.c")
                              << QStringLiteral("/src/\u65e5\u672c/\u30d5\u30a1.c") << QStringLiteral("\u30d5\u30a1.c");
    // This character takes four bytes in UTF-8 and a surrogate pair in UTF-16, so a conversion
    // that handled single 16-bit units would break it. The "./" makes sure that folding leaves the
    // pair whole.
    QTest::newRow("outside the basic plane, folded")
        << QByteArray("a/./\xf0\x9f\x99\x82.txt") << QString(QStringLiteral("a/") + QString::fromUcs4(U"\U0001F642") + QStringLiteral(".txt"))
        << QString(QString::fromUcs4(U"\U0001F642") + QStringLiteral(".txt"));
}

void TestPath::utf8NamesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, fileName);
    const Path path = Path::fromUtf8(bytes);
    QCOMPARE(path.toString(), text);
    QCOMPARE(path.fileName(), fileName);
    QCOMPARE(path, Path(text));
    // The bytes returned are those of the normalised text, so a row with "/./" in it does not give
    // back its input.
    QCOMPARE(path.toUtf8(), normalisedPath(QString::fromUtf8(bytes)).toUtf8());
    QCOMPARE(Path::fromUtf8(path.toUtf8()), path);
}

void TestPath::utf8NameReachesTheFileSystem()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The name as the system hands it over: UTF-8 bytes.
    const QByteArray name = QFile::encodeName(temp.path()) + "/na\xc3\xafve-\xe6\x97\xa5.c";
    // The file is made with the system call and not with QFile, so the bytes on disk come from no
    // Qt conversion that could hide an error in the one being tested. O_EXCL makes the call fail
    // if the name already exists.
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "int x;\n", 7), ssize_t(7));
    QCOMPARE(::close(fd), 0);

    const Path path = Path::fromUtf8(name);
    QVERIFY(path.exists());
    QCOMPARE(path.size(), qint64(7));
    QCOMPARE(path.fileName(), QStringLiteral("na\u00efve-\u65e5.c"));
    QCOMPARE(path.toUtf8(), name);
    const QStringList listed = QDir(temp.path()).entryList(QDir::Files);
    // Qt's own listing decodes the name from the directory and must arrive at the same text.
    QCOMPARE(listed, QStringList{path.fileName()});
}

void TestPath::endsWith()
{
    QVERIFY(Path(QStringLiteral("/a/b/c.txt")).endsWith(Path(QStringLiteral("b/c.txt"))));
    // The argument is normalised too: "./c.txt" is looked for as "c.txt".
    QVERIFY(Path(QStringLiteral("/a/b/c.txt")).endsWith(Path(QStringLiteral("./c.txt"))));
    QVERIFY(!Path(QStringLiteral("/a/b/c.txt")).endsWith(Path(QStringLiteral("C.txt"))));
}

void TestPath::fileQuestions()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString name = tmp.path() + QStringLiteral("/sub/./lib.tar.gz");
    const Path p(name);
    // Asked before the file is there, so the path now holds the answer for a missing file, and the
    // checks after creation have to get past it.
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
    // The name is cut at the first dot by default and at the last with true, while suffix() does
    // the reverse. The matching pairs are "lib" with "tar.gz" and "lib.tar" with "gz".
    QCOMPARE(p.baseName(), QStringLiteral("lib"));
    QCOMPARE(p.baseName(true), QStringLiteral("lib.tar"));
    QCOMPARE(p.suffix(), QStringLiteral("gz"));
    QCOMPARE(p.suffix(true), QStringLiteral("tar.gz"));
    QCOMPARE(p.dirPath(), tmp.path() + QStringLiteral("/sub"));
    QCOMPARE(p.dir().path(), tmp.path() + QStringLiteral("/sub"));
    QCOMPARE(p.filePath(), tmp.path() + QStringLiteral("/sub/lib.tar.gz"));
    QCOMPARE(p.absoluteFilePath(), tmp.path() + QStringLiteral("/sub/lib.tar.gz"));
    QVERIFY(Path(tmp.path()).isDir());
    QVERIFY(Path(QStringLiteral("rel/x")).isRelative());
    // With true a relative path is completed from the current directory before its last part is
    // dropped.
    QCOMPARE(Path(QStringLiteral("rel/x")).dirPath(true), QDir::currentPath() + QStringLiteral("/rel"));

    // The second group answers from the cache until refreshed.
    QVERIFY(QFile::remove(f.fileName()));
    // The file is gone, but size() still gives the cached 5; only after refresh() does it report 0
    // for the missing file.
    QCOMPARE(p.size(), qint64(5));
    p.refresh();
    QCOMPARE(p.size(), qint64(0));
    QVERIFY(!p.exists());
}

// The parts of a name are worked out from the text where QFileInfo would
// take it as it stands; each answer, null or empty alike, is QFileInfo's for
// the normalised text.
void TestPath::namePartsAsFileInfo_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("absolute") << "/w/src/a.c";
    QTest::newRow("two dots") << "/w/a.tar.gz";
    // The dot comes first, so the base name is empty and "hidden" is the suffix.
    QTest::newRow("leading dot") << "/w/.hidden";
    QTest::newRow("trailing dot") << "/w/a.";
    QTest::newRow("no dot") << "/w/noext";
    // The dot belongs to the directory; a search for the suffix must not go back past the last
    // separator.
    QTest::newRow("dot in a directory") << "/w/dir.d/file";
    QTest::newRow("only dots") << "/w/...";
    QTest::newRow("below the root") << "/a.c";
    QTest::newRow("root") << "/";
    QTest::newRow("relative") << "rel/a.c";
    QTest::newRow("bare name") << "a.c";
    QTest::newRow("empty") << "";
    QTest::newRow("folded") << "/w/./a/../b.c";
    QTest::newRow("doubled separator") << "/w//x.c";
    // Normalising removes the last slash, so the file name is "dir"; QFileInfo would give an empty
    // name for the raw text.
    QTest::newRow("trailing separator") << "/w/dir/";
    // QFileInfo treats names that begin with ":" specially, as with Qt resources, so cutting up
    // the text must not lead to a different answer.
    QTest::newRow("file engine prefix") << ":/res/a.c";
}

void TestPath::namePartsAsFileInfo()
{
    QFETCH(QString, text);
    const Path path(text);
    const QFileInfo info(path.toString());
    QCOMPARE(path.baseName(true), info.completeBaseName());
    // QCOMPARE takes a null and an empty QString as equal, so nullness needs a comparison of its
    // own.
    QCOMPARE(path.baseName(true).isNull(), info.completeBaseName().isNull());
    // A QStringView owns no characters, so this string and the path must both outlive the view
    // made from them.
    QString room;
    const QStringView baseName = path.completeBaseName(room);
    QCOMPARE(baseName.toString(), info.completeBaseName());
    QCOMPARE(baseName.isNull(), info.completeBaseName().isNull());
    QCOMPARE(path.suffix(), info.suffix());
    QCOMPARE(path.suffix().isNull(), info.suffix().isNull());
    QCOMPARE(path.dirPath(), info.path());
    QCOMPARE(path.fileName(), info.fileName());
    QCOMPARE(path.absoluteFilePath(), info.absoluteFilePath());
}

void TestPath::components()
{
    QCOMPARE(Path(QStringLiteral("/a//b/c.txt")).components(), QStringList({"a", "b", "c.txt"}));
    QCOMPARE(Path(QStringLiteral("/a//b/c.txt")).dirComponents(), QStringList({"a", "b"}));
    // The leading slash of the current directory would yield an empty first part, which
    // components() does not report; it is skipped here to match.
    QCOMPARE(Path(QStringLiteral("x/y")).components(true), QDir::currentPath().split('/', Qt::SkipEmptyParts) + QStringList({"x", "y"}));
    QCOMPARE(Path().components(), QStringList());
    // An empty path has no components even when the absolute form is asked for; the current
    // directory is not put in its place.
    QCOMPARE(Path().dirComponents(true), QStringList());
}

void TestPath::relativePaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same") << "/a/b" << "/a/b" << true << "";
    // "a" is shared, so one ".." leaves "b" and "c/d" leads down again.
    QTest::newRow("sibling subtree") << "/a/b" << "/a/c/d" << true << "../c/d";
    QTest::newRow("no common component") << "/x" << "/y" << false << "";
    QTest::newRow("ancestor") << "/a/b/c" << "/a" << true << "../..";
    QTest::newRow("descendant") << "/a" << "/a/b/c" << true << "b/c";
    // "." normalises to the empty text, which is accepted from any base and gives an empty result,
    // even though nothing is shared.
    QTest::newRow("target dot") << "/anything" << "." << true << "";
    QTest::newRow("case differs") << "/a/B" << "/a/b" << true << "../b";
    // The root has no component to share, so this fails although "/a" lies directly below it.
    QTest::newRow("root") << "/" << "/a" << false << "";
}

void TestPath::relativePaths()
{
    QFETCH(QString, base);
    QFETCH(QString, target);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    // The output starts with a value that no row expects, so it must be overwritten on failure as
    // well, where it becomes empty.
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
    // A name without a directory is returned as it is, with no component shared with the base.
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
    // In contrast to relativePath(), a failure here must leave the output alone, which the
    // "unrelated" row checks by expecting this very text.
    QString out = QStringLiteral("untouched");
    QCOMPARE(relativeFilePath(base, file, out), ok);
    QCOMPARE(out, expected);
}

void TestPath::relativeOrAbsolute()
{
    QCOMPARE(relativeOrAbsolutePath("/a/b", "/a/c/x.c"), QStringLiteral("../c/x.c"));
    // With nothing in common the target itself is returned, normalised on the way.
    QCOMPARE(relativeOrAbsolutePath("/x", "/y/./z.c"), QStringLiteral("/y/z.c"));
}

void TestPath::wildcardExpansion_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // "src/x.c" also matches the star but is a file and cannot be entered; "src/three" is a
    // directory without an x.c and adds nothing.
    QTest::newRow("inner wildcard names directories only")
        << "src/*/x.c" << QStringList({"src/one/x.c", "src/two/x.c"});
    QTest::newRow("last component lists files and directories")
        << "src/*" << QStringList({"src/x.c", "src/one", "src/two", "src/three"});
    QTest::newRow("current directory") << "*.c" << QStringList({"top.c"});
    QTest::newRow("question mark") << "src/t\?\?/x.c" << QStringList({"src/two/x.c"});
    QTest::newRow("no wildcard, exists") << "src/one/x.c" << QStringList({"src/one/x.c"});
    // A pattern without wildcards is still checked against the disk, so a missing file is left out
    // and not passed through.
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
    // The patterns are relative, so they are expanded from inside the temporary directory. The old
    // directory is restored before the comparisons, as a failing one returns at once and would
    // leave later tests in a directory that is removed.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    // Results are added to the list; an entry already there must survive in first place.
    QList<Path> result{Path(QStringLiteral("kept"))};
    Path(pattern).expandWildcards(result);
    QVERIFY(QDir::setCurrent(saved));

    QCOMPARE(result.first(), Path(QStringLiteral("kept")));
    QStringList got;
    // Index 0 is the entry put in beforehand, so collecting starts at 1.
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
    // The missing directories up to "c" are created in one call, but not the file itself.
    QVERIFY(makeParentDirectory(file));
    QVERIFY(QFileInfo(tmp.path() + QStringLiteral("/a/b/c")).isDir());
    QVERIFY(!QFileInfo::exists(file));
    // An empty name has no parent to create, and that counts as success.
    QVERIFY(makeParentDirectory(QString()));
}

void TestPath::sortedPaths()
{
    QList<Path> paths;
    // Looking in an empty list must simply fail.
    QVERIFY(!containsSortedPath(paths, Path(QStringLiteral("a"))));
    for (const char *text : {"m", "c/./x", "z", "a", "c/x/"})
        insertSortedPath(paths, Path(text));
    QStringList texts;
    for (const Path &p : paths)
        texts << p.toString();
    // "c/./x" and "c/x/" are equal once normalised, and both are kept: inserting does not remove
    // duplicates.
    QCOMPARE(texts, QStringList({"a", "c/x", "c/x", "m", "z"}));
    QVERIFY(containsSortedPath(paths, Path(QStringLiteral("./m"))));
    QVERIFY(containsSortedPath(paths, Path(QStringLiteral("z"))));
    // "b" would belong between "a" and "c/x", and "zz" after the last entry, where a search in
    // order ends with no element left to compare.
    QVERIFY(!containsSortedPath(paths, Path(QStringLiteral("b"))));
    QVERIFY(!containsSortedPath(paths, Path(QStringLiteral("zz"))));
}

void TestPath::hashFollowsEquality()
{
    // Equal paths must hash alike, or a QHash or QSet could miss a path stored under another
    // spelling.
    QCOMPARE(qHash(Path(QStringLiteral("a//b/"))), qHash(Path(QStringLiteral("a/b"))));
}

QTEST_GUILESS_MAIN(TestPath)
#include "tst_path.moc"
