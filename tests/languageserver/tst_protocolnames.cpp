// Protocol names and the conversion between paths and file URIs.

#include "languageserver/clangdserver.h"
#include "languageserver/protocolnames.h"

#include <QMap>
#include <QTest>

using namespace LanguageServer;

// Compares the protocol's numeric codes with their names, and converts paths to file URIs and
// back. Most slots are driven by a table from the matching _data slot, while everyByteRoundTrips
// builds its names in a loop. The conversion is covered from two sides: uris needs both directions
// to agree exactly, and urisThatAreNoFilePaths decodes input that the encoder would not produce.
// The last pair compares how ClangdServer and the plain Server filter highlights.
class ProtocolNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One number is looked up in two unrelated tables, so a row holds both answers. Outside its
    // range a language is an empty string but a severity is the word None, as 5 and -1 show; 4 is
    // already past the languages yet still a severity.
    void names_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("severity");
        QTest::newRow("0") << 0 << QString() << QStringLiteral("None");
        QTest::newRow("1") << 1 << QStringLiteral("c") << QStringLiteral("Error");
        QTest::newRow("2") << 2 << QStringLiteral("cpp") << QStringLiteral("Warning");
        QTest::newRow("3") << 3 << QStringLiteral("c") << QStringLiteral("Information");
        QTest::newRow("4") << 4 << QString() << QStringLiteral("Hint");
        QTest::newRow("5") << 5 << QString() << QStringLiteral("None");
        QTest::newRow("-1") << -1 << QString() << QStringLiteral("None");
    }
    void names()
    {
        QFETCH(int, number);
        QFETCH(QString, language);
        QFETCH(QString, severity);
        QCOMPARE(languageIdName(number), language);
        QCOMPARE(diagnosticSeverityName(number), severity);
    }

    // Paths and their URIs, both ways.
    void uris_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("blank and number sign")
            << QStringLiteral("/Users/a b/c#1.c") << QStringLiteral("file:///Users/a%20b/c%231.c");
        // The encoding works on UTF-8 bytes, not on characters: U+00E9 becomes the two bytes C3 A9
        // and thus two escapes, with upper-case digits.
        QTest::newRow("e acute as UTF-8 bytes") << QStringLiteral("/tmp/\u00e9.c") << QStringLiteral("file:///tmp/%C3%A9.c");
        QTest::newRow("nothing to encode") << QStringLiteral("/tmp/a-b_c.d~e") << QStringLiteral("file:///tmp/a-b_c.d~e");
        QTest::newRow("the reserved signs")
            << QStringLiteral("/x/!$%&'()*+,;=@[]") << QStringLiteral("file:///x/%21%24%25%26%27%28%29%2A%2B%2C%3B%3D%40%5B%5D");
        // Servers echo these encoded: left raw, the URI would not match.
        QTest::newRow("question mark, quotes, backslash")
            << QStringLiteral("/x/w x#q?\"z\\.c") << QStringLiteral("file:///x/w%20x%23q%3F%22z%5C.c");
        QTest::newRow("braces, bar, caret, backquote, angles")
            << QStringLiteral("/x/{|^`<>}") << QStringLiteral("file:///x/%7B%7C%5E%60%3C%3E%7D");
        QTest::newRow("control bytes and DEL") << QStringLiteral("/x/a\u0001\u001b\u007f") << QStringLiteral("file:///x/a%01%1B%7F");
        // In a QString this character is a surrogate pair. The halves must be joined before
        // encoding, giving one sequence of four bytes instead of two of three.
        QTest::newRow("emoji") << QStringLiteral("/x/\U0001F600") << QStringLiteral("file:///x/%F0%9F%98%80");
        QTest::newRow("colon stays") << QStringLiteral("/x/a:b") << QStringLiteral("file:///x/a:b");
    }

    // Every byte but NUL and '/' in a name goes there and back.
    void everyByteRoundTrips()
    {
        // The counter is an int because an 8-bit one would wrap after 0xFF and the loop would not
        // end.
        for (int byte = 1; byte <= 0xFF; ++byte) {
            // A slash separates directories and stays raw in the URI, so it cannot be part of a
            // name.
            if (byte == '/')
                continue;
            // Bytes above 0x7F as the Latin-1 letters they stand for.
            const QString name = QStringLiteral("/tmp/a") + QChar(byte) + QStringLiteral("b");
            const QString uri = pathToUri(Path(name));
            QCOMPARE(uriToPath(uri).toString(), name);
            for (QChar c : uri.mid(7))
                QVERIFY2(c.isLetterOrNumber() || QStringLiteral("-._~/:%").contains(c), qPrintable(uri));
        }
    }

    void symbolKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        const char *names[] = {"File", "Module", "Namespace", "Package", "Class", "Method", "Property", "Field",
                               "Constructor", "Enum", "Interface", "Function", "Variable", "Constant", "String",
                               "Number", "Boolean", "Array", "Object", "Key", "Null", "EnumMember", "Struct",
                               "Event", "Operator", "TypeParameter"};
        // Kinds left out here have no group: value() returns an empty string for them, as for 7
        // (Property). Several kinds share a group; 6, 9 and 12 are all Functions.
        const QMap<int, QString> groups{{3, "Namespaces"},    {5, "Classes"},       {6, "Functions"},
                                        {9, "Functions"},     {12, "Functions"},    {8, "Variables"},
                                        {13, "Variables"},    {10, "Enumerations"}, {22, "Enumerations"},
                                        {15, "Macros"},       {23, "Structs"}};
        // Kinds count from 1 and the array from 0, hence kind - 1. The upper bound must equal the
        // number of names, or the index runs past the array.
        for (int kind = 1; kind <= 26; ++kind)
            QTest::addRow("%d %s", kind, names[kind - 1]) << kind << QString::fromLatin1(names[kind - 1])
                                                          << groups.value(kind);
        // The neighbours of the valid range 1 to 26, and a negative number, must give the fallback
        // name and no group.
        QTest::newRow("0") << 0 << QStringLiteral("Unknown") << QString();
        QTest::newRow("27") << 27 << QStringLiteral("Unknown") << QString();
        QTest::newRow("-1") << -1 << QStringLiteral("Unknown") << QString();
    }
    void symbolKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QCOMPARE(symbolKindName(kind), name);
        QCOMPARE(symbolKindGroupName(kind), group);
    }
    // Comparing both directions with fixed texts catches an encoder and a decoder that are wrong
    // in the same way, which a mere round trip would miss.
    void uris()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(pathToUri(Path(path)), uri);
        QCOMPARE(uriToPath(uri).toString(), path);
    }

    void urisThatAreNoFilePaths_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::newRow("a percent sign without two digits stays") << QStringLiteral("file:///tmp/x%2")
                                                                << QStringLiteral("/tmp/x%2");
        QTest::newRow("lower-case digits") << QStringLiteral("file:///a%2fb") << QStringLiteral("/a/b");
        QTest::newRow("no hexadecimal digit counts as 0") << QStringLiteral("file:///a%g1b")
                                                         << QStringLiteral("/a\u0001b");
        QTest::newRow("decoding stops at NUL") << QStringLiteral("file:///a%00b") << QStringLiteral("/a");
        QTest::newRow("upper-case scheme") << QStringLiteral("FILE:///tmp/x") << QString();
        QTest::newRow("bare path") << QStringLiteral("/tmp/x") << QString();
        QTest::newRow("other scheme") << QStringLiteral("http://x/y") << QString();
    }
    void urisThatAreNoFilePaths()
    {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        const Path decoded = uriToPath(uri);
        QCOMPARE(decoded.toString(), path);
        QCOMPARE(decoded.isEmpty(), path.isEmpty());
    }

    // Kind 1 is a text match, 2 a read and 3 a write. ClangdServer drops a highlight only when
    // both conditions hold, kind 1 and a text that is exactly one of the listed keywords:
    // "returns" passes, and so does "for" as a write.
    void clangdHighlights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("read on return") << 2 << QStringLiteral("return") << true;
        QTest::newRow("text on return") << 1 << QStringLiteral("return") << false;
        QTest::newRow("text on for") << 1 << QStringLiteral("for") << false;
        QTest::newRow("text on while") << 1 << QStringLiteral("while") << false;
        QTest::newRow("text on do") << 1 << QStringLiteral("do") << false;
        QTest::newRow("text on returns") << 1 << QStringLiteral("returns") << true;
        QTest::newRow("write on for") << 3 << QStringLiteral("for") << true;
    }
    void clangdHighlights()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        // Neither server is started, so the program name is just a placeholder for the
        // constructor.
        ClangdServer clangd(QStringLiteral("unused"), {});
        Server plain(QStringLiteral("unused"), {});
        QCOMPARE(clangd.acceptHighlight(kind, text), shown);
        // The base class must accept the rows that ClangdServer refuses, which keeps the filter
        // particular to clangd.
        QVERIFY(plain.acceptHighlight(kind, text));
    }
};

QTEST_GUILESS_MAIN(ProtocolNamesTest)
#include "tst_protocolnames.moc"
