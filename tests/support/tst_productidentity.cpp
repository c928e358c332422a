#include "support/productidentity.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstring>

class TestProductIdentity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void identity();
    void versionTextsAreFormattedOnce();
    void targetKinds_data();
    void targetKinds();
    void ideProductNameIsReplaceable();
    void productCode();
    void cppFlagChangesCaptions();
    void sectionDefaults();
    void banner();
    void bannerToFullDeviceFails();
    void helpAddresses();
};

void TestProductIdentity::identity()
{
    QCOMPARE(productBuildNumber(), 2025090301);
    QCOMPARE(productBuildNumberText(), "2025090301");
    QCOMPARE(productBuildTime(), 1841);
    QCOMPARE(productBuildTimeText(), "18:41:00");
    QCOMPARE(productBuildId(), 59980);
    QCOMPARE(productBuildIdText(), "59980");
    QCOMPARE(productBuildVariantText(), "nextgen");
    QCOMPARE(productFamilyName(), "Tessary");
    QCOMPARE(productFullName(), "Tessary for ARM");
    QCOMPARE(ideFamilyName(), "Lumora");
    QCOMPARE(productVersionText(), "5.3");
    QCOMPARE(productMajorVersion(), 5);
    QCOMPARE(productMinorVersion(), 3);
    QCOMPARE(productPatchVersion(), 0);
    QCOMPARE(productMajorVersionText(), "5.");
    QCOMPARE(productMinorVersionText(), "3");
    QCOMPARE(productPatchVersionText(), "0");
    QCOMPARE(productTargetName(), "ARM");
    QCOMPARE(addressHexDigits(), 8);
    QCOMPARE(addressFormat(), "%08x");
    QVERIFY(extraAssemblerSuffix() == nullptr);
    QVERIFY(std::strlen(companyName()) > 0);
    QVERIFY(std::strlen(companyWebSite()) > 0);
    QVERIFY(productNotices()[0] != nullptr);
}

void TestProductIdentity::versionTextsAreFormattedOnce()
{
    const char *first = productFullVersionText();
    QCOMPARE(first, "5.3.0.2025090301.59980");
    QVERIFY(productFullVersionText() == first);
    const char *release = productReleaseText();
    QCOMPARE(release, "5.3.0");
    QVERIFY(productReleaseText() == release);
}

void TestProductIdentity::targetKinds_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("named");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("8") << 8 << true;
    QTest::newRow("20") << 20 << true;
    QTest::newRow("21") << 21 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestProductIdentity::targetKinds()
{
    QFETCH(int, code);
    QFETCH(bool, named);
    QCOMPARE(productTargetKindName(code) != nullptr, named);
    if (code == 8)
        QCOMPARE(productTargetKindName(code), "ARM");
}

void TestProductIdentity::ideProductNameIsReplaceable()
{
    QCOMPARE(ideProductName(), "Lumora for ARM");
    static const char other[] = "Lumora Lite";
    setIdeProductName(other);
    QCOMPARE(ideProductName(), "Lumora Lite");
    QCOMPARE(ideFamilyName(), "Lumora");
    setIdeProductName("Lumora for ARM");
}

void TestProductIdentity::productCode()
{
    QCOMPARE(::productCode(), 8);
    QVERIFY(isProductCode(8));
    QVERIFY(!isProductCode(9));
}

void TestProductIdentity::cppFlagChangesCaptions()
{
    QVERIFY(cppSupported());
    QCOMPARE(additionalCompilerOptionsCaption(), "Additional C/C++ Compiler Options");
    QCOMPARE(additionalCompilerOptionsFromFileCaption(), "Additional C/C++ Compiler Options From File");
    setCppSupported(false);
    QCOMPARE(additionalCompilerOptionsCaption(), "Additional C Compiler Options");
    QCOMPARE(additionalCompilerOptionsFromFileCaption(), "Additional C Compiler Options From File");
    setCppSupported(true);
}

void TestProductIdentity::sectionDefaults()
{
    QCOMPARE(defaultCodeSectionName(), ".text");
    QCOMPARE(defaultConstSectionName(), ".rodata");
    QCOMPARE(defaultDataSectionName(), ".data");
    QCOMPARE(defaultZeroedSectionName(), ".bss");
    QCOMPARE(defaultVectorSectionName(), ".vectors");
    QCOMPARE(defaultIsrSectionName(), ".text");
}

void TestProductIdentity::banner()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    FILE *stream = std::fopen(file.fileName().toLocal8Bit().constData(), "w");
    QVERIFY(stream);
    QVERIFY(printVersionBanner(stream, "wsconvert"));
    std::fclose(stream);
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.first(), QByteArray("Tessary for ARM wsconvert - Release 5.3.0.2025090301.59980"));
    QCOMPARE(lines.size(), 3); // banner, one notice, and the final line end
    QCOMPARE(lines[1], QByteArray(productNotices()[0]));
}

void TestProductIdentity::bannerToFullDeviceFails()
{
    FILE *stream = std::fopen("/dev/full", "w");
    if (!stream)
        QSKIP("no /dev/full");
    QVERIFY(!printVersionBanner(stream, "wsconvert"));
    std::fclose(stream);
}

void TestProductIdentity::helpAddresses()
{
    QVERIFY(productHelpAddress("help").startsWith("https://"));
    QVERIFY(productHelpAddress("support") != productHelpAddress("help"));
    const QString longTopic(5000, QLatin1Char('x'));
    const QString redirect = productHelpAddress(longTopic);
    QVERIFY(redirect.endsWith(longTopic)); // no fixed buffer to overflow
    QVERIFY(productHelpAddress("a") != productHelpAddress("b"));
}

QTEST_APPLESS_MAIN(TestProductIdentity)
#include "tst_productidentity.moc"
