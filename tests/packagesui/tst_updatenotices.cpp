// The status-bar badges: which release of the release list is announced
// against a running 5.3.0 build 59980, when the list is fetched again, the
// tool tips, addresses the list may not hand on, and the package badge.

#include "packages/manager/packagemanagerhost.h"
#include "packages/manager/studioupdateicon.h"
#include "support/productidentity.h"
#include "tests/guitest.h"
#include "tests/packagesui/packagesuitest.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

using namespace packagesuitest;

namespace {

// Notes each call as a line of text in the order made, so a test can compare the whole list and
// also catch calls it didn't expect.
class RecordingHost : public PackageManagerHost
{
public:
    QStringList calls;
    std::function<void()> onUpdate;
    void updatePackages() override
    {
        calls.append(QStringLiteral("updatePackages"));
        // Calling an empty std::function throws, so tests that set no reaction need this check.
        if (onUpdate)
            onUpdate();
    }
    void showMessage(const QString &text) override { calls.append(QStringLiteral("message ") + text); }
    void openLink(const QString &url, bool trusted) override
    {
        calls.append(QStringLiteral("open %1 %2").arg(url, trusted ? "trusted" : "untrusted"));
    }
};

const Version running(5, 3, 0, QStringLiteral("1"), 59980);

QString list(const QStringList &versions)
{
    QString text = QStringLiteral("<releases><group>");
    for (const QString &version : versions)
        text += QStringLiteral("<download version=\"%1\" url=\"https://get.example/%1\"/>").arg(version);
    return text + QStringLiteral("</group></releases>");
}

// Puts the list where the icon looks for it and backdates it, since its age decides about
// fetching. An age of 2 * 86400 seconds makes it two days old. Returns false if the file can't be
// written or its time can't be set.
bool writeList(const QString &text, qint64 ageSeconds = 0)
{
    QDir().mkpath(userDownloadsDirectory());
    const QString path = userDownloadsDirectory() + "/" + ReleaseUpdateIcon::releaseListFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return false;
    // Must come before the time is set: data flushed later would give the file a fresh
    // modification time.
    file.close();
    const time_t when = time(nullptr) - ageSeconds;
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A hidden icon gives "none", so one comparison covers both whether a release is shown and which
// one.
QString announced(ReleaseUpdateIcon &icon)
{
    return icon.isHidden() ? QStringLiteral("none") : versionToString(icon.updateVersion(), true, true, true);
}

} // namespace

class TestUpdateNotices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporarySettings> m_settings;

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<TemporarySettings>(); }
    // With checking off, refresh() reads the list from disk. That is why the tests below can pass
    // null for the downloads; fetching() turns it on for itself.
    void init() { setSetting("Environment/Internet/Check Updates", "No"); }

    void candidates_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("expected");
        // The running build is 59980, so 60000 is newer with the same version number and 59000 is
        // not. A plain 5.3.0 has no build to compare and announces nothing.
        QTest::newRow("newer build") << QStringList{"5.3.0.1.60000"} << "5.3.0.1.60000";
        QTest::newRow("no build") << QStringList{"5.3.0"} << "none";
        QTest::newRow("older build") << QStringList{"5.3.0.1.59000"} << "none";
        QTest::newRow("minor without revision") << QStringList{"5.4"} << "5.4";
        QTest::newRow("major only when no 5.x") << QStringList{"6.0.0", "5.3.1"} << "5.3.1";
        QTest::newRow("major alone") << QStringList{"6.0.0"} << "6.0.0";
        // Among releases of the running major version the later entry counts, not the higher
        // number: 5.4.0 is expected although 5.9.0 comes first.
        QTest::newRow("later of two 5.x") << QStringList{"5.9.0", "5.4.0"} << "5.4.0";
        // Between other major versions the higher number counts, in either order, as the next row
        // shows.
        QTest::newRow("7 then 6") << QStringList{"7.0.0", "6.0.0"} << "7.0.0";
        QTest::newRow("6 then 7") << QStringList{"6.0.0", "7.0.0"} << "7.0.0";
        QTest::newRow("older") << QStringList{"5.2.9", "4.0"} << "none";
    }

    void candidates()
    {
        QFETCH(QStringList, versions);
        QFETCH(QString, expected);
        QVERIFY(writeList(list(versions)));
        RecordingHost host;
        ReleaseUpdateIcon icon(nullptr, &host, QString(), running);
        icon.refresh();
        QCOMPARE(announced(icon), expected);
        if (expected != "none")
            QCOMPARE(icon.toolTip(), "<p><b>" + QLatin1String(productFullName()) + " Version "
                                         + versionToString(Version::fromText(expected), true, false, false)
                                         + " Available</b></p><p>Click here to download the new update.</p>");
        else
            QCOMPARE(icon.toolTip(), QString());
    }

    // Only web addresses are announced; a click opens them as untrusted.
    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://get.example/5.4" << true;
        QTest::newRow("http") << "http://get.example/5.4" << true;
        QTest::newRow("action") << "action://RemoveAllUserData" << false;
        QTest::newRow("file") << "file:///x" << false;
        QTest::newRow("none") << "" << false;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, shown);
        // The root element differs from the one list() writes, yet the entry is still found, so
        // the names around it don't matter.
        QVERIFY(writeList("<r><download version=\"5.4.0\" url=\"" + url + "\"/></r>"));
        RecordingHost host;
        ReleaseUpdateIcon icon(nullptr, &host, QString(), running);
        icon.refresh();
        QCOMPARE(!icon.isHidden(), shown);
        // The click is sent even when the icon is hidden. For a refused address the host must then
        // have received no call at all.
        QTest::mouseClick(&icon, Qt::RightButton);
        QCOMPARE(host.calls, shown ? QStringList{"open " + url + " untrusted"} : QStringList{});
    }

    void malformedList()
    {
        // The download element isn't closed. Its version and address would otherwise qualify, so
        // the icon stays hidden because of the broken XML alone.
        QVERIFY(writeList("<r><download version=\"5.4.0\" url=\"https://x\"></r>"));
        ReleaseUpdateIcon icon(nullptr, nullptr, QString(), running);
        icon.refresh();
        QVERIFY(icon.isHidden());
    }

    // Checking on and yesterday's list: fetched again, shown only once it
    // has arrived; checking off reads the old list.
    void fetching()
    {
        QVERIFY(writeList(list({"5.2.0"}), 2 * 86400));
        setSetting("Environment/Internet/Check Updates", "Yes");
        ServedDownloads downloads;
        QVERIFY(downloads.started());
        const QString folder = QString::fromLatin1(productTargetName()).toLower() + "/releases/";
        QVERIFY(downloads.server.putFile(folder + ReleaseUpdateIcon::releaseListFile(), list({"5.5.0"}).toUtf8()));
        const QString server = QStringLiteral("127.0.0.1:%1/files").arg(downloads.server.port());
        ReleaseUpdateIcon icon(&downloads, nullptr, server, running);
        icon.refresh();
        QCOMPARE(downloads.requests.size(), 1);
        QCOMPARE(downloads.requests.first().url.toString(),
                 "http://" + server + "/" + folder + "latest_linux_x64_downloads.xml");
        QCOMPARE(downloads.requests.first().flags, 5);
        // refresh() only starts the download. The reply needs the event loop, which first runs in
        // the QTRY_COMPARE below.
        QVERIFY(icon.isHidden());
        QTRY_COMPARE(announced(icon), QStringLiteral("5.5.0"));
        // The list is from today now: read, not fetched.
        icon.refresh();
        QCOMPARE(downloads.requests.size(), 1);
        QCOMPARE(announced(icon), QStringLiteral("5.5.0"));

        // Old enough to be fetched again, but checking is off by now: the request count stays at 1
        // and 5.6.0 is read from disk.
        QVERIFY(writeList(list({"5.6.0"}), 2 * 86400));
        setSetting("Environment/Internet/Check Updates", "No");
        icon.refresh();
        QCOMPARE(downloads.requests.size(), 1);
        QCOMPARE(announced(icon), QStringLiteral("5.6.0"));
    }

    void packageBadge()
    {
        Fixture fixture;
        RecordingHost host;
        PackageUpdateIcon icon([&fixture] { return &fixture.system; }, &host);
        QCOMPARE(icon.toolTip(), QStringLiteral("<p><b>Package Updates Available</b></p><p>Click here to see updates.</p>"));
        icon.refresh();
        QVERIFY(icon.isHidden());
        fixture.addList(QUrl("https://p.example"), "<pkg name=\"A\"><vers><ver name=\"2.0\" path=\"a.kwq\"/></vers></pkg>");
        PackageSystemPackageInfo *record = fixture.system.packageByName("A");
        // Version 1.0 installed against 2.0 on offer is what makes an update available.
        record->setInstalledVersion(Version::fromText("1.0"), ProductRequirement(), {}, {}, {}, {});
        icon.refresh();
        QVERIFY(!icon.isHidden());
        // Plays the part of the user installing the update. The test calls no refresh() after the
        // click, so the icon can hide only if it looks again by itself once updatePackages() has
        // returned.
        host.onUpdate = [record] { record->setInstalledVersion(Version::fromText("2.0"), ProductRequirement(), {}, {}, {}, {}); };
        QTest::mouseClick(&icon, Qt::LeftButton);
        QCOMPARE(host.calls, QStringList{"updatePackages"});
        QVERIFY(icon.isHidden());
    }
};

TESSARY_GUI_TEST_MAIN(TestUpdateNotices)
#include "tst_updatenotices.moc"
