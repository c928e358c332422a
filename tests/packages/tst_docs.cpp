// Installed packages' documentation walked into page rows: groups, links,
// matched files with their page titles, supported targets and trademark
// lines, byte for byte; untrusted texts escaped, foreign schemes and files
// outside the package left out; every page well-formed for xmllint --html.

#include "packages/model/packagedocumentation.h"
#include "tests/packages/kwqtest.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

namespace {

// Both arguments go in as they are, so a caller passes text that is already escaped. The
// two-argument arg replaces both places in one pass, so a percent sign in the target is not taken
// as a place marker.
QString row(const QString &target, const QString &text)
{
    return QStringLiteral("<tr><td><p><a href=\"%1\">%2</a></p></td></tr>").arg(target, text);
}

// Gathers all that one walk hands back: rows by group title, extra pages as title and HTML, device
// names, the announce calls in order, and trademark lines.
struct Walked {
    PackageDocumentationGroups groups;
    PackageDocumentationPages pages;
    QStringList devices;
    QStringList announced;
    QStringList trademarks;
};

// The body may hold several sibling elements, so it is wrapped in one root and the walk starts at
// the root's first child, with an empty group.
Walked walkDescription(const QString &body, const QString &installation, const QStringList &installed = {})
{
    QDomDocument document;
    document.setContent(QStringLiteral("<package>") + body + QStringLiteral("</package>"));
    Walked walked;
    PackageDocumentationSource info;
    info.name = QStringLiteral("Board_Pack");
    info.installationDirectory = installation;
    info.installedFiles = installed;
    // The version ranges in the rows are judged against 5.3.0: "5.0-5.9" lets a file in, "6.0-"
    // leaves it out.
    info.runningVersion = Version(5, 3, 0);
    // Each call becomes "link|title|group", so a test can compare order and content in one list.
    // The callback refers to a local variable and must not be called after this function returns.
    info.announce = [&walked](const QString &link, const QString &title, const QString &group) {
        walked.announced.append(link + QLatin1Char('|') + title + QLatin1Char('|') + group);
    };
    collectPackageDocumentation(document.documentElement().firstChild(), walked.groups, QString(), walked.pages,
                                walked.devices, info);
    // Trademarks are gathered in the source object and not in an output argument, so they are
    // copied out after the walk.
    walked.trademarks = info.trademarks;
    return walked;
}

} // namespace

class TestDocs : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase and shared by the tests; "pkg" below it plays the installed
    // package, and page.html is written beside that.
    QTemporaryDir m_dir;
    QString m_xmllint;

    QString inside(const QString &name) const { return m_dir.filePath(QStringLiteral("pkg/") + name); }

    // A page of the rows, as the package pages put them in a table.
    void wellFormed(const Walked &walked)
    {
        // Without xmllint this check is left out, while the comparisons in the calling test still
        // count.
        if (m_xmllint.isEmpty())
            return;
        QString page = QStringLiteral("<html><head><title>t</title></head><body>");
        for (auto it = walked.groups.cbegin(); it != walked.groups.cend(); ++it)
            page += QStringLiteral("<table>") + it.value() + QStringLiteral("</table>");
        for (const auto &extra : walked.pages)
            page += extra.second;
        page += QStringLiteral("</body></html>");
        const QString path = m_dir.filePath(QStringLiteral("page.html"));
        QVERIFY(writeFile(path, page.toUtf8()));
        QProcess lint;
        lint.start(m_xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), path});
        QVERIFY(lint.waitForFinished(30000));
        // Exit code 0 is not enough: any message on standard error fails too, and the whole page
        // is then printed. A failing QVERIFY leaves only this helper, so the tests call it last.
        QVERIFY2(lint.exitCode() == 0 && lint.readAllStandardError().isEmpty(), qPrintable(page));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        // Each file first gets one byte of content; doc/missing.txt, which matchedFiles lists as
        // installed, is deliberately not among them.
        for (const char *name : {"doc/manual.pdf", "doc/guide.htm", "doc/plain.txt", "board_package.xml", "ex/blink.kwp"})
            QVERIFY(writeFile(inside(QString::fromLatin1(name)), "x"));
        // Replaces the placeholder with a page that has a title. Its outer and doubled spaces
        // matter: matchedFiles expects "The Guide".
        QVERIFY(writeFile(inside(QStringLiteral("doc/guide.htm")),
                          "<html><head><title> The  Guide </title></head><body/></html>"));
    }

    void groups_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("rows");
        const QString pkg = m_dir.filePath(QStringLiteral("pkg"));
        QTest::newRow("pdf: ZZ") << QStringLiteral("<file file_name=\"%1/doc/manual.pdf\" title=\"Manual\"/>").arg(pkg)
                                 << "ZZ" << row("file://" + pkg + "/doc/manual.pdf", "Manual");
        // Backslashes become slashes and the upper-case extension still selects the group, but the
        // name keeps its case in the link.
        QTest::newRow("kwp: Solution Files") << QStringLiteral("<file file_name=\"%1\\ex\\blink.KWP\" title=\"Blink\"/>").arg(pkg)
                                              << "Solution Files" << row("file://" + pkg + "/ex/blink.KWP", "Blink");
        QTest::newRow("htm: Package Documentation")
            << QStringLiteral("<file file_name=\"%1/doc/guide.htm\" title=\"G\" external-viewer=\"\"/>").arg(pkg)
            << "Package Documentation" << row("external-file:" + pkg + "/doc/guide.htm", "G");
        // A group element without children sets the group for the siblings after it.
        QTest::newRow("group then link") << "<group title=\"Examples\"/><link url=\"https://example.com/a\" title=\"A\"/>"
                                         << "Examples" << row("https://example.com/a", "A");
        // The XML parser turns &amp; into a plain ampersand, so the row shows that the URL is
        // escaped again on output.
        QTest::newRow("link: Links") << "<link url=\"http://example.com/?a=1&amp;b=2\" title=\"B\"/>" << "Links"
                                     << row("http://example.com/?a=1&amp;b=2", "B");
        // A group title set inside another element ends with that element, so the link after it
        // falls back to "Links".
        QTest::newRow("group inside stays inside")
            << "<x><group title=\"Inner\"/></x><link url=\"mailto:a@b.c\" title=\"M\"/>" << "Links" << row("mailto:a@b.c", "M");
        QTest::newRow("dependencies") << QStringLiteral("<file file_name=\"%1/doc/plain.txt\" title=\"P\" dependencies=\"X\"/>").arg(pkg)
                                      << "ZZ" << row("file://" + pkg + "/doc/plain.txt?package_dependencies=X", "P");
        QTest::newRow("version in range")
            << QStringLiteral("<file lumora_versions=\"5.0-5.9\" file_name=\"%1/doc/plain.txt\" title=\"P\"/>").arg(pkg) << "ZZ"
            << row("file://" + pkg + "/doc/plain.txt", "P");
        QTest::newRow("version out of range")
            << QStringLiteral("<file lumora_versions=\"6.0-\" file_name=\"%1/doc/plain.txt\" title=\"P\"/>").arg(pkg) << "ZZ"
            << QString();
        // Even with the file present inside the package, this group name yields no row at all.
        QTest::newRow("internal") << QStringLiteral("<file file_name=\"%1/doc/plain.txt\" group=\"(Internal)\"/>").arg(pkg)
                                  << "(Internal)" << QString();
        // Untrusted texts: escaped, or left out.
        QTest::newRow("title escaped")
            << QStringLiteral("<file file_name=\"%1/doc/plain.txt\" title=\"&lt;script&gt;alert(1)&lt;/script&gt;\"/>").arg(pkg)
            << "ZZ" << row("file://" + pkg + "/doc/plain.txt", "&lt;script&gt;alert(1)&lt;/script&gt;");
        // The key in the map is the raw title, a quote and > followed by x. Code that prints group
        // titles therefore has to escape them itself.
        QTest::newRow("group escaped") << "<link url=\"http://e.org\" title=\"t\" group=\"&quot;&gt;x\"/>" << "\">x"
                                       << row("http://e.org", "t");
        QTest::newRow("action link") << "<link url=\"action://RemoveAllUserData\" title=\"Click\"/>" << "Links" << QString();
        QTest::newRow("javascript link") << "<link url=\"javascript:alert(1)\" title=\"Click\"/>" << "Links" << QString();
        // Two steps up from pkg leave the package directory, though the path begins with it; a
        // plain prefix test would let this through.
        QTest::newRow("file outside") << QStringLiteral("<file file_name=\"%1/../../etc/passwd\" title=\"p\"/>").arg(pkg) << "ZZ"
                                      << QString();
        QTest::newRow("relative outside") << "<file file_name=\"../../etc/passwd\" title=\"p\"/>" << "ZZ" << QString();
        // A leading colon marks a Qt resource path, which is not a file of the package. After C++
        // unescaping the name holds two backslashes.
        QTest::newRow("resource name") << "<file file_name=\":(x'y)\\\\z\" title=\"r\"/>" << "ZZ" << QString();
    }

    void groups()
    {
        QFETCH(QString, body);
        QFETCH(QString, group);
        QFETCH(QString, rows);
        const Walked walked = walkDescription(body, m_dir.filePath(QStringLiteral("pkg")));
        QCOMPARE(walked.groups.value(group), rows);
        // An absent key and an empty value look alike in the comparison above, so the whole map
        // must be empty; otherwise a row filed under another group would go unnoticed.
        if (rows.isEmpty())
            QVERIFY(walked.groups.isEmpty());
        wellFormed(walked);
    }

    void matchedFiles()
    {
        const QString pkg = m_dir.filePath(QStringLiteral("pkg"));
        // Two of the four names should get no row: the package's own description file, and
        // doc/missing.txt, which is not on disk.
        const QStringList installed {"doc/manual.pdf", "board_package.xml", "doc/guide.htm", "doc/missing.txt"};
        const Walked walked = walkDescription("<files/>", pkg, installed);
        // A files element without a wildcard takes all installed files, and without a group its
        // rows go under the empty title. The PDF is shown by its file name, the HTML page by its
        // own title.
        QCOMPARE(walked.groups.value(QString()),
                 row("file://" + pkg + "/doc/manual.pdf", "manual.pdf") + row("file://" + pkg + "/doc/guide.htm", "The Guide"));
        // Every match is announced, listed or not.
        QCOMPARE(walked.announced,
                 (QStringList {pkg + "/doc/manual.pdf|manual.pdf|", pkg + "/board_package.xml|board_package.xml|",
                               pkg + "/doc/guide.htm|The Guide|", pkg + "/doc/missing.txt|missing.txt|"}));
        const Walked pdfs = walkDescription("<files wildcard=\"*.pdf\" group=\"Docs\"/>", pkg, installed);
        QCOMPARE(pdfs.groups.value(QStringLiteral("Docs")), row("file://" + pkg + "/doc/manual.pdf", "manual.pdf"));
        wellFormed(walked);
    }

    void targetsAndTrademarks()
    {
        // The names hold escaped markup, so the parsed values contain real < and & characters that
        // the page must escape once more.
        const Walked walked = walkDescription(
            "<targets><category name=\"M\"><cpu name=\"A\" alt_name=\"A1\"/><cpu name=\"B\"/></category>"
            "<category name=\"&lt;b&gt;\"><cpu name=\"C&amp;D\"/></category></targets>"
            "<trademark>Brand is a mark.</trademark><history/>",
            m_dir.filePath(QStringLiteral("pkg")));
        QCOMPARE(walked.pages.size(), 1);
        QCOMPARE(walked.pages.at(0).first, QStringLiteral("Supported Targets"));
        // The alternative name A1 is not printed in the table; it turns up only in the device list
        // checked next.
        QCOMPARE(walked.pages.at(0).second,
                 QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td colspan=\"2\">"
                                "<h3>Supported Targets</h3></td></tr>"
                                "<tr bgcolor=\"#dedede\"><td><h4>M</h4></td></tr><tr><td><p>A, B.</p></td></tr>"
                                "<tr bgcolor=\"#dedede\"><td><h4>&lt;b&gt;</h4></td></tr><tr><td><p>C&amp;D.</p></td></tr>"
                                "</table>"));
        // Device names are lower-cased and left unescaped, with an alternative name right after
        // its main one.
        QCOMPARE(walked.devices, (QStringList {"a", "a1", "b", "c&d"}));
        QCOMPARE(walked.trademarks, QStringList {"Brand is a mark."});
        // The history element carries no text here, yet gives a link built from the package name
        // that walkDescription sets.
        QCOMPARE(walked.groups.value(QStringLiteral("Package Documentation")),
                 row("dynamic://packages/docs/Board_Pack/history", "Release Notes"));
        QCOMPARE(walked.announced,
                 QStringList {"dynamic://packages/docs/Board_Pack/history|Release Notes|Package Documentation"});
        wellFormed(walked);
    }

    void announcementsInOrder()
    {
        const QString pkg = m_dir.filePath(QStringLiteral("pkg"));
        // The group's title still applies after its closing tag, so plain.txt is announced under G
        // as well. One arg call fills both %1 places.
        const Walked walked = walkDescription(
            QStringLiteral("<group title=\"G\"><file file_name=\"%1/doc/manual.pdf\" title=\"M\"/></group>"
                           "<file file_name=\"%1/doc/plain.txt\" title=\"P\"/><link url=\"http://x.org\" title=\"L\"/>")
                .arg(pkg),
            pkg);
        QCOMPARE(walked.announced, (QStringList {"file://" + pkg + "/doc/manual.pdf|M|G", "file://" + pkg + "/doc/plain.txt|P|G"}));
    }
};

QTEST_GUILESS_MAIN(TestDocs)
#include "tst_docs.moc"
