// The "dynamic://packages" pages: the exact HTML of each page kind, the
// status of a package with a deleted file, the sub-page and status edge
// cases, balanced markup (python3's html.parser), hostile names escaped and
// percent-encoded, hostile markup of descriptions, release notes and
// documentation sections reduced to the allow-list, and the package search.

#include "packages/model/packagepages.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "support/digests.h"
#include "tests/packages/kwqtest.h"
#include "tests/packages/packagesystemtest.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kwqtest;
using namespace packagesystemtest;

namespace {

// Opens both the table and its heading row. Each expected string goes on with the heading cells
// and must itself supply the closing </tr> and </table>.
const QString tableStart = "<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\">";
// The overview page ends with this block whether or not a package is installed, so both overview
// tests append it.
const QString managerHint = "<h5>To install, update and remove packages:</h5><ul><li>Choose <a "
                            "href=\"sw://manage-packages\">Tools > Package Manager</a>.</li></ul>"
                            "<p align=\"right\"><a href=\"dynamic://packages/all\">Show All Packages</a>&nbsp;</p>";

// A package system on its own temporary directory, so tests share no files or records. Member
// order matters: packages is initialised from root and system from macros, so both sources must be
// declared first. Destruction runs backwards, which removes the directory last.
struct Fixture {
    QTemporaryDir root;
    MacroTable macros;
    PackageSystem system {nullptr, macros};
    QString packages = root.filePath("packages-dir");

    Fixture()
    {
        QDir().mkpath(packages);
        system.setDestinationDirectory(packages, true);
    }

    // A kept description with installed files (name and content) below
    // the packages directory.
    void installed(const QString &name, const QString &title, const QString &version,
                   const QList<QPair<QString, QByteArray>> &files, const QString &inner = QString())
    {
        // Collects one installed_file element per file, to be placed inside the package element
        // below.
        QString list;
        for (const auto &file : files) {
            // The same relative name serves as the path on disk and as the file_name attribute, so
            // the record and the file refer to the same place.
            writeFile(packages + "/" + file.first, file.second);
            // The recorded CRC is that of the content passed in, so a file counts as unchanged
            // until a test alters it after this call. The digits are hexadecimal without zero
            // padding, unlike the eight digits the status page prints.
            list += QStringLiteral("<installed_file file_name=\"%1\" crc32=\"0x%2\"/>")
                        .arg(file.first)
                        .arg(crc32(file.second.constData(), size_t(file.second.size())), 0, 16);
        }
        const QString path = packages + "/packages/" + name + "_package.xml";
        // The five values go in as raw XML, so callers must pass well-formed, already escaped
        // text. One arg() call with all of them replaces the markers in a single pass, so a
        // percent sign followed by a digit inside inner or list is not taken for a marker.
        writeFile(path, QStringLiteral("<package name=\"%1\" title=\"%2\" version=\"%3\">%4%5</package>")
                            .arg(name, title, version, inner, list)
                            .toUtf8());
        system.loadInstalledDescription(path);
    }

    // Takes pkg elements as raw XML, which listText turns into a complete list document. Packages
    // added this way are known to the system but not installed.
    void listed(const QString &packagesXml)
    {
        QDomDocument document;
        QVERIFY(document.setContent(listText(packagesXml)));
        system.addPackageList(QUrl("https://example.org/package.lst"), document.documentElement(), false, false);
        // Comes after the list is added, so that its versions are there to choose from.
        system.chooseVersions(true);
    }

    // Returns the HTML of one page and, on request, its title. The title starts as "unchanged", so
    // a test can tell a page that set no title from one that set an empty one.
    QString page(const QString &url, QString *title = nullptr)
    {
        QString html;
        QString pageTitle = "unchanged";
        system.packagesPage(QUrl(url), html, pageTitle);
        if (title)
            *title = pageTitle;
        return html;
    }
};

// A list entry whose title equals its name, with a single version.
QString titled(const QString &name, const QString &version)
{
    return QStringLiteral("<pkg name=\"%1\" title=\"%1\"><vers><ver name=\"%2\"/></vers></pkg>").arg(name, version);
}

// The start of a package's table row, cut off inside the link. The caller continues with
// "</a></p></td>" and the remaining cells.
QString row(const QString &name, const QString &title)
{
    return "<tr><td><p><a href=\"dynamic://packages/docs/" + name + "\">" + title;
}

// Unbalanced tags as python3's html.parser finds them (void elements
// aside); empty when balanced.
QString unbalanced(const QString &python, const QString &html)
{
    // Start tags go on a stack, and an end tag pops only when it matches the top; otherwise it is
    // recorded as bad and the stack stays as it is. Leftover stack entries are printed after the
    // bad ones. For example, "<p><b></p>" gives "p p b": the unmatched </p>, then the still open p
    // and b.
    const char *script = "import sys, html.parser\n"
                         "class P(html.parser.HTMLParser):\n"
                         "    def __init__(s):\n"
                         "        super().__init__(); s.stack = []; s.bad = []\n"
                         "    def handle_starttag(s, tag, a):\n"
                         "        if tag not in ('br', 'img', 'hr'): s.stack.append(tag)\n"
                         "    def handle_endtag(s, tag):\n"
                         "        if s.stack and s.stack[-1] == tag: s.stack.pop()\n"
                         "        else: s.bad.append(tag)\n"
                         "p = P(); p.feed(sys.stdin.read()); p.close()\n"
                         "print(' '.join(p.bad + p.stack))\n";
    QProcess process;
    process.start(python, {"-c", script});
    process.write(html.toUtf8());
    // The script reads standard input to its end, so without closing the channel it would keep
    // waiting until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    // print writes a newline even for an empty list; trimming it makes balanced input give an
    // empty string.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that need packages build their own Fixture, so their order does not
// matter.
class TestPackagePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overviewWithoutPackages()
    {
        Fixture fixture;
        QString title;
        QCOMPARE(fixture.page("dynamic://packages", &title), "<p><br/>No packages are currently installed.</p>" + managerHint);
        QCOMPARE(title, "Installed Packages");
        // An unknown page kind falls back to the overview, whereas an unknown package under docs
        // gives an empty page, as subPages checks.
        QCOMPARE(fixture.page("dynamic://packages/unknown", &title), fixture.page("dynamic://packages"));
    }

    void overviewAndAllPackages()
    {
        Fixture fixture;
        fixture.installed("Demo", "Demo Pack", "1.2", {{"d.h", "d"}});
        fixture.listed(titled("Listed", "2.0"));
        QString title;
        // The package that is only listed must not appear here; only the installed one gets a row.
        QCOMPARE(fixture.page("dynamic://packages", &title),
                 "<p>The following support packages have been installed.  Click on the links to get more information on "
                 "each package and its contents:</p>\n"
                     + tableStart + "<td><h3>Package</h3></td><td><h3>Version</h3></td><td><h3>Status</h3></td></tr>"
                     + row("Demo", "Demo Pack") + "</a></p></td><td><p>1.2</p></td><td><p>Installed</p></td></tr>\n</table>"
                     + managerHint);
        // Each package fills one version column: Demo is in no list, so its latest version is
        // empty, and Listed is not installed, so its installed version is empty.
        QCOMPARE(fixture.page("dynamic://packages/all", &title),
                 tableStart
                     + "<td><h3>Package</h3></td><td><h3>Installed Version</h3></td><td><h3>Latest Version</h3></td>"
                       "<td><h3>Status</h3></td></tr>"
                     + row("Demo", "Demo Pack") + "</a></p></td><td><p>1.2</p></td><td><p></p></td><td><p>Installed</p></td></tr>\n"
                     + row("Listed", "Listed") + "</a></p></td><td><p></p></td><td><p>2.0</p></td><td><p>Not Installed</p></td></tr>\n"
                     + "</table>");
        QCOMPARE(title, "All Packages");
    }

    // Sections in name order, "ZZ" as "Other Files"; a missing required
    // package warned about.
    void documentationPage()
    {
        Fixture fixture;
        // Known from a list but not installed, which is what makes the dependency below count as
        // missing.
        fixture.listed(titled("Needed", "1.0"));
        fixture.installed("Demo", "Demo Pack", "1.2", {{"d.h", "d"}});
        PackageSystemPackageInfo *record = fixture.system.packageByName("Demo");
        QVERIFY(record);
        record->description = "Has <b>bold</b>";
        record->installed->dependencies = {"Needed"};
        // The values are finished table rows, which the page wraps in a table headed by the
        // section name. "ZZ" is given first here, yet "Files" must come first on the page.
        record->documentation = {{"ZZ", "<tr><td>z</td></tr>"}, {"Files", "<tr><td>f</td></tr>"}};
        QString title;
        QCOMPARE(fixture.page("dynamic://packages/docs/Demo", &title),
                 "<p><font color=\"#ff0000\"><b>Warning:</b></font> The following required packages have not been "
                 "installed:<ul><li>Needed</li></ul></p><p>Has <b>bold</b></p>"
                     + tableStart + "<td><h3>Files</h3></td></tr><tr><td>f</td></tr></table>" + tableStart
                     + "<td><h3>Other Files</h3></td></tr><tr><td>z</td></tr></table>"
                     + "<p align=\"right\"><a href=\"dynamic://packages/status/Demo\">Show Package Status</a>&nbsp;</p>");
        QCOMPARE(title, "Demo Pack");
    }

    // The title column separates two kinds of empty page: an unknown sub-page of a known package
    // still sets a title, while an unknown package, or a status address with something after the
    // name, leaves it "unchanged".
    void subPages_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::newRow("extra page") << "dynamic://packages/docs/Demo/extra" << "<p>E</p>" << "Demo Pack - extra";
        QTest::newRow("unknown page") << "dynamic://packages/docs/Demo/none" << "" << "Demo Pack - none";
        QTest::newRow("status with extra") << "dynamic://packages/status/Demo/extra" << "" << "unchanged";
        QTest::newRow("unknown package") << "dynamic://packages/docs/Nobody" << "" << "unchanged";
        QTest::newRow("no package") << "dynamic://packages/status" << "" << "unchanged";
        QTest::newRow("preinstall") << "dynamic://packages/preinstall/Demo"
                                    << "<p>This package needs to be installed</p><p>Click <a "
                                       "href=\"sw://install-package/Demo\">Install Demo Pack</a> to download and "
                                       "install this package.</p>"
                                    << "Demo Pack";
    }

    void subPages()
    {
        QFETCH(QString, url);
        QFETCH(QString, html);
        QFETCH(QString, title);
        Fixture fixture;
        fixture.installed("Demo", "Demo Pack", "1.2", {});
        // Registers the sub-page that the "extra page" row asks for; the "none" row asks for one
        // that was never added.
        fixture.system.packageByName("Demo")->addPage("extra", "<p>E</p>");
        QString pageTitle;
        QCOMPARE(fixture.page(url, &pageTitle), html);
        QCOMPARE(pageTitle, title);
    }

    // One file deleted, one changed: Removed without a CRC, Modified with
    // the current one, the version "(modified)", the description unlisted.
    void statusPage()
    {
        Fixture fixture;
        // The third entry is the package's own description. installed() first writes it empty and
        // then overwrites it with the real XML, so its recorded CRC is that of empty content. The
        // page must leave it out rather than show a row for it.
        fixture.installed("Demo", "Demo Pack", "1.2", {{"a.h", "a"}, {"b.h", "b"}, {"packages/Demo_package.xml", ""}});
        // Both changes must follow installed(), which writes the files and records their CRCs.
        QVERIFY(QFile::remove(fixture.packages + "/a.h"));
        QVERIFY(writeFile(fixture.packages + "/b.h", "changed"));
        // The 7 is the length of "changed" in bytes. The page prints eight upper-case digits,
        // padded with zeros; the "0x" is added later so that its x stays lower-case.
        const QString crc = QString("%1").arg(crc32("changed", 7), 8, 16, QChar('0')).toUpper();
        QString title;
        // The installation directory appears as the macro $(PackagesDir), while the file links
        // carry the full path of the temporary directory.
        QCOMPARE(fixture.page("dynamic://packages/status/Demo", &title),
                 tableStart + "<td colspan=\"2\"><h3>Package Information</h3></td></tr>"
                     + "<tr><td><p><b>Installed Version</b></p></td><td>1.2 <font color=\"#ff0000\">(modified)</font></td></tr>\n"
                     + "<tr><td><p><b>Installation Directory</b></p></td><td>$(PackagesDir)</td></tr>\n</table>"
                     + tableStart + "<td colspan=\"3\"><h3>Installed Files</h3></td></tr>"
                     + "<tr><td><p><a href=\"" + fixture.packages + "/a.h\">a.h</a></p></td><td><font color=\"#ff0000\">"
                       "Removed</font></td><td></td></tr>\n"
                     + "<tr><td><p><a href=\"" + fixture.packages + "/b.h\">b.h</a></p></td><td><font color=\"#ff0000\">"
                       "Modified</font></td><td>0x" + crc + "</td></tr>\n</table>");
        QCOMPARE(title, "Demo Pack - Status");
    }

    void pagesBalanced_data()
    {
        QTest::addColumn<QString>("url");
        for (const char *url : {"dynamic://packages", "dynamic://packages/all", "dynamic://packages/docs/Demo",
                                "dynamic://packages/docs/Demo/history", "dynamic://packages/docs/Demo/Manual",
                                "dynamic://packages/status/Demo", "dynamic://packages/preinstall/Listed"})
            QTest::newRow(url) << url;
    }

    void pagesBalanced()
    {
        QFETCH(QString, url);
        Kwq kwq;
        if (!kwq.require())
            return;
        Fixture fixture;
        fixture.listed(titled("Listed", "2.0"));
        // The history and the Manual section provide the content for the docs/Demo/history and
        // docs/Demo/Manual rows.
        fixture.installed("Demo", "Demo Pack", "1.2", {{"a.h", "a"}},
                          "<history><version name=\"1.2\"><description>Fixed <b>it</b></description></version></history>"
                          "<documentation><section name=\"Manual\"><p>Read <i>me</i></p></section></documentation>");
        const QString html = fixture.page(url);
        // Empty HTML would pass as balanced, so it is ruled out first.
        QVERIFY(!html.isEmpty());
        QCOMPARE(unbalanced(kwq.python(), html), QString());
    }

    // A listed name that is markup: escaped in text, percent-encoded in
    // the link, which decodes to the same name again.
    void hostileNameEscaped()
    {
        Fixture fixture;
        // The quote and the bracket after x would end an href attribute and its tag if they were
        // written out unescaped.
        const QString name = "x\"><script>alert(1)</script>";
        // The same name in XML escapes, which the parser turns back into the raw characters; the
        // lookup below confirms it. The title decodes to "<i>T".
        fixture.listed("<pkg name=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" title=\"&lt;i&gt;T\"><vers><ver "
                       "name=\"1.0\"/></vers></pkg>");
        QVERIFY(fixture.system.packageByName(name));
        // The name begins x%22%3E%3Cscript%3E when encoded. The slash of the closing tag becomes
        // %2F, so it cannot be mistaken for the separator before a sub-page.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
        const QString html = fixture.page("dynamic://packages/preinstall/" + encoded);
        QCOMPARE(html, "<p>This package needs to be installed</p><p>Click <a href=\"sw://install-package/" + encoded
                           + "\">Install &lt;i&gt;T</a> to download and install this package.</p>");
        const QString all = fixture.page("dynamic://packages/all");
        QVERIFY(!all.contains("<script>"));
        QVERIFY(all.contains("href=\"dynamic://packages/docs/" + encoded + "\""));
        // Follows the link back to the name: the path is taken still encoded, mid(1) drops its
        // leading slash, and decoding then restores the original text, including the slash inside
        // it.
        QCOMPARE(QUrl::fromPercentEncoding(QUrl("sw://install-package/" + encoded).path(QUrl::FullyEncoded).mid(1).toLatin1()),
                 name);
    }

    void hostileMarkupReduced_data()
    {
        QTest::addColumn<QString>("url");
        // Harmless markup that follows the hostile part in the input, showing that reduction
        // carries on past it and keeps allowed tags.
        QTest::addColumn<QString>("kept");
        QTest::newRow("description") << "dynamic://packages/docs/Demo" << "<b>bold</b>";
        QTest::newRow("release notes") << "dynamic://packages/docs/Demo/history" << "<ul><li>item</li></ul>";
        QTest::newRow("section") << "dynamic://packages/docs/Demo/Manual" << "<b>manual</b>";
    }

    void hostileMarkupReduced()
    {
        QFETCH(QString, url);
        QFETCH(QString, kept);
        Fixture fixture;
        // Well-formed on purpose, since it is also embedded in the description XML, which has to
        // parse. The link text must survive while the attributes around it go.
        const QString hostile = "<script>alert(1)</script><a onclick=\"x()\" href=\"javascript:alert(2)\">link</a>"
                                "<iframe src=\"http://evil\">frame</iframe>";
        fixture.installed("Demo", "Demo Pack", "1.2", {},
                          "<history><version name=\"1.2\"><description>" + hostile
                              + "<ul><li>item</li></ul></description></version></history>"
                                "<documentation><section name=\"Manual\">"
                              + hostile + "<b>manual</b></section></documentation>");
        // Set directly on the record, so this text reaches the page without passing through the
        // XML file.
        fixture.system.packageByName("Demo")->description = hostile + "<b>bold</b>";
        const QString html = fixture.page(url);
        QVERIFY2(html.contains(kept), qPrintable(html));
        QVERIFY2(html.contains("link"), qPrintable(html));
        // Plain substring checks over the whole page, so the page's own wording counts too: a
        // heading with the word "description" would fail, because it contains "script".
        for (const char *gone : {"script", "alert", "onclick", "javascript", "iframe", "evil"})
            QVERIFY2(!html.contains(gone), qPrintable(html));
    }

    void markupThatDoesNotParseIsText()
    {
        // Here the bare < and & keep the input from parsing, so the entire text is escaped and
        // even the script tag is shown literally.
        QCOMPARE(sanitizePackageHtml("a < b & <script>"), "a &lt; b &amp; &lt;script&gt;");
    }

    void packageSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("none") << "zebra" << QStringList();
        // Neither package name contains "pack", so these hits come from the titles, and the
        // lower-case query shows that case is ignored.
        QTest::newRow("title word") << "pack" << QStringList {"dynamic://packages/docs/Demo", "dynamic://packages/docs/Other"};
        QTest::newRow("one") << "demo" << QStringList {"dynamic://packages/docs/Demo"};
    }

    void packageSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        Fixture fixture;
        // Other is installed before Demo, yet the results are expected with Demo first, so they do
        // not follow installation order.
        fixture.installed("Other", "Other Pack", "1.0", {});
        fixture.installed("Demo", "Demo Pack", "1.2", {});
        QStringList found;
        for (const Bookmark &place : fixture.system.spotlightFind(text)) {
            found.append(place.url());
            // A hit points to a whole page, not a place in a text, hence -1 for both line and
            // column.
            QCOMPARE(place.line(), -1);
            QCOMPARE(place.column(), -1);
            QCOMPARE(place.category(), "Packages");
            QCOMPARE(place.severity(), 1);
        }
        // Also covers the row without hits, where the loop body never runs, and fails if a package
        // matching by both name and title is reported twice.
        QCOMPARE(found, urls);
    }
};

// The pages are compared as strings, so a core application without a display is enough. The moc
// file is included below because the Q_OBJECT class is defined in this source file rather than in
// a header.
QTEST_GUILESS_MAIN(TestPackagePages)
#include "tst_packagepages.moc"
