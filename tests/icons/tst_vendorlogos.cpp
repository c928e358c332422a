/*
 * Checks the lookup of vendor logos and web addresses by vendor name. A logo lookup returns a
 * pointer to PNG bytes and writes their length through a reference; on a miss it returns null and
 * leaves the length alone. The tests compare names with each other, as aliases must lead to the
 * same pointer or address, and so need no image data or addresses of their own. Logos and
 * addresses follow different rules: some names match a logo by their beginning, while an address
 * needs the whole name. The tests share no state and can run in any order.
 */
#include "icons/vendorlogos.h"

#include "tests/guitest.h"

#include <QPixmap>
#include <QSize>

namespace {

// Put into a length before a lookup, to tell a length that was not written from one that was set,
// even to 0.
constexpr uint untouched = 0xDEADBEEF;

// Decodes the bytes strictly as PNG. If that fails the pixmap stays null and the size is 0 x 0,
// which fails the size checks of the callers.
QSize logoSize(const unsigned char *bytes, uint length)
{
    QPixmap pixmap;
    pixmap.loadFromData(bytes, length, "PNG");
    return pixmap.size();
}

} // namespace

class TestVendorLogos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pairs of vendor texts that must give the same logo, or both none.
    void sameLogo_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("NXP lower") << "nxp" << "NXP";
        QTest::newRow("NXP mixed") << "Nxp" << "NXP";
        QTest::newRow("ST") << "ST" << "STMicroelectronics";
        QTest::newRow("TI") << "TI" << "Texas Instruments";
        QTest::newRow("Arm") << "Arm" << "Keil";
        QTest::newRow("SiLabs") << "SiLabs" << "Silicon Labs";
        QTest::newRow("SeeedStudio") << "SeeedStudio" << "Seeed Studio";
        QTest::newRow("Microsemi") << "Microsemi" << "Actel";
        QTest::newRow("Eta Compute") << "Eta Compute" << "EtaCompute";
        // For a few names it is enough that the vendor text begins with the key, in any case of
        // letters; what follows is ignored.
        QTest::newRow("prefix zorvik") << "Zorvik Associates Ltd" << "zorvik associates";
        QTest::newRow("prefix varnel") << "Varnel Semiconductor Inc" << "VARNEL";
        QTest::newRow("prefix semidrive") << "SemiDrive Technology" << "semidrive";
        // The key need not end at a word boundary.
        QTest::newRow("prefix without blank") << "varnelco" << "varnel";
        QTest::newRow("generic upper") << "GENERIC" << "generic";
        QTest::newRow("generic mixed") << "GeNeRiC" << "Generic";
    }
    void sameLogo()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, sameAs);
        uint length = untouched;
        uint expectedLength = untouched;
        const unsigned char *expected = vendorLogoData(sameAs, expectedLength);
        QVERIFY(expected);
        // Compares addresses, not image bytes: both names must lead to the same stored logo.
        QCOMPARE(vendorLogoData(vendor, length), expected);
        QCOMPARE(length, expectedLength);
        // Needed besides the comparison above, since two lengths that were never written would be
        // equal too.
        QVERIFY(length != untouched);
    }

    // No logo: the caller's length variable keeps its value.
    void noLogo_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::newRow("leading blank") << " NXP";
        QTest::newRow("trailing blank") << "NXP ";
        // Most keys must match the whole text. Further words, or a blank at either end, make the
        // lookup miss.
        QTest::newRow("key with further words") << "NXP Semiconductors";
        QTest::newRow("two-word key with further words") << "Silicon Labs Inc";
        QTest::newRow("alias with further words") << "ST Micro";
        // A prefix key has to be present in full; a text that is only the beginning of the key
        // does not match.
        QTest::newRow("prefix key cut short") << "zorvik";
        QTest::newRow("empty") << "";
        QTest::newRow("null") << QString();
        QTest::newRow("unknown") << "Acme Chips";
        // Blanks inside a name are compared as they stand and not merged.
        QTest::newRow("doubled blank") << "Texas  Instruments";
    }
    void noLogo()
    {
        QFETCH(QString, vendor);
        uint length = untouched;
        QCOMPARE(vendorLogoData(vendor, length), nullptr);
        // A caller may set a default length beforehand and rely on it after a miss.
        QCOMPARE(length, untouched);
    }

    void genericLogo()
    {
        uint length = untouched;
        const unsigned char *bytes = genericVendorLogoData(length);
        QVERIFY(bytes);
        QVERIFY(length > 8 && length != untouched);
        QCOMPARE(logoSize(bytes, length), QSize(272, 64));
        uint byName = 0;
        // The generic logo is also found by name, and must be the same data as the direct call
        // returns.
        QCOMPARE(vendorLogoData(QStringLiteral("Generic"), byName), bytes);
        QCOMPARE(byName, length);
    }

    // One name per logo: each decodes to a size in the allowed ranges, and
    // no two logos are the same image.
    void everyLogoDecodes()
    {
        // Holds one name for each logo. Adding an alias of a listed vendor would repeat an image
        // and make the final count come out too low.
        const QStringList vendors = {
            "Actel", "active-semi", "Ambiq Micro", "Analog Devices", "Andes Technology", "Anglia",
            "Atmel", "CircuitCo", "Diolan", "Elnico", "Embedded Artists", "Embest", "Energy Micro",
            "EtaCompute", "Freescale", "Fujitsu", "GigaDevice", "Hitex", "Holtek", "HPMicro", "IAR",
            "Infineon", "Keil", "Luminary Micro", "MakingThings", "Maxim", "MindMotion", "NGX",
            "Nordic Semiconductor", "Nuclei", "NXP", "Nuvoton", "OKI", "Olimex", "Microchip",
            "Revely Microsystems", "Raspberry Pi Foundation", "Renesas", "Zorvik Associates",
            "Seeed Studio", "Varnel", "SemiDrive", "SiFive", "Silicon Labs", "Silergy", "Spansion",
            "STMicroelectronics", "Texas Instruments", "Toshiba"};
        QCOMPARE(vendors.size(), 49);
        QSet<QByteArray> images;
        uint genericLength = 0;
        images.insert(QByteArray(reinterpret_cast<const char *>(genericVendorLogoData(genericLength)),
                                 int(genericLength)));
        for (const QString &vendor : vendors) {
            uint length = 0;
            const unsigned char *bytes = vendorLogoData(vendor, length);
            QVERIFY2(bytes, qPrintable(vendor));
            const QSize size = logoSize(bytes, length);
            // Also catches data that does not decode, as its size is 0 x 0.
            QVERIFY2(size.width() >= 70 && size.width() <= 434 && size.height() >= 32 && size.height() <= 100,
                     qPrintable(QStringLiteral("%1: %2x%3").arg(vendor).arg(size.width()).arg(size.height())));
            // The set compares contents, so the same image stored twice at different addresses
            // still counts once.
            images.insert(QByteArray(reinterpret_cast<const char *>(bytes), int(length)));
        }
        // The 49 vendors and the generic logo. A smaller number means that two of them share an
        // image.
        QCOMPARE(images.size(), 50);
    }

    void webSite_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("sameAs"); // empty: no address
        QTest::newRow("exact prefix key") << "zorvik associates" << "Zorvik Associates";
        // This text does find a logo through its prefix, but an address is looked up by the whole
        // name only.
        QTest::newRow("prefix key with further words") << "Zorvik Associates Ltd" << "";
        // Shares its logo with another vendor in sameLogo_data(), but not that vendor's address.
        QTest::newRow("arm has none") << "arm" << "";
        QTest::newRow("keil") << "KEIL" << "keil";
        QTest::newRow("ST") << "st" << "STMicroelectronics";
        QTest::newRow("TI") << "ti" << "Texas Instruments";
        QTest::newRow("SiLabs") << "SiLabs" << "Silicon Labs";
        QTest::newRow("SeeedStudio") << "seeedstudio" << "Seeed Studio";
        QTest::newRow("logo only vendor") << "Holtek" << "";
        QTest::newRow("leading blank") << " nxp" << "";
        QTest::newRow("empty") << "" << "";
    }
    void webSite()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, sameAs);
        const QString site = vendorWebSite(vendor);
        if (sameAs.isEmpty()) {
            // A miss gives a null string, which is stricter than an empty one.
            QVERIFY(site.isNull());
            return;
        }
        QVERIFY(site.startsWith(QLatin1String("https://")));
        // Alias and full name must give the same address, whatever the case of their letters.
        QCOMPARE(site, vendorWebSite(sameAs));
    }

    void twentyWebSites()
    {
        const QStringList vendors = {
            "Analog Devices", "Atmel", "Embedded Artists", "Embest", "Energy Micro", "Freescale",
            "Fujitsu", "Hitex", "IAR", "Keil", "MakingThings", "NXP", "Nuvoton", "Olimex",
            "Zorvik Associates", "Seeed Studio", "Silicon Labs", "STMicroelectronics",
            "Texas Instruments", "Toshiba"};
        QSet<QString> sites;
        for (const QString &vendor : vendors) {
            const QString site = vendorWebSite(vendor);
            // Also fails for a vendor without an address, since a null string does not start with
            // the scheme.
            QVERIFY2(site.startsWith(QLatin1String("https://")), qPrintable(vendor));
            sites.insert(site);
        }
        // Each of the 20 names must have an address of its own; two names sharing one would make
        // the set smaller.
        QCOMPARE(sites.size(), 20);
    }
};

TESSARY_GUI_TEST_MAIN(TestVendorLogos)

#include "tst_vendorlogos.moc"
