// The rules of the web pages apart from the engine: the styled page of
// generated HTML, the style text, the page dialog's geometry, the page dock
// windows' sites, the in-memory reply and the request rules, which pages
// get the studio object, and the web addresses a document's markup names.

#include "help/engineflags.h"
#include "help/linkorigin.h"
#include "help/networkbarrier.h"
#include "help/webpages.h"
#include "help/web/markupaddresses.h"
#include "help/web/studionetworkaccessmanager.h"
#include "help/web/studiowebwidget.h"
#include "help/web/webpagelayout.h"
#include "support/diagnosticlog.h"
#include "support/installation.h"
#include "tests/guitest.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Runs the action with the log sent to a fresh file and returns what was written. The text is read
// into memory before the temporary directory goes away on return. A file that can't be opened
// gives a null string, which compares equal to "", so a row that expects no output passes either
// way.
QString logged(const std::function<void()> &action)
{
    QTemporaryDir directory;
    // Kept in a local variable so that the pointer given to setLogFile() stays valid for the whole
    // action.
    const QByteArray path = directory.filePath(QStringLiteral("log.txt")).toUtf8();
    resetLog();
    setLogFile(path.constData());
    action();
    // The second reset comes before the read, so the log is no longer directed at the file when
    // its text is taken.
    resetLog();
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Lets a test write a style as a plain literal and get the parsed map back.
StyleMap style(const char *text)
{
    return styleFromText(QString::fromUtf8(text));
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus "_data" and runs it once per row; a
// slot without such a partner runs once. Several tests change state of the whole process
// (environment, log, install directory, request rules), so those that change the environment or
// the install directory put a value back before their first check on the results.
class TestWebPure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The addresses a preview may still load: what the markup's attributes
    // and CSS name, resolved as the engine requests them.
    void markupAddresses_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("base");
        // Must be listed in sorted order, because the test sorts what it finds before comparing.
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("image and stylesheet")
            << "<img src='http://h.test/i.png'><link rel=stylesheet href=\"http://h.test/s.css\">" << ""
            << QStringList{"http://h.test/i.png", "http://h.test/s.css"};
        // The last part of the base path is replaced: "i.png" against /dir/page.html gives
        // /dir/i.png, and "js/a.js" gives /dir/js/a.js.
        QTest::newRow("relative, against the base")
            << "<img src=i.png><script src='js/a.js'></script>" << "http://h.test/dir/page.html"
            << QStringList{"http://h.test/dir/i.png", "http://h.test/dir/js/a.js"};
        // With neither a base argument nor a base element there is no host to resolve against, so
        // the address is dropped.
        QTest::newRow("relative without a base") << "<img src='i.png'>" << "" << QStringList();
        // The base argument is empty here, so the host and the /x/ folder can come from the markup
        // alone.
        QTest::newRow("the document's base element")
            << "<head><base href='http://other.test/x/'></head><img src='i.png'>" << ""
            << QStringList{"http://other.test/x/i.png"};
        // Each candidate is an address followed by a descriptor such as "1x"; the descriptor must
        // not end up in the address.
        QTest::newRow("srcset candidates")
            << "<img srcset='http://h.test/a.png 1x, http://h.test/b.png 2x'>" << ""
            << QStringList{"http://h.test/a.png", "http://h.test/b.png"};
        // Covers a style element and a style attribute, and url() with and without quotes. The
        // expected order is alphabetical, not that of the markup.
        QTest::newRow("CSS url() and @import")
            << "<style>@import 'http://h.test/i.css'; p { background: url(\"http://h.test/bg.png\") }</style>"
               "<p style='background:url(http://h.test/p.png)'>"
            << "" << QStringList{"http://h.test/bg.png", "http://h.test/i.css", "http://h.test/p.png"};
        // In the first address "&amp;" becomes "&", ":80" goes because it is the default port of
        // http, and "#top" goes because a fragment is not sent with a request. In the second the
        // empty path becomes "/".
        QTest::newRow("entities, fragment, default port, empty path")
            << "<img src='http://h.test:80/i.png?a=1&amp;b=2#top'><link rel=icon href='https://h.test'>" << ""
            << QStringList{"http://h.test/i.png?a=1&b=2", "https://h.test/"};
        QTest::newRow("media, backgrounds, unquoted and upper-case")
            << "<BODY BACKGROUND=http://h.test/b.png><video poster=\"http://h.test/p.png\">"
               "<source srcset='http://h.test/s.png'></video><table><td background='http://h.test/t.png'>"
            << "" << QStringList{"http://h.test/b.png", "http://h.test/p.png", "http://h.test/s.png", "http://h.test/t.png"};
        // A data, an action and a file address are not http or https, so none of them is listed.
        QTest::newRow("no web addresses")
            << "<img src='data:image/png;base64,AA'><a href='action://Build'>b</a><img src='file:///i.png'>" << ""
            << QStringList();
        QTest::newRow("a script's text is no markup attribute")
            << "<script>var s = 'http://h.test/leak?' + x;</script>" << "" << QStringList();
        // Only what an element loads: no address of the text, a comment, a
        // script's, a title's or a text area's text, a CSS comment, a link,
        // a form or a frame, however it is written.
        QTest::newRow("a comment's markup")
            << "<!-- <img src='http://h.test/c.png'> --><p>x</p><!--><img src='http://h.test/kept.png'>" << ""
            << QStringList{"http://h.test/kept.png"};
        // Without "-->" the comment runs to the end of the text, so the image in it is not loaded.
        QTest::newRow("an unclosed comment hides the rest")
            << "<!-- <img src='http://h.test/c.png'>" << "" << QStringList();
        QTest::newRow("the text's addresses")
            << "<p>see src=http://h.test/t.png and url(http://h.test/u.png)</p>" << "" << QStringList();
        // The contents of title, script, textarea and noscript count as text here. The image after
        // them shows that reading resumes at the right closing tag.
        QTest::newRow("markup in a script's, a title's and a text area's text")
            << "<title><img src='http://h.test/1.png'></title><script>var m = \"<img src='http://h.test/2.png'>\";"
               "</script><textarea><link href='http://h.test/3.css'></textarea><noscript><img src='http://h.test/4.png'>"
               "</noscript><img src='http://h.test/kept.png'>"
            << "" << QStringList{"http://h.test/kept.png"};
        // Comments are taken out before url() and @import are looked for, in the style element as
        // well as in the attribute; the rule after the comment still counts.
        QTest::newRow("a CSS comment")
            << "<style>/* url(http://h.test/c.png) @import 'http://h.test/i.css'; */ p { background: url(http://h.test/bg.png) }"
               "</style><p style='/* url(http://h.test/c2.png) */ color: red'>"
            << "" << QStringList{"http://h.test/bg.png"};
        // The last element guards against loose matching: "data-src" merely ends in "src", and the
        // title's quoted value contains text that looks like a src attribute.
        QTest::newRow("links, forms and frames load no resource")
            << "<a href='http://h.test/a'>a</a><area href='http://h.test/area'><form action='http://h.test/f'>"
               "<iframe src='http://h.test/frame'></iframe><div data-src='http://h.test/d.png' title=\" src='http://h.test/t'\">"
            << "" << QStringList();
    }

    void markupAddresses()
    {
        QFETCH(QString, html);
        QFETCH(QString, base);
        QFETCH(QStringList, addresses);
        // The leading "::" is needed because this slot has the same name as the function under
        // test and would hide it.
        QStringList found = ::markupAddresses(html, QUrl(base)).values();
        found.sort();
        QCOMPARE(found, addresses);
        // An expected address must be its own key. This ties the set's entries to the form in
        // which a requested address is looked up.
        for (const QString &address : std::as_const(addresses))
            QCOMPARE(markupAddressKey(QUrl(address)), address);
    }

    // The engine's flags split as the engine splits them, and written back
    // so that it reads the same flags.
    void engineFlags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("words") << "--a --b=1" << QStringList{"--a", "--b=1"};
        QTest::newRow("blanks around and between") << " \t--a   --b \n" << QStringList{"--a", "--b"};
        // The quotes group the blanks into one flag and are then dropped, so the flag's value
        // holds them without quotes.
        QTest::newRow("a quoted value with blanks")
            << "--host-resolver-rules=\"MAP * ~NOTFOUND\" --x" << QStringList{"--host-resolver-rules=MAP * ~NOTFOUND", "--x"};
        // Quoted and bare parts join into one word: 'b c' gives "b c", then comes d, and "'e'"
        // keeps its single quotes because they stand inside double ones. The result is --a=b
        // cd'e'.
        QTest::newRow("single quotes and parts of a word") << "--a='b c'd\"'e'\"" << QStringList{"--a=b cd'e'"};
        QTest::newRow("nothing") << "" << QStringList();
    }
    void engineFlags()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, flags);
        const EngineFlags read = EngineFlags::fromText(text);
        QCOMPARE(read.flags(), flags);
        // The written text may differ from the given one in quotes and blanks; what counts is that
        // it reads back as the same list.
        QCOMPARE(EngineFlags::fromText(read.text()).flags(), flags);
    }

    // What the barrier puts into the engine's flags, over what the user
    // gave: the refusing proxy for every host (the loopback address
    // included), no host resolved, WebRTC proxied only, no WebTransport;
    // the hosts of the user's bypass list let through, their other proxy
    // and resolver switches gone. A second time changes nothing.
    void networkBarrier_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("bypass");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("features");
        // Chromium lets loopback hosts past a proxy by default, and "<-loopback>" takes that
        // exception away. Without it, pages could still reach servers on this machine.
        QTest::newRow("nothing given") << "" << "<-loopback>" << "MAP * ~NOTFOUND" << "WebTransport";
        // The user's proxy and resolver values must give way to the barrier's own, while the
        // unrelated --no-sandbox stays, as the test checks separately.
        QTest::newRow("the user's proxy and resolver switches")
            << "--no-proxy-server --proxy-server=http://p.test:3128 --proxy-pac-url=http://p.test/pac --proxy-auto-detect"
               " --host-resolver-rules=\"MAP * 127.0.0.1\" --force-webrtc-ip-handling-policy=default --no-sandbox"
            << "<-loopback>" << "MAP * ~NOTFOUND" << "WebTransport";
        QTest::newRow("a bypass list keeps its hosts")
            << "--proxy-bypass-list=\"127.0.0.2;*.h.test,http://w.test:8080 10.0.0.0/8;<local>\""
            << "<-loopback>;127.0.0.2;*.h.test;http://w.test:8080;10.0.0.0/8"
            << "EXCLUDE 127.0.0.2, EXCLUDE *.h.test, EXCLUDE w.test, MAP * ~NOTFOUND" << "WebTransport";
        // The members of both switches are gathered into one list in their given order, with
        // WebTransport added at the end.
        QTest::newRow("blink features turned off keep their members")
            << "--disable-blink-features=A,B --disable-blink-features=C" << "<-loopback>" << "MAP * ~NOTFOUND"
            << "A,B,C,WebTransport";
    }
    void networkBarrier()
    {
        QFETCH(QString, given);
        QFETCH(QString, bypass);
        QFETCH(QString, rules);
        QFETCH(QString, features);
        EngineFlags flags = EngineFlags::fromText(given);
        barPagesFromTheNetwork(flags);
        for (const char *gone : {"no-proxy-server", "proxy-pac-url", "proxy-auto-detect"})
            QVERIFY2(flags.values(QLatin1String(gone)).isEmpty(), gone);
        // Exactly one of each must remain, so that no second value given by the user competes with
        // the barrier's.
        for (const char *single : {"proxy-server", "proxy-bypass-list", "host-resolver-rules",
                                   "force-webrtc-ip-handling-policy", "disable-blink-features"})
            QCOMPARE(flags.values(QLatin1String(single)).size(), 1);
        QCOMPARE(flags.value(QStringLiteral("proxy-bypass-list")), bypass);
        QCOMPARE(flags.value(QStringLiteral("host-resolver-rules")), rules);
        QCOMPARE(flags.value(QStringLiteral("disable-blink-features")), features);
        QCOMPARE(flags.value(QStringLiteral("force-webrtc-ip-handling-policy")), QStringLiteral("disable_non_proxied_udp"));
        // A flag outside the barrier's concern is neither lost nor added. contains() is given the
        // whole flag with its dashes, while value() and values() take the bare name.
        QCOMPARE(flags.contains(QStringLiteral("--no-sandbox")), given.contains(QLatin1String("--no-sandbox")));
        // The second pass starts from the written text, so it also covers quoting. Entries such as
        // "<-loopback>" and WebTransport must not be added twice, and the proxy address must come
        // out the same.
        EngineFlags again = EngineFlags::fromText(flags.text());
        barPagesFromTheNetwork(again);
        QCOMPARE(again.text(), flags.text());

        // The proxy refuses at once, and no one else can listen there.
        const QUrl proxy(flags.value(QStringLiteral("proxy-server")));
        QCOMPARE(proxy.host(), QStringLiteral("127.0.0.1"));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(proxy.port()));
        // The connection has to fail with a refusal. The error check below tells that apart from a
        // timeout, which would leave pages waiting.
        QVERIFY(!socket.waitForConnected(10000));
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
        QTcpServer other;
        // A free port would refuse the connection too, but would let this listen succeed. Both
        // checks together ask for a port that is occupied and yet accepts nothing.
        QVERIFY(!other.listen(QHostAddress::LocalHost, quint16(proxy.port())));
    }

    // The barrier's flags are the engine's while it starts; the programs
    // started afterwards inherit the flags the user gave, or none.
    void barrierOnlyForTheStart_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("flags given") << true;
        QTest::newRow("no flags given") << false;
    }
    void barrierOnlyForTheStart()
    {
        QFETCH(bool, set);
        const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Chromium does not start as root with its sandbox on, so as root the flag is part of what
        // the user gives. "--x" is a marker that can be recognised afterwards.
        const QByteArray given = ::geteuid() == 0 ? "--no-sandbox --x" : "--x";
        if (set)
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given);
        else
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Filled by the callback, which startWebPages() runs while the barrier's flags are in the
        // environment.
        QString during;
        startWebPages([&during] { during = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"); });
        // Asked apart from the value, because a variable that is unset and one that is set to
        // nothing both read as an empty text.
        const bool setAfter = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
        const QByteArray after = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // The environment is put back before the checks, since a failing QVERIFY or QCOMPARE
        // returns at once and would leave the changed flags to the tests that follow.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
        // The match ends at the colon, so the port is left open.
        QVERIFY2(during.contains(QLatin1String("--proxy-server=http://127.0.0.1:")), qPrintable(during));
        QVERIFY2(during.contains(QLatin1String("--host-resolver-rules=\"MAP * ~NOTFOUND\"")), qPrintable(during));
        if (set) {
            QVERIFY(during.contains(QLatin1String("--x")));
            QCOMPARE(after, given);
        } else if (::geteuid() != 0) {
            QVERIFY(!setAfter);
        } else {
            // As root the sandbox's flag stays for the engine's own use.
            QCOMPARE(after, QByteArray("--no-sandbox"));
        }
    }

    void styledHtml_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points"); // 0: a font sized in pixels
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("common");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("page");
        // The table gets the size as well as the body. The whole page is compared as one text, so
        // any change in spacing or order shows up here.
        QTest::newRow("points") << "Lucida Grande" << 13 << "Hi" << "" << ""
                                << "<html><head><style>body { font-family: Lucida Grande; font-size: 13pt; }"
                                   "table { font-size: 13pt; }</style></head><body>Hi</body></html>";
        // The common style comes before the own one, so with equal weight in CSS the own rule
        // wins.
        QTest::newRow("empty body, both styles in order")
            << "DejaVu Sans" << 9 << "" << "a{}" << "b{}"
            << "<html><head><style>body { font-family: DejaVu Sans; font-size: 9pt; }"
               "table { font-size: 9pt; }a{}b{}</style></head><body></body></html>";
        // QFont::pointSize() is -1 for a font sized in pixels, and that number goes into the text
        // as it is.
        QTest::newRow("pixel-sized font") << "DejaVu Sans" << 0 << "x" << "" << ""
                                          << "<html><head><style>body { font-family: DejaVu Sans; font-size: -1pt; }"
                                             "table { font-size: -1pt; }</style></head><body>x</body></html>";
    }
    void styledHtml()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(QString, body);
        QFETCH(QString, common);
        QFETCH(QString, own);
        QFETCH(QString, page);
        QFont font(family);
        // QFont does not take a point size of 0, so 0 serves as the mark for the pixel-sized case.
        if (points > 0)
            font.setPointSize(points);
        else
            font.setPixelSize(12);
        QCOMPARE(StudioWebWidget::styledHtml(font, body, common, own), page);
    }

    // A toolkit alias reaches the page as the installed family it stands
    // for; an installed family, and the size, stay as they are.
    void pageFont_data()
    {
        // The expected families are real ones, so the DejaVu fonts must be installed where the
        // test runs.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shown");
        QTest::newRow("alias") << "Sans Serif" << "DejaVu Sans";
        QTest::newRow("installed") << "DejaVu Sans Mono" << "DejaVu Sans Mono";
    }
    void pageFont()
    {
        QFETCH(QString, family);
        QFETCH(QString, shown);
        QFont font(family);
        font.setPointSize(11);
        const QFont page = StudioWebWidget::pageFont(font);
        QCOMPARE(page.family(), shown);
        // Replacing the family must not reset the size.
        QCOMPARE(page.pointSize(), 11);
    }

    void parseStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // "-" absent
        // As the rows show: 0 for plain words, px and bare numbers, 1 for em, 2 for percent, 3 for
        // auto, 4 for quoted text.
        QTest::addColumn<int>("unit");
        // Values are lower-cased but names are not, so "Width" does not set "width".
        QTest::newRow("Width is another name") << "Width: 40em" << "width" << "-" << 0;
        QTest::newRow("Disabled lower-cased") << "resize: Disabled" << "resize" << "disabled" << 0;
        QTest::newRow("quoted keeps case and spaces") << "caption: 'My  Page'" << "caption" << "My  Page" << 4;
        QTest::newRow("double quotes") << "caption: \"A B\"" << "caption" << "A B" << 4;
        // Only the case changes; the two blanks inside the value stay, as they do in the quoted
        // row.
        QTest::newRow("unquoted lower-cased") << "caption: My  Page" << "caption" << "my  page" << 0;
        // The unit is split off and the number stays a text, so a fraction survives here. The
        // geometry rows show that such a width is not used.
        QTest::newRow("12.5em kept as text") << "width: 12.5em" << "width" << "12.5" << 1;
        QTest::newRow("':' cuts the value") << "icon: file:///x.svg" << "icon" << "file" << 0;
        QTest::newRow("percent") << "height: 50%" << "height" << "50" << 2;
        QTest::newRow("auto") << "width: AUTO" << "width" << "auto" << 3;
        QTest::newRow("px") << "width: 30PX" << "width" << "30" << 0;
        // A later entry replaces both the text and the unit of an earlier one: 2 with em, not 1
        // without a unit.
        QTest::newRow("last value kept") << "width: 1; width: 2em" << "width" << "2" << 1;
    }
    void parseStyle()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, unit);
        StyleMap map;
        ::parseStyle(map, text);
        // For an absent name there is nothing more to compare, so the row's unit has no meaning.
        if (value == QLatin1String("-")) {
            QVERIFY(!map.contains(name));
            return;
        }
        QVERIFY(map.contains(name));
        QCOMPARE(map.value(name).text, value);
        QCOMPARE(map.value(name).unit, unit);
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        // -1 stands for a limit that is not set; the last number is 1 when the dialog may be
        // resized.
        QTest::addColumn<QString>("limits"); // "min-w max-w min-h max-h resizable"
        const QRect area(0, 0, 1440, 1000);
        const QRect none;
        const QString free = QStringLiteral("-1 -1 -1 -1 1");
        // 40em times the average character width of 7 gives 280. With no height given it follows
        // from the golden ratio: 280 / 1.618 = 173.
        QTest::newRow("40em golden") << "width: 40em; alignment: top-left" << area << none << QRect(0, 0, 280, 173)
                                     << free;
        // The percentage refers to the available area: 50% of 1000 is 500.
        QTest::newRow("height of the area") << "width: 400; height: 50%; alignment: top-left" << area << none
                                            << QRect(0, 0, 400, 500) << free;
        // The width is 399 and not 400, which fits a factor of 1.33 rather than an exact 4/3.
        QTest::newRow("four by three") << "height: 300; aspect-ratio: four-by-three; alignment: top-left" << area
                                       << none << QRect(0, 0, 399, 300) << free;
        // 300 * 16 / 9 is 533.3, cut to 533.
        QTest::newRow("sixteen by nine") << "height: 300; aspect-ratio: sixteen-by-nine; alignment: top-left"
                                         << area << none << QRect(0, 0, 533, 300) << free;
        // The maximum is ignored altogether: the width stays 300 and the limits still show -1.
        QTest::newRow("width wins over max-width") << "width: 300; max-width: 200; height: 10; alignment: top-left"
                                                   << area << none << QRect(0, 0, 300, 10) << free;
        // The minimum replaces the height even though it is smaller, giving 100 instead of 300,
        // and it is also reported as a limit.
        QTest::newRow("min-height wins over height")
            << "width: 10; height: 300; min-height: 100; alignment: top-left" << area << none
            << QRect(0, 0, 10, 100) << "-1 -1 100 -1 1";
        // A fraction is not read as a number, so the width is 0, and the height derived from it is
        // 0 too.
        QTest::newRow("12.5em is no width") << "width: 12.5em; alignment: top-left" << area << none
                                            << QRect(0, 0, 0, 0) << free;
        QTest::newRow("clipped to the area") << "width: 5000; height: 100; alignment: top-left" << area << none
                                             << QRect(0, 0, 1440, 100) << free;
        // The area's own offset counts: x is 1440 - 400 = 1040, and y is 27 + 852 - 300 = 579. The
        // next row has no offset and gives 552.
        QTest::newRow("bottom-right below a panel") << "width: 400; height: 300; alignment: bottom-right"
                                                    << QRect(0, 27, 1440, 852) << none << QRect(1040, 579, 400, 300)
                                                    << free;
        QTest::newRow("bottom-right at the origin") << "width: 400; height: 300; alignment: bottom-right"
                                                    << QRect(0, 0, 1440, 852) << none << QRect(1040, 552, 400, 300)
                                                    << free;
        // Without an alignment the dialog is centred: 10 + (1000 - 400) / 2 = 310 and 20 + (800 -
        // 300) / 2 = 270.
        QTest::newRow("centre") << "width: 400; height: 300" << QRect(10, 20, 1000, 800) << none
                                << QRect(310, 270, 400, 300) << free;
        QTest::newRow("top edge centred") << "width: 400; height: 300; alignment: top" << QRect(10, 20, 1000, 800)
                                          << none << QRect(310, 20, 400, 300) << free;
        // An edge fixes one axis and the other is centred: x is 10 + 1000 - 400 = 610, y is 270 as
        // in the centred row.
        QTest::newRow("right edge centred") << "width: 400; height: 300; alignment: right"
                                            << QRect(10, 20, 1000, 800) << none << QRect(610, 270, 400, 300) << free;
        // Only the position is taken from the stored rectangle; its size of 10 by 10 is ignored. A
        // saved position also wins over the alignment.
        QTest::newRow("saved position used") << "width: 400; height: 300; position: saved; alignment: top-left"
                                             << area << QRect(50, 60, 10, 10) << QRect(50, 60, 400, 300) << free;
        // x = 9000 lies outside the 1440 by 1000 screens, so the alignment decides instead.
        QTest::newRow("saved position off the screens")
            << "width: 400; height: 300; position: saved; alignment: top-left" << area << QRect(9000, 60, 10, 10)
            << QRect(0, 0, 400, 300) << free;
        // The reverse case: the stored 200 by 100 is used and the stored position is not, so the
        // corner is 1440 - 200 = 1240 and 1000 - 100 = 900.
        QTest::newRow("saved size, aligned") << "width: 400; height: 300; resize: saved; alignment: bottom-right"
                                             << area << QRect(50, 60, 200, 100) << QRect(1240, 900, 200, 100) << free;
        QTest::newRow("resize disabled") << "width: 400; height: 300; resize: Disabled; alignment: top-left" << area
                                         << none << QRect(0, 0, 400, 300) << "-1 -1 -1 -1 0";
    }
    void geometry()
    {
        QFETCH(QString, text);
        QFETCH(QRect, available);
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        QFETCH(QString, limits);
        WebDialogMetrics metrics;
        // Fixed font numbers in place of a real font's keep the em results the same on every
        // machine.
        metrics.averageCharWidth = 7;
        metrics.fontHeight = 15;
        metrics.available = available;
        // Kept apart from the available area: the screens decide whether a saved position can be
        // used, the area where an aligned dialog goes.
        metrics.screens = QRect(0, 0, 1440, 1000);
        metrics.contents = QSize(640, 480);
        metrics.stored = stored;
        const WebDialogGeometry geometry = webDialogGeometry(styleFromText(text), metrics);
        QCOMPARE(geometry.rect, expected);
        // Joined into one text so that a mismatch shows all five values at once.
        const QString found = QStringLiteral("%1 %2 %3 %4 %5")
                                  .arg(geometry.minimumWidth)
                                  .arg(geometry.maximumWidth)
                                  .arg(geometry.minimumHeight)
                                  .arg(geometry.maximumHeight)
                                  .arg(int(geometry.resizable));
        QCOMPARE(found, limits);
    }

    void dockSite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("site"); // "(null)" for a null text
        // Two visibilities in one style: the one for Properties asks for visible, the general one
        // for front. The two dashboard rows show which of them applies.
        const char *dashboard = "dock-site: edit-left; properties-dock-visibility: visible; dock-visibility: front";
        // An entry that begins with the perspective's name wins over the general one.
        QTest::newRow("own site of Debug") << "dock-site: middle-right; debug-dock-site: bottom-center" << "Debug"
                                           << "DockBottom";
        QTest::newRow("other perspectives") << "dock-site: middle-right; debug-dock-site: bottom-center"
                                            << "Standard" << "DockRightMiddle";
        // The parser lower-cases unquoted values, so the capitals are gone before the site is
        // looked up.
        QTest::newRow("capitals map") << "dock-site: Bottom-Center-Right" << "Standard" << "DockBottomRight";
        // Quotes keep the capitals, and the lookup knows lower-case names only. The result is an
        // empty text.
        QTest::newRow("quoted capitals do not") << "dock-site: 'Top-Left'" << "Standard" << "";
        // Without any dock-site the result is null, whatever the visibility says.
        QTest::newRow("visibility without site") << "dock-visibility: front" << "Standard" << "(null)";
        // An unknown site leaves an empty name, but the mark for the visibility still goes in
        // front: "*" for visible, and "^" for front as in the dashboard row below.
        QTest::newRow("unknown site, visible") << "dock-site: nowhere; dock-visibility: visible" << "Standard"
                                               << "*";
        // The perspective's name is matched without regard to case.
        QTest::newRow("dashboard in Properties") << dashboard << "PROPERTIES" << "*DockEditLeft";
        QTest::newRow("dashboard elsewhere") << dashboard << "Welcome" << "^DockEditLeft";
        QTest::newRow("hidden") << "dock-site: top-left; dock-visibility: hidden" << "Standard" << "DockLeftTop";
    }
    void dockSite()
    {
        QFETCH(QString, text);
        QFETCH(QString, perspective);
        QFETCH(QString, site);
        const QString found = webDockSite(styleFromText(text), perspective);
        // QCOMPARE takes a null and an empty QString as equal, so a null result needs its own
        // check.
        if (site == QLatin1String("(null)"))
            QVERIFY(found.isNull());
        else
            QCOMPARE(found, site);
    }

    void dockSiteErrors_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("log");
        // The site's message comes before the visibility's, and both appear: the first error does
        // not stop the second value from being read.
        QTest::newRow("errors logged") << 1
                                       << "error: unknown dock-site value: nowhere\n"
                                          "error: unknown dock-visibility value: sometimes\n";
        QTest::newRow("errors not logged") << 4 << "";
    }
    void dockSiteErrors()
    {
        QFETCH(int, mask);
        QFETCH(QString, log);
        const QString text = logged([mask] {
            // Set inside the action, because logged() resets the log before it runs it.
            setLogMask(mask);
            // A failing QCOMPARE returns from the lambda only, so the log is still compared
            // afterwards.
            QCOMPARE(webDockSite(style("dock-site: nowhere; dock-visibility: sometimes"), QStringLiteral("x")),
                     QString());
        });
        QCOMPARE(text, log);
    }

    void staticReply()
    {
        StaticContentNetworkReply reply;
        QStringList order;
        connect(&reply, &QNetworkReply::readyRead, this, [&order] { order.append(QStringLiteral("readyRead")); });
        connect(&reply, &QNetworkReply::finished, this, [&order] { order.append(QStringLiteral("finished")); });
        reply.setContent(QByteArray("0123456789"), QStringLiteral("text/plain"));
        // Nothing before the caller has returned.
        QVERIFY(order.isEmpty());
        QCOMPARE(reply.header(QNetworkRequest::ContentLengthHeader).toInt(), 10);
        QList<qint64> counts;
        QList<qint64> available;
        char buffer[4];
        // Ten bytes through a buffer of four: reads of 4, 4 and 2, then -1 at the end and not 0.
        // The count taken before each read falls from 10 to 6, 2 and 0.
        for (int n = 0; n < 4; ++n) {
            available.append(reply.bytesAvailable());
            counts.append(reply.read(buffer, 4));
        }
        QCOMPARE(counts, (QList<qint64>{4, 4, 2, -1}));
        QCOMPARE(available, (QList<qint64>{10, 6, 2, 0}));
        // The signals need the event loop, which QTRY_COMPARE runs while it waits. They still
        // come, once each and in this order, although the content has already been read.
        QTRY_COMPARE(order, (QStringList{QStringLiteral("readyRead"), QStringLiteral("finished")}));
    }

    void requestRules()
    {
        const QString first = QStringLiteral("<p>first</p>");
        // The rules are added through static functions and so belong to no single manager. This
        // pattern and the next overlap on /page..., which lets the order of adding decide.
        StudioNetworkAccessManager::addStaticContent(QRegularExpression(QStringLiteral("http://rules\\.test/page.*")),
                                                     first);
        StudioNetworkAccessManager::addStaticContent(QRegularExpression(QStringLiteral("http://rules\\.test/.*")),
                                                     QStringLiteral("<p>second</p>"));
        StudioNetworkAccessManager::addRedirect(QRegularExpression(QStringLiteral("http://rules\\.test/.*")),
                                                QUrl(QStringLiteral("http://never.test/")));
        StudioNetworkAccessManager::addRedirect(QRegularExpression(QStringLiteral("http://moved\\.test/old")),
                                                QUrl(QStringLiteral("http://moved.test/new")));
        // A redirect to the very same address must resolve to that address and end there.
        StudioNetworkAccessManager::addRedirect(QRegularExpression(QStringLiteral("http://same\\.test/")),
                                                QUrl(QStringLiteral("http://same.test/")));
        // The first static rule wins over the later one and every redirect.
        QCOMPARE(StudioNetworkAccessManager::resolve(QUrl(QStringLiteral("http://rules.test/page1"))).staticContent,
                 first);
        // A pattern matches the whole text only.
        QVERIFY(StudioNetworkAccessManager::resolve(QUrl(QStringLiteral("http://moved.test/older")))
                    .staticContent.isNull());
        // "older" begins with "old", so a match on part of the text would have sent it to /new.
        QCOMPARE(StudioNetworkAccessManager::resolve(QUrl(QStringLiteral("http://moved.test/older"))).url,
                 QUrl(QStringLiteral("http://moved.test/older")));
        QCOMPARE(StudioNetworkAccessManager::resolve(QUrl(QStringLiteral("http://moved.test/old"))).url,
                 QUrl(QStringLiteral("http://moved.test/new")));
        QCOMPARE(StudioNetworkAccessManager::resolve(QUrl(QStringLiteral("http://same.test/"))).url,
                 QUrl(QStringLiteral("http://same.test/")));

        // A manager answers a static page itself, from its reply device.
        StudioNetworkAccessManager manager;
        // The path /x misses the first pattern and falls to the second rule. The reply is declared
        // after the manager, so it is destroyed before it.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(QStringLiteral("http://rules.test/x")))));
        QVERIFY(qobject_cast<StaticContentNetworkReply *>(reply.get()));
        // The content can be read at once, with no wait for a signal.
        QCOMPARE(reply->readAll(), QByteArray("<p>second</p>"));
        // A redirected request goes out with the new address.
        std::unique_ptr<QNetworkReply> moved(manager.get(QNetworkRequest(QUrl(QStringLiteral("http://moved.test/old")))));
        // The address is known as soon as the request is made, so the check needs no answer from
        // the host; the request is then aborted.
        QCOMPARE(moved->url(), QUrl(QStringLiteral("http://moved.test/new")));
        moved->abort();
    }

    void studioObjectPages_data()
    {
        // @I the installation, @O a folder outside it
        QTest::addColumn<QString>("address");
        // The two columns agree in every row but are answered by separate functions, so a change
        // to one rule has to be matched in the other.
        QTest::addColumn<bool>("mayUse");
        QTest::addColumn<bool>("trustedLinks");
        QTest::newRow("installation file") << "file://@I/html/page.htm" << true << true;
        // "@I2" turns into the path of the sibling folder ide2. A plain comparison of beginnings
        // would count it as part of ide.
        QTest::newRow("text only begins alike") << "file://@I2/html/page.htm" << false << false;
        // The path lies inside the installation by its text, but the link leads to the outside
        // folder, and the place it leads to decides.
        QTest::newRow("symlink out of it") << "file://@I/html/link/page.htm" << false << false;
        QTest::newRow("project file") << "file://@O/page.htm" << false << false;
        QTest::newRow("out through '..'") << "file://@I/html/../../outside/page.htm" << false << false;
        // The system reads "ide2\..\ide" as one name beside the installation.
        QTest::newRow("backslash is no separator") << "file://@I2\\..\\ide/html/page.htm" << false << false;
        // A file that does not exist cannot be resolved as a whole, yet its place inside the
        // installation is enough.
        QTest::newRow("missing file inside") << "file://@I/html/none/x.htm" << true << true;
        QTest::newRow("qrc") << "qrc:/pages/a.htm" << true << true;
        QTest::newRow("another generated page") << "dynamic://other/page" << true << true;
        // They show the packages' own texts.
        QTest::newRow("package pages") << "dynamic://packages" << false << false;
        QTest::newRow("package documentation") << "dynamic://packages/docs/x" << false << false;
        QTest::newRow("http") << "http://127.0.0.1/x.htm" << false << false;
        QTest::newRow("https") << "https://example.org/" << false << false;
        QTest::newRow("data") << "data:text/html,<p>x</p>" << false << false;
        QTest::newRow("about") << "about:blank" << false << false;
        QTest::newRow("static content") << "studio-static:/0" << true << true;
    }
    void studioObjectPages()
    {
        QFETCH(QString, address);
        QFETCH(bool, mayUse);
        QFETCH(bool, trustedLinks);
        QTemporaryDir directory;
        const QString root = directory.filePath(QStringLiteral("ide"));
        QDir(directory.path()).mkpath(QStringLiteral("ide/bin"));
        QDir(directory.path()).mkpath(QStringLiteral("ide/html"));
        QDir(directory.path()).mkpath(QStringLiteral("ide2/html"));
        QDir(directory.path()).mkpath(QStringLiteral("outside"));
        // Makes html/link point to the outside folder for the symlink row.
        QVERIFY(QFile::link(directory.filePath(QStringLiteral("outside")), root + QStringLiteral("/html/link")));
        for (const char *page : {"ide/html/page.htm", "ide2/html/page.htm", "outside/page.htm"}) {
            QFile file(directory.filePath(QString::fromLatin1(page)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The install directory is shared by the whole process, so the previous one is kept to be
        // put back.
        const QString previous = installDirectory().toString();
        setInstallDirectory(root + QStringLiteral("/bin/studio"), 1);
        // Read back instead of using root, so that the addresses carry the path in the form the
        // rules compare with, even if the temporary folder is itself reached through a link.
        const QString canonical = installDirectory().toString();
        const QString filled = QString(address)
                                   .replace(QStringLiteral("@I"), canonical)
                                   .replace(QStringLiteral("@O"), QDir(directory.filePath(QStringLiteral("outside"))).canonicalPath());
        // Both answers are taken while the test's installation is set. The checks come after it
        // has been put back, because a failing one would return early.
        const bool use = pageMayUseStudioObject(QUrl(filled));
        const bool links = pageLinkOrigin(filled) == LinkOrigin::Trusted;
        // A folder that does not exist gives back an empty directory.
        setInstallDirectory((previous.isEmpty() ? directory.filePath(QStringLiteral("gone")) : previous)
                                + QStringLiteral("/bin/studio"),
                            1);
        QCOMPARE(use, mayUse);
        QCOMPARE(links, trustedLinks);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included at its end.
TESSARY_GUI_TEST_MAIN(TestWebPure)
#include "tst_webpure.moc"
