/*
 * Answers a vendor name with the bytes of a built-in logo or with a web address, by walking two
 * constant tables that do not depend on each other. Both lookups lower-case the name first and
 * stop at the first entry that matches. The logo table also allows keys that match just the
 * beginning of a name, while the address table compares whole names. The fallback logo is not
 * applied by the lookup: a caller that wants it asks for it in a separate call.
 */
#include "icons/vendorlogos.h"

#include "icons/logodata.h"

namespace {

// One key of the logo lookup: the lower-cased name it matches (whole, or as
// the beginning of the name) and the logo it answers.
struct LogoKey
{
    // Must be written in lower case, since it is compared with a lower-cased name: a capital
    // letter here would make the entry unreachable.
    const char *key;
    // True lets the name go on after the key, so a key "abc" would also take "ABC Ltd". False
    // demands equality, which lets keys of two or three letters stand in the table without
    // catching longer names that begin the same way.
    bool prefix;
    const unsigned char *bytes;
    // The address of the length, read when the entry matches. It has to belong to the same picture
    // as the bytes, because the two are handed out together.
    const unsigned int *length;
};

// Tried in this order: the first key that matches wins.
const LogoKey logoKeys[] = {
    {"actel", false, actelLogo, &actelLogoLength},
    {"microsemi", false, actelLogo, &actelLogoLength},
    {"active-semi", false, activeSemiLogo, &activeSemiLogoLength},
    {"ambiq micro", false, ambiqMicroLogo, &ambiqMicroLogoLength},
    {"analog devices", false, analogDevicesLogo, &analogDevicesLogoLength},
    {"andes technology", false, andesTechnologyLogo, &andesTechnologyLogoLength},
    {"anglia", false, angliaLogo, &angliaLogoLength},
    {"atmel", false, atmelLogo, &atmelLogoLength},
    {"circuitco", false, circuitcoLogo, &circuitcoLogoLength},
    {"diolan", false, diolanLogo, &diolanLogoLength},
    {"elnico", false, elnicoLogo, &elnicoLogoLength},
    {"embedded artists", false, embeddedArtistsLogo, &embeddedArtistsLogoLength},
    {"embest", false, embestLogo, &embestLogoLength},
    {"energy micro", false, energyMicroLogo, &energyMicroLogoLength},
    {"etacompute", false, etaComputeLogo, &etaComputeLogoLength},
    {"eta compute", false, etaComputeLogo, &etaComputeLogoLength},
    {"freescale", false, freescaleLogo, &freescaleLogoLength},
    {"fujitsu", false, fujitsuLogo, &fujitsuLogoLength},
    {"generic", false, genericLogo, &genericLogoLength},
    {"gigadevice", false, gigadeviceLogo, &gigadeviceLogoLength},
    {"hitex", false, hitexLogo, &hitexLogoLength},
    {"holtek", false, holtekLogo, &holtekLogoLength},
    {"hpmicro", false, hpmicroLogo, &hpmicroLogoLength},
    {"iar", false, iarLogo, &iarLogoLength},
    {"infineon", false, infineonLogo, &infineonLogoLength},
    {"keil", false, keilLogo, &keilLogoLength},
    {"arm", false, keilLogo, &keilLogoLength},
    {"luminary micro", false, luminaryMicroLogo, &luminaryMicroLogoLength},
    {"makingthings", false, makingthingsLogo, &makingthingsLogoLength},
    {"maxim", false, maximLogo, &maximLogoLength},
    {"mindmotion", false, mindmotionLogo, &mindmotionLogoLength},
    {"ngx", false, ngxLogo, &ngxLogoLength},
    {"nordic semiconductor", false, nordicSemiconductorLogo, &nordicSemiconductorLogoLength},
    {"nuclei", false, nucleiLogo, &nucleiLogoLength},
    {"nxp", false, nxpLogo, &nxpLogoLength},
    {"nuvoton", false, nuvotonLogo, &nuvotonLogoLength},
    {"oki", false, okiLogo, &okiLogoLength},
    {"olimex", false, olimexLogo, &olimexLogoLength},
    {"microchip", false, microchipLogo, &microchipLogoLength},
    {"revely microsystems", false, revelyMicrosystemsLogo, &revelyMicrosystemsLogoLength},
    {"raspberry pi foundation", false, raspberryPiFoundationLogo, &raspberryPiFoundationLogoLength},
    {"renesas", false, renesasLogo, &renesasLogoLength},
    {"zorvik associates", true, zorvikAssociatesLogo, &zorvikAssociatesLogoLength},
    {"seeed studio", false, seeedStudioLogo, &seeedStudioLogoLength},
    {"seeedstudio", false, seeedStudioLogo, &seeedStudioLogoLength},
    {"varnel", true, varnelLogo, &varnelLogoLength},
    {"semidrive", true, semidriveLogo, &semidriveLogoLength},
    {"sifive", false, sifiveLogo, &sifiveLogoLength},
    {"silicon labs", false, siliconLabsLogo, &siliconLabsLogoLength},
    {"silabs", false, siliconLabsLogo, &siliconLabsLogoLength},
    {"silergy", false, silergyLogo, &silergyLogoLength},
    {"spansion", false, spansionLogo, &spansionLogoLength},
    {"stmicroelectronics", false, stmicroelectronicsLogo, &stmicroelectronicsLogoLength},
    {"st", false, stmicroelectronicsLogo, &stmicroelectronicsLogoLength},
    {"texas instruments", false, texasInstrumentsLogo, &texasInstrumentsLogoLength},
    {"ti", false, texasInstrumentsLogo, &texasInstrumentsLogoLength},
    {"toshiba", false, toshibaLogo, &toshibaLogoLength},
};

// The web sites, by the whole lower-cased name.
const struct
{
    const char *key;
    const char *site;
} webSites[] = {
    {"analog devices", "https://www.analog.com/"},
    {"atmel", "https://www.atmel.com/"},
    {"embedded artists", "https://www.embeddedartists.com/"},
    {"embest", "https://www.embest-tech.com/"},
    {"energy micro", "https://www.energymicro.com/"},
    {"freescale", "https://www.freescale.com/"},
    {"fujitsu", "https://www.fujitsu.com/"},
    {"hitex", "https://www.hitex.com/"},
    {"iar", "https://www.iar.com/"},
    {"keil", "https://www.keil.com/"},
    {"makingthings", "https://www.makingthings.com/"},
    {"nxp", "https://www.nxp.com/"},
    {"nuvoton", "https://www.nuvoton.com/"},
    {"olimex", "https://www.olimex.com/"},
    {"zorvik associates", "https://www.zorvikassociates.com/"},
    {"seeed studio", "https://www.seeedstudio.com/"},
    {"seeedstudio", "https://www.seeedstudio.com/"},
    {"silicon labs", "https://www.silabs.com/"},
    {"silabs", "https://www.silabs.com/"},
    {"stmicroelectronics", "https://www.st.com/"},
    {"st", "https://www.st.com/"},
    {"texas instruments", "https://www.ti.com/"},
    {"ti", "https://www.ti.com/"},
    {"toshiba", "https://www.toshiba.com/"},
};

} // namespace

// Sets the length on every call and needs no vendor name. The logo lookup gives the same picture
// for the key "generic".
const unsigned char *genericVendorLogoData(uint &length)
{
    length = genericLogoLength;
    return genericLogo;
}

// Returns the built-in array itself, not a copy, so the caller must not free it. Without a match
// the result is null and length keeps whatever the caller had in it: test the pointer before using
// the length.
const unsigned char *vendorLogoData(const QString &vendor, uint &length)
{
    const QString lowered = vendor.toLower();
    for (const LogoKey &entry : logoKeys) {
        const QLatin1String key(entry.key);
        // The name is not trimmed, so a stray blank at its end defeats an equality key. "Generic"
        // is lowered to "generic" and matches, while "Generic device" equals no key and begins
        // with no prefix key, so it runs through to null. An empty name matches nothing, as no key
        // is empty.
        if (entry.prefix ? lowered.startsWith(key) : lowered == key) {
            length = *entry.length;
            return entry.bytes;
        }
    }
    return nullptr;
}

// A vendor can have a logo and still no address here; the result is then an empty string.
QString vendorWebSite(const QString &vendor)
{
    const QString lowered = vendor.toLower();
    for (const auto &entry : webSites) {
        // There is no prefix matching: a longer name that the logo lookup accepts by its beginning
        // finds no address.
        if (lowered == QLatin1String(entry.key))
            return QString::fromLatin1(entry.site);
    }
    return QString();
}
