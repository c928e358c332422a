/*
 * Converts Markdown with markdownToHtml and compares the HTML character by character, for byte and
 * QString input and with or without a title argument. The flags decide whether raw HTML becomes
 * text, whether a leading heading becomes the title and whether a whole page is built. The page
 * strings at the top repeat the expected frame, so a change to the frame in the converter has to
 * be made here too. The last test lets xmllint judge a page that mixes many constructs.
 */
#include "support/markdown.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString pageHead = QStringLiteral("<!DOCTYPE html><html><head><title>");
const QString pageMiddle = QStringLiteral("</title><meta charset=\"utf-8\" /></head><body>");
const QString pageTail = QStringLiteral("</body></html>");

QString page(const QString &title, const QString &body)
{
    return pageHead + title + pageMiddle + body + pageTail;
}

} // namespace

class TestMarkdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void body_data()
    {
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph") << QByteArray("Para *em*.") << "<p>Para <em>em</em>.</p>\n";
        // QString::fromUtf8 drops the byte-order mark itself, so in this row only the byte form
        // gets to see it.
        QTest::newRow("byte-order mark skipped") << QByteArray("\xef\xbb\xbfhello") << "<p>hello</p>\n";
        // Two blanks before the newline make the hard break. The empty line before --- matters:
        // directly under b the dashes would turn it into a heading.
        QTest::newRow("line break and rule, XHTML style")
            << QByteArray("a  \nb\n\n---\n") << "<p>a<br />\nb</p>\n<hr />\n";
        // The delimiter cell :-: centres its column, while the plain --- column gets no align
        // attribute.
        QTest::newRow("table") << QByteArray("| a | b |\n|---|:-:|\n| 1 | 2 |\n")
                               << "<table>\n<thead>\n<tr>\n<th>a</th>\n<th align=\"center\">b</th>\n</tr>\n"
                                  "</thead>\n<tbody>\n<tr>\n<td>1</td>\n<td align=\"center\">2</td>\n</tr>\n"
                                  "</tbody>\n</table>\n";
        QTest::newRow("strikethrough") << QByteArray("~~x~~") << "<p><del>x</del></p>\n";
        QTest::newRow("task list")
            << QByteArray("- [x] done\n- [ ] todo\n")
            << "<ul>\n<li class=\"task-list-item\"><input type=\"checkbox\" class=\"task-list-item-checkbox\" "
               "disabled checked>done</li>\n<li class=\"task-list-item\"><input type=\"checkbox\" "
               "class=\"task-list-item-checkbox\" disabled>todo</li>\n</ul>\n";
        QTest::newRow("www autolink")
            << QByteArray("see www.example.com now")
            << "<p>see <a href=\"http://www.example.com\">www.example.com</a> now</p>\n";
        QTest::newRow("e-mail autolink")
            << QByteArray("mail a@b.org") << "<p>mail <a href=\"mailto:a@b.org\">a@b.org</a></p>\n";
        QTest::newRow("UTF-8 text") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << "<p>caf\u00e9 \u20ac</p>\n";
        // A null and an empty QString compare equal, so this row accepts either.
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void body()
    {
        QFETCH(QByteArray, markdown);
        QFETCH(QString, expected);
        QCOMPARE(markdownToHtml(markdown, 0), expected);
        QCOMPARE(markdownToHtml(QString::fromUtf8(markdown), 0), expected);
    }

    // Text from outside: its raw HTML stays text, its Markdown links stay
    // links; without the flag the HTML passes through.
    void rawHtml_data()
    {
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        const QByteArray span("a <b>x</b> [t](https://e.org)");
        QTest::newRow("span kept") << span << 0 << "<p>a <b>x</b> <a href=\"https://e.org\">t</a></p>\n";
        // The same text as in the row above: the tags are escaped, but the Markdown link has to
        // come out unchanged.
        QTest::newRow("span as text") << span << int(MarkdownNoRawHtml)
                                      << "<p>a &lt;b&gt;x&lt;/b&gt; <a href=\"https://e.org\">t</a></p>\n";
        // With the flag the block is no longer an HTML block but ordinary text, and so it gets a
        // paragraph around it.
        QTest::newRow("block as text") << QByteArray("<script>alert(1)</script>\n") << int(MarkdownNoRawHtml)
                                       << "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>\n";
    }
    void rawHtml()
    {
        QFETCH(QByteArray, markdown);
        QFETCH(int, flags);
        QFETCH(QString, expected);
        QCOMPARE(markdownToHtml(markdown, flags), expected);
    }

    void titleAndPage_data()
    {
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("givenTitle");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("expectedTitle");
        const QByteArray titled("# Title\n\nPara *em*.\n");
        // In the flags column, 1 takes a first-level heading at the very start as the title and
        // removes it from the body, 2 builds the page, and 3 does both. When no heading is taken,
        // the given title stays and goes into the page.
        QTest::newRow("title taken, page") << titled << 3 << "Given"
                                           << page("Title", "<p>Para <em>em</em>.</p>\n") << "Title";
        QTest::newRow("title taken, no page") << titled << 1 << "Given" << "<p>Para <em>em</em>.</p>\n" << "Title";
        QTest::newRow("page alone keeps the heading")
            << titled << 2 << "Given" << page("Given", "<h1>Title</h1>\n<p>Para <em>em</em>.</p>\n") << "Given";
        QTest::newRow("heading not first") << QByteArray("Intro\n\n# Title\n") << 3 << "Given"
                                           << page("Given", "<p>Intro</p>\n<h1>Title</h1>\n") << "Given";
        QTest::newRow("second-level heading") << QByteArray("## Sub\n") << 1 << "Given" << "<h2>Sub</h2>\n"
                                              << "Given";
        // The title keeps the heading's inline HTML. The heading was all the text there was, so
        // the page body is empty.
        QTest::newRow("heading with markup") << QByteArray("# A *b*\n") << 3 << QString()
                                             << page("A <em>b</em>", QString()) << "A <em>b</em>";
    }

    void titleAndPage()
    {
        QFETCH(QByteArray, markdown);
        QFETCH(int, flags);
        QFETCH(QString, givenTitle);
        QFETCH(QString, expected);
        QFETCH(QString, expectedTitle);
        // The title is both input and output. A call may overwrite it, so it is set again before
        // the second form runs.
        QString title = givenTitle;
        QCOMPARE(markdownToHtml(markdown, flags, title), expected);
        QCOMPARE(title, expectedTitle);
        title = givenTitle;
        QCOMPARE(markdownToHtml(QString::fromUtf8(markdown), flags, title), expected);
        QCOMPARE(title, expectedTitle);
        // The forms without a title start from an empty one.
        QString withoutTitle = expected;
        // Only a page that still shows the given title looks different without one. The replaced
        // text includes the frame around the title, so the same word in the body would stay.
        if (expectedTitle == givenTitle && (flags & MarkdownWholePage))
            withoutTitle.replace(pageHead + givenTitle + pageMiddle, pageHead + pageMiddle);
        QCOMPARE(markdownToHtml(markdown, flags), withoutTitle);
        QCOMPARE(markdownToHtml(QString::fromUtf8(markdown), flags), withoutTitle);
    }

    void pageIsHtml()
    {
        QString title;
        const QString html = markdownToHtml(
            QByteArray("# Notes\n\nText with `code`, **bold**, a [link](http://example.com) and a line  \nbreak.\n\n"
                       "| x | y |\n|---|---|\n| 1 | 2 |\n\n- [ ] open\n- [x] done\n\n---\n\n~~old~~ www.example.org\n"),
            3, title);
        QCOMPARE(title, QStringLiteral("Notes"));
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("page.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        file.close();
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
        // The wait also fails when xmllint cannot be started, so this test needs the program
        // installed.
        QVERIFY(xmllint.waitForFinished(20000));
        const QByteArray complaints = xmllint.readAllStandardError();
        // The HTML parser can recover from errors and go on, so the error output has to be empty
        // in addition to an exit code of 0.
        QVERIFY2(xmllint.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
    }
};

QTEST_GUILESS_MAIN(TestMarkdown)
#include "tst_markdown.moc"
