/*
 * Checks how StudioClipboard stores text together with a number, the kind, and when that number
 * survives a change of the clipboard or falls back to 0. A slot whose name ends in _data supplies
 * rows, and the slot without that ending runs once for each of them. The tests share the
 * application's one clipboard and don't clear it, so a test that reads it writes its own text
 * first. The last two tests exchange data with the xclip program and are skipped unless the
 * platform is xcb.
 */
#include "tests/guitest.h"
#include "tests/widgets/xclip.h"
#include "widgets/kernel/studioclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

using xcliptest::runXclip;
using xcliptest::toolTimeout;

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private:
    // The X11 cases need a real X server and xclip; they run in the test
    // registered with a virtual display.
    bool onX11() const { return QGuiApplication::platformName() == QLatin1String("xcb"); }

private Q_SLOTS:
    void setTextPutsBothForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "int x;" << "<pre>int x;</pre>";
        QTest::newRow("markup characters are escaped")
            << "if (a < b && c > d) {}" << "<pre>if (a &lt; b &amp;&amp; c &gt; d) {}</pre>";
        // The input looks like the wrapper itself, so this row tells an escaped tag from the real
        // pre element around it.
        QTest::newRow("a tag stays text") << "<pre></pre>" << "<pre>&lt;pre&gt;&lt;/pre&gt;</pre>";
        // Empty text still gives the empty wrapper, not an empty string.
        QTest::newRow("empty") << "" << "<pre></pre>";
    }
    void setTextPutsBothForms()
    {
        QFETCH(QString, text);
        StudioClipboard watcher;
        watcher.setText(text, 2);
        QCOMPARE(watcher.contentKind(), 2);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(data);
        QCOMPARE(data->text(), text);
        // QTEST takes the expected value from the named column of the running row. The HTML on the
        // clipboard and the result of the static htmlText() are held to the same string, so the
        // two can't drift apart.
        QTEST(data->html(), "html");
        QTEST(StudioClipboard::htmlText(text), "html");
    }

    void kindFollowsChanges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        // Text set through plain QClipboard carries no kind, so the 2 set before it falls to 0.
        QTest::newRow("the clipboard changes") << int(QClipboard::Clipboard) << 0;
        // The kind belongs to the ordinary clipboard: text sent to the selection or the find
        // buffer must leave the 2 in place.
        QTest::newRow("the selection buffer changes") << int(QClipboard::Selection) << 2;
        QTest::newRow("the find buffer changes") << int(QClipboard::FindBuffer) << 2;
    }
    void kindFollowsChanges()
    {
        QFETCH(int, mode);
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("copied"), 2);
        QGuiApplication::clipboard()->setText(QStringLiteral("other"), QClipboard::Mode(mode));
        QTEST(watcher.contentKind(), "kind");
    }

    // The kind travels with the data: it holds without any change signal,
    // and a change signal alone does not clear it.
    void kindTravelsWithTheData()
    {
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("block"), 1);
        QCOMPARE(watcher.contentKind(), 1);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        // The kind is stored as decimal digits under a format of its own. Changing the format name
        // or the encoding breaks this check and also the xclip row that asks for the same format.
        QCOMPARE(data->data(QStringLiteral("application/x-studio-clipboard-kind")), QByteArray("1"));
        // A second object that has set nothing reads the same 1, so the number can't be the first
        // object's private state.
        StudioClipboard other;
        QCOMPARE(other.contentKind(), 1);
        Q_EMIT QGuiApplication::clipboard()->changed(QClipboard::Clipboard);
        QCOMPARE(watcher.contentKind(), 1);
        // No delete is needed, since setMimeData() hands the object over to the clipboard.
        auto *foreign = new QMimeData;
        foreign->setText(QStringLiteral("foreign"));
        // The format is present but its bytes are no number, which must read as kind 0.
        foreign->setData(QStringLiteral("application/x-studio-clipboard-kind"), QByteArray("not a number"));
        QGuiApplication::clipboard()->setMimeData(foreign);
        QCOMPARE(watcher.contentKind(), 0);
    }

    // Each row starts from the text "old" with kind 0, so a final kind of 1 shows that the copy
    // took place and a 0 that it was dropped.
    void copyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("keepBlank");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("kind");
        QTest::newRow("a text replaces") << "new" << false << false << "new" << 1;
        QTest::newRow("appended directly") << "new" << true << false << "oldnew" << 1;
        QTest::newRow("blank text is dropped") << " \t\n" << false << false << "old" << 0;
        QTest::newRow("empty text is dropped") << "" << false << false << "old" << 0;
        QTest::newRow("blank text kept when asked") << " \n" << false << true << " \n" << 1;
        // Appending gets past the blank test even with keepBlank false: "old" plus one space gives
        // "old " and the new kind 1.
        QTest::newRow("blank text appended") << " " << true << false << "old " << 1;
    }
    void copyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, append);
        QFETCH(bool, keepBlank);
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("old"), 0);
        watcher.copyText(text, append, 1, keepBlank);
        QTEST(QGuiApplication::clipboard()->text(), "clipboard");
        QTEST(watcher.contentKind(), "kind");
    }

    void anotherCopyInProcessResetsTheKind()
    {
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("first"), 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("second"));
        QCOMPARE(watcher.contentKind(), 0);
        watcher.setText(QStringLiteral("third"), 1);
        QCOMPARE(watcher.contentKind(), 1);
    }

    void oneWatcherPerApplication()
    {
        StudioClipboard *watcher = StudioClipboard::instance();
        QVERIFY(watcher);
        QCOMPARE(StudioClipboard::instance(), watcher);
        // The application as parent deletes the watcher, so callers must not delete the pointer
        // they get from instance().
        QCOMPARE(watcher->parent(), qApp);
    }

    void otherProgramsReadBothForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        const QString text = QStringLiteral("a<b && c>d \u00e9");
        QTest::newRow("plain text")
            << QStringList{"-selection", "clipboard", "-o"} << text.toUtf8();
        // The -t option picks the format that xclip asks for. The accented letter is expected as
        // its two UTF-8 bytes.
        QTest::newRow("HTML")
            << QStringList{"-selection", "clipboard", "-t", "text/html", "-o"}
            << QByteArray("<pre>a&lt;b &amp;&amp; c&gt;d \xc3\xa9</pre>");
        QTest::newRow("kind")
            << QStringList{"-selection", "clipboard", "-t", "application/x-studio-clipboard-kind", "-o"}
            << QByteArray("2");
    }
    void otherProgramsReadBothForms()
    {
        if (!onX11())
            QSKIP("needs an X server: see the test widgets_clipboard_x11");
        REQUIRE_TOOL(QStandardPaths::findExecutable(QStringLiteral("xclip")), "xclip", "xclip");
        QFETCH(QStringList, arguments);
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("a<b && c>d \u00e9"), 2);
        QString failure;
        const QByteArray output = runXclip(arguments, QByteArray(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTEST(output, "expected");
        QCOMPARE(watcher.contentKind(), 2); // reading changes nothing
    }

    void otherProgramsWriting_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::newRow("clipboard") << "clipboard" << int(QClipboard::Clipboard) << 0;
        QTest::newRow("primary selection") << "primary" << int(QClipboard::Selection) << 2;
    }
    void otherProgramsWriting()
    {
        if (!onX11())
            QSKIP("needs an X server: see the test widgets_clipboard_x11");
        REQUIRE_TOOL(QStandardPaths::findExecutable(QStringLiteral("xclip")), "xclip", "xclip");
        QFETCH(QString, selection);
        QFETCH(int, mode);
        StudioClipboard watcher;
        watcher.setText(QStringLiteral("ours"), 2);
        // The spy starts after our own setText(), so a change announced during that call isn't
        // taken for the one made by xclip.
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::changed);
        QString failure;
        runXclip({QStringLiteral("-selection"), selection, QStringLiteral("-i")}, QByteArray("theirs"), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Changes of more than one mode can land in the spy, so this looks for the row's mode
        // instead of counting signals.
        const auto announced = [&] {
            for (const QList<QVariant> &change : std::as_const(changes)) {
                if (change.at(0).value<QClipboard::Mode>() == QClipboard::Mode(mode))
                    return true;
            }
            return false;
        };
        // The wait runs the event loop, through which news of the new owner arrives. Reading the
        // kind earlier could still give our own 2.
        QTRY_VERIFY_WITH_TIMEOUT(announced(), toolTimeout);
        QTEST(watcher.contentKind(), "kind");
        // Taking the selection back ends the xclip that serves it.
        if (mode == QClipboard::Selection)
            QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
        // In the clipboard row this call takes the clipboard back from xclip, which ends that
        // process too.
        watcher.setText(QStringLiteral("ours again"), 2);
    }
};

TESSARY_GUI_TEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
