/*
 * Checks how dotted version texts are split, compared, printed and tested against ranges and
 * product requirements. Most checks start from a text, turn it into a Version, VersionRange or
 * ProductRequirement, and compare the result with a table row. An absent number is -1 throughout,
 * and in comparisons an absent revision matches whatever stands on the other side. The requirement
 * rows also depend on the product code and version reported by the code under test, so they change
 * together with those.
 */
#include "settings/macros/installationrecord.h"
#include "settings/macros/version.h"

#include <QTest>

// QtTest keeps table cells by meta type, so Version must be declared as one before
// versionText_data can use it as a column type.
Q_DECLARE_METATYPE(Version)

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
    void versionText_data();
    void versionText();
    void versionOrder_data();
    void versionOrder();
    void requirementMet_data();
    void requirementMet();
    void requirementTextOfRange_data();
    void requirementTextOfRange();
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
    // Empty parts do not hold a place: "1..2" splits into 1 and 2, so the 2 becomes the minor and
    // the revision stays absent.
    QTest::newRow("empty part dropped") << "1..2" << 1 << 2 << -1 << QString() << -1;
    QTest::newRow("empty text") << "" << -1 << -1 << -1 << QString() << -1;
    QTest::newRow("extra kept as text") << "7.1.0.beta" << 7 << 1 << 0 << "beta" << -1;
    // A part that is present but not a number reads 0, which differs from the -1 of an absent
    // part.
    QTest::newRow("non-decimal part reads 0") << "x.2.y" << 0 << 2 << 0 << QString() << -1;
    QTest::newRow("sixth part ignored") << "1.2.3.4.5.6" << 1 << 2 << 3 << "4" << 5;
    // Parts are read in base 10, so "0x10" is not 16 but an unreadable part, hence 0.
    QTest::newRow("hex is not decimal") << "0x10.1" << 0 << 1 << -1 << QString() << -1;
}

void TestVersion::parse()
{
    QFETCH(QString, text);
    // The odd starting values show that every output is written, even for absent parts: a skipped
    // one would still hold 99 or "stale".
    int major = 99, minor = 99, revision = 99, buildId = 99;
    QString extraOut = QStringLiteral("stale");
    parseVersion(text, &major, &minor, &revision, &extraOut, &buildId);
    QTEST(major, "major");
    QTEST(minor, "minor");
    QTEST(revision, "revision");
    QFETCH(QString, extra);
    QCOMPARE(extraOut, extra);
    // QCOMPARE treats null and empty strings as equal, so this separate check is what requires an
    // absent extra to be null.
    QCOMPARE(extraOut.isNull(), extra.isNull());
    QTEST(buildId, "buildId");

    // Version::fromText must split the text the same way as parseVersion, so its numbers are held
    // to the same row.
    const Version version = Version::fromText(text);
    QTEST(version.major(), "major");
    QTEST(version.minor(), "minor");
    QTEST(version.revision(), "revision");
    QTEST(version.buildId(), "buildId");
}

void TestVersion::outputsAreOptional()
{
    int minor = 0;
    // A null output pointer is skipped and the trailing outputs may be left out, so a caller can
    // ask for the minor alone.
    parseVersion(QStringLiteral("3.4.5"), nullptr, &minor);
    QCOMPARE(minor, 4);
}

void TestVersion::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    // The first revision is -1, which matches any revision, so 5.3 and 5.3.1 compare as equal.
    QTest::newRow("absent revision is equal") << "5.3" << "5.3.1" << 0;
    QTest::newRow("revision differs") << "5.3.1" << "5.3.2" << -1;
    QTest::newRow("extra never compared") << "5.3.0.x.1" << "5.3.0.y.1" << 0;
    // The build id decides once major, minor and revision agree, even where the extra texts
    // between them could differ.
    QTest::newRow("build id compared") << "5.3.0.x.2" << "5.3.0.x.1" << 1;
    QTest::newRow("major wins") << "6" << "5.9.9" << 1;
    // Parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
    QTest::newRow("minor differs") << "5.10" << "5.9" << 1;
    QTest::newRow("identical") << "1.2.3" << "1.2.3" << 0;
}

void TestVersion::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareVersions(Version::fromText(a), Version::fromText(b));
    // Reduces the result to -1, 0 or 1, because the rows fix its sign and not its size.
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = compareVersions(Version::fromText(b), Version::fromText(a));
    // Swapping the arguments must flip the sign, and a wildcard match must stay 0 from both sides.
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestVersion::operators()
{
    // No wildcard for the major: absent (-1) against 5 gives the plain difference.
    QCOMPARE(compareVersions(Version(), Version::fromText(QStringLiteral("5.0"))), -6);
    QVERIFY(Version(5, 3, 1) >= Version(5, 3, 0));
    QVERIFY(!(Version(5, 3, 1) <= Version(5, 3, 0)));
    // With an absent revision both <= and >= hold. Such equality does not carry over: 5.3 equals
    // 5.3.1 and 5.3.2, yet 5.3.1 is below 5.3.2, so sorting a mix of these has no reliable order.
    QVERIFY(Version(5, 3, -1) <= Version(5, 3, 7));
    QVERIFY(Version(5, 3, -1) >= Version(5, 3, 7));
    // Huge parts do not overflow into the wrong sign.
    QVERIFY(compareVersions(Version(2147483647, 0, 0), Version(-1, 0, 0)) > 0);
}

void TestVersion::clearKeepsExtra()
{
    Version version = Version::fromText(QStringLiteral("1.2.3.rc.9"));
    // Clearing sets the numbers back to -1 but leaves the extra text, so a cleared Version is null
    // and still answers "rc".
    version.clear();
    QVERIFY(version.isNull());
    QCOMPARE(version.buildId(), -1);
    QCOMPARE(version.extra(), QStringLiteral("rc"));
    // The build id has no say in isNull: major, minor and revision are absent here, so the 4 does
    // not count. In the next line a minor of 0 is enough to make the version non-null.
    QVERIFY(Version(-1, -1, -1, QString(), 4).isNull());
    QVERIFY(!Version(-1, 0, -1).isNull());
}

void TestVersion::rangeContains_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("contained");

    // Both ends belong to the range, so 5.0 and 5.9 are inside 5.0-5.9.
    QTest::newRow("closed low end") << "5.0-5.9" << "5.0" << true;
    QTest::newRow("closed inside") << "5.0-5.9" << "5.4" << true;
    QTest::newRow("closed high end") << "5.0-5.9" << "5.9" << true;
    QTest::newRow("closed above") << "5.0-5.9" << "6.0" << false;
    QTest::newRow("closed below") << "5.0-5.9" << "4.9" << false;
    QTest::newRow("single") << "5.2" << "5.2" << true;
    // A single version serves as both ends. Its revision is absent and matches any, so 5.2.7 lies
    // inside 5.2 while 5.3 does not.
    QTest::newRow("single with revision") << "5.2" << "5.2.7" << true;
    QTest::newRow("single other minor") << "5.2" << "5.3" << false;
    // Nothing before the dash leaves the low end null, which means no lower bound; nothing after
    // it leaves the top open in the same way.
    QTest::newRow("open low") << "-5.9" << "4.0" << true;
    QTest::newRow("open low above") << "-5.9" << "6.1" << false;
    QTest::newRow("open high") << "5.0-" << "9.9" << true;
    QTest::newRow("open high below") << "5.0-" << "4.9" << false;
    // The text is cut at the dashes and the first two pieces are used: the range is 1 to 2, so 3
    // is outside.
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
    // Parsing into a used range must drop the old ends. If the low end of 1.0 survived, "-3.0"
    // would turn into 1.0 to 3.0.
    range.parse(QStringLiteral("-3.0"));
    QVERIFY(range.low().isNull());
    QCOMPARE(range.high().major(), 3);
    // A text without a dash sets both ends, so 4.1 shows up in low and in high.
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
    // Gives the range real ends first, so that clear has something to remove.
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

    // Without a colon the number is the product code and the range stays null, meaning no limit on
    // the version.
    QTest::newRow("code only") << "8" << 8u << true << QString();
    QTest::newRow("code and range") << "8:5.0-5.9" << 8u << false << "5.5";
    // A code that is not a number reads 0, but the range after the colon is still parsed.
    QTest::newRow("not a number") << "arm:1.0" << 0u << false << "1.0";
}

void TestVersion::productRequirement()
{
    QFETCH(QString, text);
    QFETCH(QString, inside);
    const ProductRequirement requirement(text);
    QTEST(uint(requirement.productCode()), "code");
    QTEST(requirement.range().isNull(), "nullRange");
    // Rows without a range leave this cell empty, and there is no version to look up for them.
    if (!inside.isEmpty())
        QVERIFY(requirement.range().contains(Version::fromText(inside)));
    // A default-made requirement has code 0 and no range.
    QCOMPARE(ProductRequirement().productCode(), 0u);
    QVERIFY(ProductRequirement().range().isNull());
}

void TestVersion::versionText_data()
{
    QTest::addColumn<Version>("version");
    QTest::addColumn<bool>("withRevision");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("withBuild");
    QTest::addColumn<QString>("text");

    // Printing stops at the first absent part, so the flags asking for more have no effect here.
    QTest::newRow("revision unset") << Version(5, 3, -1) << true << true << true << "5.3";
    QTest::newRow("every part") << Version(1, 2, 3, "beta", 7) << true << true << true << "1.2.3.beta.7";
    QTest::newRow("build without text") << Version(1, 2, 3, QString(), 7) << true << true << true << "1.2.3";
    // Leaving out the revision also drops what follows it, although text and build are still asked
    // for.
    QTest::newRow("without revision") << Version(5, 3, 0, "beta", 2) << false << true << true << "5.3";
    // Without the text the build id goes too, even with its flag set.
    QTest::newRow("without text") << Version(5, 3, 0, "beta", 2) << true << false << true << "5.3.0";
    QTest::newRow("without build") << Version(5, 3, 0, "beta", 2) << true << true << false << "5.3.0.beta";
    // An absent major gives an empty text, whatever the other parts hold.
    QTest::newRow("major unset") << Version(-1, 2, 3) << true << true << true << "";
    // The absent minor ends the text, so the revision of 4 is not shown; "7.4" would pass it off
    // as a minor.
    QTest::newRow("major only") << Version(7, -1, 4) << true << true << true << "7";
    // A build id of 0 is a real value and gets printed; -1 is the one that means absent.
    QTest::newRow("build zero") << Version(1, 0, 0, "rc", 0) << true << true << true << "1.0.0.rc.0";
}

void TestVersion::versionText()
{
    QFETCH(Version, version);
    QFETCH(bool, withRevision);
    QFETCH(bool, withText);
    QFETCH(bool, withBuild);
    QTEST(versionToString(version, withRevision, withText, withBuild), "text");
}

void TestVersion::versionOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    QTest::addColumn<bool>("greater");
    QTest::addColumn<bool>("match");

    // The absent revision matches 5, so neither version is less or greater and versionsMatch
    // holds.
    QTest::newRow("revision unset on one side") << "1.2" << "1.2.5" << false << false << true;
    QTest::newRow("numeric, not text") << "1.2.3" << "1.10.0" << true << false << false;
    QTest::newRow("text never counts") << "2.0.0.beta" << "2.0.0" << false << false << true;
    // The major has no wildcard: an empty text gives -1, which is below 0.
    QTest::newRow("major always counts") << "" << "0" << true << false << false;
    QTest::newRow("build decides") << "1.0.0.x.9" << "1.0.0.y.10" << true << false << false;
    QTest::newRow("minor differs") << "2.1" << "2.0.9" << false << true << false;
    // The difference of these two majors does not fit in an int, so an order taken from plain int
    // subtraction could come out reversed.
    QTest::newRow("majors far apart") << "-2147483648" << "2147483647" << true << false << false;
}

void TestVersion::versionOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, less);
    QFETCH(bool, greater);
    const Version va = Version::fromText(a);
    const Version vb = Version::fromText(b);
    QCOMPARE(versionLessThan(va, vb), less);
    QCOMPARE(versionGreater(va, vb), greater);
    // The same columns serve for the swapped pair: whenever a is less than b, b must be greater
    // than a.
    QCOMPARE(versionLessThan(vb, va), greater);
    QCOMPARE(versionGreater(vb, va), less);
    QTEST(versionsMatch(va, vb), "match");
    QTEST(versionsMatch(vb, va), "match");
    // This helper looks at the major alone: 2.0.9 is less than 2.1 but not below major 2.
    QCOMPARE(versionBelowMajor(va, versionMajor(vb)), va.major() < vb.major());
}

void TestVersion::requirementMet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("productMet");
    QTest::addColumn<bool>("met");

    // These rows are worked out for a running product with code 8 and version 5.3.0, so 5.0 or
    // later is met and 5.4 or later is not.
    QTest::newRow("this product, 5.0 or later") << "8:5.0-" << 8u << true << true;
    QTest::newRow("this product, 5.4 or later") << "8:5.4-" << 8u << true << false;
    QTest::newRow("this product, 5.3 or earlier") << "8:-5.3" << 8u << true << true;
    QTest::newRow("another product") << "9" << 9u << false << false;
    // The version 5.3.0 would fit, but the code has to match as well, so the requirement is not
    // met.
    QTest::newRow("another product in range") << "9:5.0-" << 9u << false << false;
    // An empty text gives code 0 and no range. Code 0 accepts any product and a null range any
    // version, so the requirement is met.
    QTest::newRow("empty") << "" << 0u << true << true;
    QTest::newRow("any product") << "0" << 0u << true << true;
    QTest::newRow("5.3 met by 5.3.0") << "8:5.3" << 8u << true << true;
    QTest::newRow("5.2 only") << "8:5.2" << 8u << true << false;
    // "5.3" is not a whole number, so no product code comes from it and the code stays 0, which
    // any product meets.
    QTest::newRow("bare version is product 0") << "5.3" << 0u << true << true;
    QTest::newRow("range without colon") << "5.0-" << 0u << true << true;
    QTest::newRow("second dash ignored") << "8:5.0-5.9-1.0" << 8u << true << true;
    QTest::newRow("outside upper") << "8:5.0-5.2" << 8u << true << false;
    QTest::newRow("other product code in text") << "3:5.0-6.0" << 3u << false << false;
}

void TestVersion::requirementMet()
{
    QFETCH(QString, text);
    QFETCH(bool, productMet);
    const ProductRequirement requirement = makeRequirement(text);
    QTEST(uint(requirement.productCode()), "code");
    QCOMPARE(productRequirementMet(requirement), productMet);
    QTEST(isRequirementMet(requirement), "met");
    // Starts from another requirement to show that parseRequirement replaces it fully: after an
    // empty text the code must be 0, not the old 9.
    ProductRequirement parsed(QStringLiteral("9:1.0"));
    parseRequirement(parsed, text);
    QCOMPARE(parsed.productCode(), requirement.productCode());
    QCOMPARE(isRequirementMet(parsed), isRequirementMet(requirement));
    // Pins the running version that the rows are built on. When it changes, the expected values in
    // requirementMet_data have to be worked out again.
    QCOMPARE(runningProductVersion().major(), 5);
    QCOMPARE(versionToString(runningProductVersion()), QStringLiteral("5.3.0"));
}

void TestVersion::requirementTextOfRange_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("text");

    QTest::newRow("only") << "5.0-5.0" << "5.0 only";
    QTest::newRow("one version") << "5.0" << "5.0 only";
    QTest::newRow("from to") << "5.0-6.0" << "5.0 to 6.0";
    QTest::newRow("or later") << "5.0-" << "5.0 or later";
    QTest::newRow("or earlier") << "-5.2" << "5.2 or earlier";
    // The ends count as equal because the low end has no revision to set against the 3, and the
    // low end supplies the text.
    QTest::newRow("equal up to an unset part") << "5.0-5.0.3" << "5.0 only";
    // Ends are shown down to the revision, so ".beta.2" is dropped, and the high end stays as
    // short as it was given.
    QTest::newRow("text and build left out") << "5.0.1.beta.2-6" << "5.0.1 to 6";
    QTest::newRow("none") << "" << "";
}

void TestVersion::requirementTextOfRange()
{
    QFETCH(QString, range);
    QTEST(requirementText(VersionRange::fromText(range)), "text");
}

// The slots defined further down are already declared in the class, so main and the moc output can
// stand before them.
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

    // Starting at 0 makes the absent parts visible: parseVersion has to overwrite them with -1 to
    // agree with the record.
    int major = 0, minor = 0, revision = 0, buildId = 0;
    QString parsedExtra;
    parseVersion(version, &major, &minor, &revision, &parsedExtra, &buildId);
    QCOMPARE(QList<int>({record.major, record.minor, record.revision, record.buildId}),
             QList<int>({major, minor, revision, buildId}));
    QCOMPARE(record.extra, parsedExtra);
}
