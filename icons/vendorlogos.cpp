#include "icons/vendorlogos.h"

#include "icons/logodata.h"

namespace {

// The answer of a matched key: its logo's bytes, its byte count stored.
const unsigned char *logoAnswer(const unsigned char *bytes, unsigned int byteCount, uint &length)
{
    length = byteCount;
    return bytes;
}

bool isKey(const QString &lowered, QLatin1String key)
{
    return lowered == key;
}

bool startsWithKey(const QString &lowered, QLatin1String key)
{
    return lowered.startsWith(key);
}

} // namespace

const unsigned char *genericVendorLogoData(uint &length)
{
    return logoAnswer(genericLogo, genericLogoLength, length);
}

const unsigned char *vendorLogoData(const QString &vendor, uint &length)
{
    // A chain of comparisons in a fixed order: the first key that matches wins.
    const QString lowered = vendor.toLower();
    if (isKey(lowered, QLatin1String("actel")) || isKey(lowered, QLatin1String("microsemi")))
        return logoAnswer(actelLogo, actelLogoLength, length);
    if (isKey(lowered, QLatin1String("active-semi")))
        return logoAnswer(activeSemiLogo, activeSemiLogoLength, length);
    if (isKey(lowered, QLatin1String("ambiq micro")))
        return logoAnswer(ambiqMicroLogo, ambiqMicroLogoLength, length);
    if (isKey(lowered, QLatin1String("analog devices")))
        return logoAnswer(analogDevicesLogo, analogDevicesLogoLength, length);
    if (isKey(lowered, QLatin1String("andes technology")))
        return logoAnswer(andesTechnologyLogo, andesTechnologyLogoLength, length);
    if (isKey(lowered, QLatin1String("anglia")))
        return logoAnswer(angliaLogo, angliaLogoLength, length);
    if (isKey(lowered, QLatin1String("atmel")))
        return logoAnswer(atmelLogo, atmelLogoLength, length);
    if (isKey(lowered, QLatin1String("circuitco")))
        return logoAnswer(circuitcoLogo, circuitcoLogoLength, length);
    if (isKey(lowered, QLatin1String("diolan")))
        return logoAnswer(diolanLogo, diolanLogoLength, length);
    if (isKey(lowered, QLatin1String("elnico")))
        return logoAnswer(elnicoLogo, elnicoLogoLength, length);
    if (isKey(lowered, QLatin1String("embedded artists")))
        return logoAnswer(embeddedArtistsLogo, embeddedArtistsLogoLength, length);
    if (isKey(lowered, QLatin1String("embest")))
        return logoAnswer(embestLogo, embestLogoLength, length);
    if (isKey(lowered, QLatin1String("energy micro")))
        return logoAnswer(energyMicroLogo, energyMicroLogoLength, length);
    if (isKey(lowered, QLatin1String("etacompute")) || isKey(lowered, QLatin1String("eta compute")))
        return logoAnswer(etaComputeLogo, etaComputeLogoLength, length);
    if (isKey(lowered, QLatin1String("freescale")))
        return logoAnswer(freescaleLogo, freescaleLogoLength, length);
    if (isKey(lowered, QLatin1String("fujitsu")))
        return logoAnswer(fujitsuLogo, fujitsuLogoLength, length);
    if (isKey(lowered, QLatin1String("generic")))
        return genericVendorLogoData(length);
    if (isKey(lowered, QLatin1String("gigadevice")))
        return logoAnswer(gigadeviceLogo, gigadeviceLogoLength, length);
    if (isKey(lowered, QLatin1String("hitex")))
        return logoAnswer(hitexLogo, hitexLogoLength, length);
    if (isKey(lowered, QLatin1String("holtek")))
        return logoAnswer(holtekLogo, holtekLogoLength, length);
    if (isKey(lowered, QLatin1String("hpmicro")))
        return logoAnswer(hpmicroLogo, hpmicroLogoLength, length);
    if (isKey(lowered, QLatin1String("iar")))
        return logoAnswer(iarLogo, iarLogoLength, length);
    if (isKey(lowered, QLatin1String("infineon")))
        return logoAnswer(infineonLogo, infineonLogoLength, length);
    if (isKey(lowered, QLatin1String("keil")) || isKey(lowered, QLatin1String("arm")))
        return logoAnswer(keilLogo, keilLogoLength, length);
    if (isKey(lowered, QLatin1String("luminary micro")))
        return logoAnswer(luminaryMicroLogo, luminaryMicroLogoLength, length);
    if (isKey(lowered, QLatin1String("makingthings")))
        return logoAnswer(makingthingsLogo, makingthingsLogoLength, length);
    if (isKey(lowered, QLatin1String("maxim")))
        return logoAnswer(maximLogo, maximLogoLength, length);
    if (isKey(lowered, QLatin1String("mindmotion")))
        return logoAnswer(mindmotionLogo, mindmotionLogoLength, length);
    if (isKey(lowered, QLatin1String("ngx")))
        return logoAnswer(ngxLogo, ngxLogoLength, length);
    if (isKey(lowered, QLatin1String("nordic semiconductor")))
        return logoAnswer(nordicSemiconductorLogo, nordicSemiconductorLogoLength, length);
    if (isKey(lowered, QLatin1String("nuclei")))
        return logoAnswer(nucleiLogo, nucleiLogoLength, length);
    if (isKey(lowered, QLatin1String("nxp")))
        return logoAnswer(nxpLogo, nxpLogoLength, length);
    if (isKey(lowered, QLatin1String("nuvoton")))
        return logoAnswer(nuvotonLogo, nuvotonLogoLength, length);
    if (isKey(lowered, QLatin1String("oki")))
        return logoAnswer(okiLogo, okiLogoLength, length);
    if (isKey(lowered, QLatin1String("olimex")))
        return logoAnswer(olimexLogo, olimexLogoLength, length);
    if (isKey(lowered, QLatin1String("microchip")))
        return logoAnswer(microchipLogo, microchipLogoLength, length);
    if (isKey(lowered, QLatin1String("revely microsystems")))
        return logoAnswer(revelyMicrosystemsLogo, revelyMicrosystemsLogoLength, length);
    if (isKey(lowered, QLatin1String("raspberry pi foundation")))
        return logoAnswer(raspberryPiFoundationLogo, raspberryPiFoundationLogoLength, length);
    if (isKey(lowered, QLatin1String("renesas")))
        return logoAnswer(renesasLogo, renesasLogoLength, length);
    if (startsWithKey(lowered, QLatin1String("zorvik associates")))
        return logoAnswer(zorvikAssociatesLogo, zorvikAssociatesLogoLength, length);
    if (isKey(lowered, QLatin1String("seeed studio")) || isKey(lowered, QLatin1String("seeedstudio")))
        return logoAnswer(seeedStudioLogo, seeedStudioLogoLength, length);
    if (startsWithKey(lowered, QLatin1String("varnel")))
        return logoAnswer(varnelLogo, varnelLogoLength, length);
    if (startsWithKey(lowered, QLatin1String("semidrive")))
        return logoAnswer(semidriveLogo, semidriveLogoLength, length);
    if (isKey(lowered, QLatin1String("sifive")))
        return logoAnswer(sifiveLogo, sifiveLogoLength, length);
    if (isKey(lowered, QLatin1String("silicon labs")) || isKey(lowered, QLatin1String("silabs")))
        return logoAnswer(siliconLabsLogo, siliconLabsLogoLength, length);
    if (isKey(lowered, QLatin1String("silergy")))
        return logoAnswer(silergyLogo, silergyLogoLength, length);
    if (isKey(lowered, QLatin1String("spansion")))
        return logoAnswer(spansionLogo, spansionLogoLength, length);
    if (isKey(lowered, QLatin1String("stmicroelectronics")) || isKey(lowered, QLatin1String("st")))
        return logoAnswer(stmicroelectronicsLogo, stmicroelectronicsLogoLength, length);
    if (isKey(lowered, QLatin1String("texas instruments")) || isKey(lowered, QLatin1String("ti")))
        return logoAnswer(texasInstrumentsLogo, texasInstrumentsLogoLength, length);
    if (isKey(lowered, QLatin1String("toshiba")))
        return logoAnswer(toshibaLogo, toshibaLogoLength, length);
    return nullptr;
}

QString vendorWebSite(const QString &vendor)
{
    const QString lowered = vendor.toLower();
    if (isKey(lowered, QLatin1String("analog devices")))
        return QStringLiteral("https://www.analog.com/");
    if (isKey(lowered, QLatin1String("atmel")))
        return QStringLiteral("https://www.atmel.com/");
    if (isKey(lowered, QLatin1String("embedded artists")))
        return QStringLiteral("https://www.embeddedartists.com/");
    if (isKey(lowered, QLatin1String("embest")))
        return QStringLiteral("https://www.embest-tech.com/");
    if (isKey(lowered, QLatin1String("energy micro")))
        return QStringLiteral("https://www.energymicro.com/");
    if (isKey(lowered, QLatin1String("freescale")))
        return QStringLiteral("https://www.freescale.com/");
    if (isKey(lowered, QLatin1String("fujitsu")))
        return QStringLiteral("https://www.fujitsu.com/");
    if (isKey(lowered, QLatin1String("hitex")))
        return QStringLiteral("https://www.hitex.com/");
    if (isKey(lowered, QLatin1String("iar")))
        return QStringLiteral("https://www.iar.com/");
    if (isKey(lowered, QLatin1String("keil")))
        return QStringLiteral("https://www.keil.com/");
    if (isKey(lowered, QLatin1String("makingthings")))
        return QStringLiteral("https://www.makingthings.com/");
    if (isKey(lowered, QLatin1String("nxp")))
        return QStringLiteral("https://www.nxp.com/");
    if (isKey(lowered, QLatin1String("nuvoton")))
        return QStringLiteral("https://www.nuvoton.com/");
    if (isKey(lowered, QLatin1String("olimex")))
        return QStringLiteral("https://www.olimex.com/");
    if (isKey(lowered, QLatin1String("zorvik associates")))
        return QStringLiteral("https://www.zorvikassociates.com/");
    if (isKey(lowered, QLatin1String("seeed studio")) || isKey(lowered, QLatin1String("seeedstudio")))
        return QStringLiteral("https://www.seeedstudio.com/");
    if (isKey(lowered, QLatin1String("silicon labs")) || isKey(lowered, QLatin1String("silabs")))
        return QStringLiteral("https://www.silabs.com/");
    if (isKey(lowered, QLatin1String("stmicroelectronics")) || isKey(lowered, QLatin1String("st")))
        return QStringLiteral("https://www.st.com/");
    if (isKey(lowered, QLatin1String("texas instruments")) || isKey(lowered, QLatin1String("ti")))
        return QStringLiteral("https://www.ti.com/");
    if (isKey(lowered, QLatin1String("toshiba")))
        return QStringLiteral("https://www.toshiba.com/");
    return QString();
}
