#include "settings/macros/installationrecord.h"
#include "settings/macros/version.h"

#include <QTest>

class TestVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void outputsAreOptional();
    void compare_data();
    void compare();
    void operators();
    void clearKeepsExtra();
    void rangeContains_data();
    void rangeContains();
    void rangeParseResetsEnds();
    void nullRange();
    void productRequirement_data();
    void productRequirement();
    void installationRecord_data();
    void installationRecord();
};

void TestVersion::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("buildId");

    QTest::newRow("five parts") << "1.2.3.4.5" << 1 << 2 << 3 << "4" << 5;
    QTest::newRow("two parts") << "5.3" << 5 << 3 << -1 << QString() << -1;
    QTest::newRow("empty part dropped") << "1..2" << 1 << 2 << -1 << QString() << -1;
    QTest::newRow("empty text") << "" << -1 << -1 << -1 << QString() << -1;
    QTest::newRow("extra kept as text") << "7.1.0.beta" << 7 << 1 << 0 << "beta" << -1;
    QTest::newRow("non-decimal part reads 0") << "x.2.y" << 0 << 2 << 0 << QString() << -1;
    QTest::newRow("sixth part ignored") << "1.2.3.4.5.6" << 1 << 2 << 3 << "4" << 5;
    QTest::newRow("hex is not decimal") << "0x10.1" << 0 << 1 << -1 << QString() << -1;
}

void TestVersion::parse()
{
    QFETCH(QString, text);
    int major = 99, minor = 99, revision = 99, buildId = 99;
    QString extraOut = QStringLiteral("stale");
    parseVersion(text, &major, &minor, &revision, &extraOut, &buildId);
    QTEST(major, "major");
    QTEST(minor, "minor");
    QTEST(revision, "revision");
    QFETCH(QString, extra);
    QCOMPARE(extraOut, extra);
    QCOMPARE(extraOut.isNull(), extra.isNull());
    QTEST(buildId, "buildId");

    const Version version = Version::fromText(text);
    QTEST(version.major(), "major");
    QTEST(version.minor(), "minor");
    QTEST(version.revision(), "revision");
    QTEST(version.buildId(), "buildId");
}

void TestVersion::outputsAreOptional()
{
    int minor = 0;
    parseVersion(QStringLiteral("3.4.5"), nullptr, &minor);
    QCOMPARE(minor, 4);
}

void TestVersion::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("absent revision is equal") << "5.3" << "5.3.1" << 0;
    QTest::newRow("revision differs") << "5.3.1" << "5.3.2" << -1;
    QTest::newRow("extra never compared") << "5.3.0.x.1" << "5.3.0.y.1" << 0;
    QTest::newRow("build id compared") << "5.3.0.x.2" << "5.3.0.x.1" << 1;
    QTest::newRow("major wins") << "6" << "5.9.9" << 1;
    QTest::newRow("minor differs") << "5.10" << "5.9" << 1;
    QTest::newRow("identical") << "1.2.3" << "1.2.3" << 0;
}

void TestVersion::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareVersions(Version::fromText(a), Version::fromText(b));
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = compareVersions(Version::fromText(b), Version::fromText(a));
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestVersion::operators()
{
    // No wildcard for the major: absent (-1) against 5 gives the plain difference.
    QCOMPARE(compareVersions(Version(), Version::fromText(QStringLiteral("5.0"))), -6);
    QVERIFY(Version(5, 3, 1) >= Version(5, 3, 0));
    QVERIFY(!(Version(5, 3, 1) <= Version(5, 3, 0)));
    QVERIFY(Version(5, 3, -1) <= Version(5, 3, 7));
    QVERIFY(Version(5, 3, -1) >= Version(5, 3, 7));
    // Huge parts do not overflow into the wrong sign.
    QVERIFY(compareVersions(Version(2147483647, 0, 0), Version(-1, 0, 0)) > 0);
}

void TestVersion::clearKeepsExtra()
{
    Version version = Version::fromText(QStringLiteral("1.2.3.rc.9"));
    version.clear();
    QVERIFY(version.isNull());
    QCOMPARE(version.buildId(), -1);
    QCOMPARE(version.extra(), QStringLiteral("rc"));
    QVERIFY(Version(-1, -1, -1, QString(), 4).isNull());
    QVERIFY(!Version(-1, 0, -1).isNull());
}

void TestVersion::rangeContains_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("contained");

    QTest::newRow("closed low end") << "5.0-5.9" << "5.0" << true;
    QTest::newRow("closed inside") << "5.0-5.9" << "5.4" << true;
    QTest::newRow("closed high end") << "5.0-5.9" << "5.9" << true;
    QTest::newRow("closed above") << "5.0-5.9" << "6.0" << false;
    QTest::newRow("closed below") << "5.0-5.9" << "4.9" << false;
    QTest::newRow("single") << "5.2" << "5.2" << true;
    QTest::newRow("single with revision") << "5.2" << "5.2.7" << true;
    QTest::newRow("single other minor") << "5.2" << "5.3" << false;
    QTest::newRow("open low") << "-5.9" << "4.0" << true;
    QTest::newRow("open low above") << "-5.9" << "6.1" << false;
    QTest::newRow("open high") << "5.0-" << "9.9" << true;
    QTest::newRow("open high below") << "5.0-" << "4.9" << false;
    QTest::newRow("third part ignored") << "1-2-9" << "3" << false;
}

void TestVersion::rangeContains()
{
    QFETCH(QString, range);
    QFETCH(QString, version);
    QTEST(VersionRange::fromText(range).contains(Version::fromText(version)), "contained");
}

void TestVersion::rangeParseResetsEnds()
{
    VersionRange range = VersionRange::fromText(QStringLiteral("1.0-2.0"));
    range.parse(QStringLiteral("-3.0"));
    QVERIFY(range.low().isNull());
    QCOMPARE(range.high().major(), 3);
    range.parse(QStringLiteral("4.1"));
    QCOMPARE(range.low().minor(), 1);
    QCOMPARE(range.high().major(), 4);
}

void TestVersion::nullRange()
{
    VersionRange range;
    QVERIFY(range.isNull());
    // Callers test isNull first: the bare answer is false for any version with a major.
    QVERIFY(!range.contains(Version(1, 0, 0)));
    range = VersionRange::fromText(QStringLiteral("1.0-2.0"));
    QVERIFY(!range.isNull());
    range.clear();
    QVERIFY(range.isNull());
}

void TestVersion::productRequirement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("nullRange");
    QTest::addColumn<QString>("inside");

    QTest::newRow("code only") << "8" << 8u << true << QString();
    QTest::newRow("code and range") << "8:5.0-5.9" << 8u << false << "5.5";
    QTest::newRow("not a number") << "arm:1.0" << 0u << false << "1.0";
}

void TestVersion::productRequirement()
{
    QFETCH(QString, text);
    QFETCH(QString, inside);
    const ProductRequirement requirement(text);
    QTEST(uint(requirement.productCode()), "code");
    QTEST(requirement.range().isNull(), "nullRange");
    if (!inside.isEmpty())
        QVERIFY(requirement.range().contains(Version::fromText(inside)));
    QCOMPARE(ProductRequirement().productCode(), 0u);
    QVERIFY(ProductRequirement().range().isNull());
}

QTEST_APPLESS_MAIN(TestVersion)
#include "tst_version.moc"

void TestVersion::installationRecord_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("buildId");

    QTest::newRow("all five parts") << "5.10.2.beta.7" << 5 << 10 << 2 << "beta" << 7;
    QTest::newRow("major only") << "5" << 5 << -1 << -1 << QString() << -1;
    QTest::newRow("no version") << "" << -1 << -1 << -1 << QString() << -1;
}

// The record keeps name and path as given and splits the version exactly as
// parseVersion does.
void TestVersion::installationRecord()
{
    QFETCH(QString, version);
    const InstallationRecord record(QStringLiteral("Studio"), version, QStringLiteral("/opt/studio"));
    QCOMPARE(record.name, QStringLiteral("Studio"));
    QCOMPARE(record.path, QStringLiteral("/opt/studio"));
    QTEST(record.major, "major");
    QTEST(record.minor, "minor");
    QTEST(record.revision, "revision");
    QFETCH(QString, extra);
    QCOMPARE(record.extra, extra);
    QCOMPARE(record.extra.isNull(), extra.isNull());
    QTEST(record.buildId, "buildId");

    int major = 0, minor = 0, revision = 0, buildId = 0;
    QString parsedExtra;
    parseVersion(version, &major, &minor, &revision, &parsedExtra, &buildId);
    QCOMPARE(QList<int>({record.major, record.minor, record.revision, record.buildId}),
             QList<int>({major, minor, revision, buildId}));
    QCOMPARE(record.extra, parsedExtra);
}
