#include "support/productidentity.h"

#include <QUrl>

#include <cstring>
#include <string>

namespace {

constexpr int buildNumber = 2025090301;
constexpr int buildTime = 1841;
constexpr int buildId = 59980;
constexpr int majorVersion = 5;
constexpr int minorVersion = 3;
constexpr int patchVersion = 0;
constexpr int thisProductCode = 8;

const char *ideName = "Lumora for ARM";
bool cppFlag = true;

const char *const notices[] = {
    "Copyright (c) Tessary Systems. All rights reserved.",
    nullptr,
};

// Target names by product code - 1; code 8 is this build's.
const char *const targetKinds[20] = {
    "T01", "T02", "T03", "T04", "T05", "T06", "T07", "ARM", "T09", "T10",
    "T11", "T12", "T13", "T14", "T15", "T16", "T17", "T18", "T19", "T20",
};

struct HelpTopic
{
    const char *topic;
    const char *address;
};

const HelpTopic helpTopics[] = {
    {"help", "https://www.tessary.example/help"},
    {"support", "https://www.tessary.example/support"},
    {"feedback", "https://www.tessary.example/feedback"},
    {"packages", "https://www.tessary.example/packages"},
};

const char redirectTemplate[] = "https://www.tessary.example/redirect?topic=%1";

} // namespace

int productBuildNumber() { return buildNumber; }
const char *productBuildNumberText() { return "2025090301"; }
int productBuildTime() { return buildTime; }
const char *productBuildTimeText() { return "18:41:00"; }
int productBuildId() { return buildId; }
const char *productBuildIdText() { return "59980"; }
const char *productBuildVariantText() { return "nextgen"; }

const char *productFamilyName() { return "Tessary"; }
const char *productFullName() { return "Tessary for ARM"; }
const char *ideFamilyName() { return "Lumora"; }
const char *ideProductName() { return ideName; }
void setIdeProductName(const char *name) { ideName = name; }
const char *companyName() { return "Tessary Systems"; }

namespace {
QString &frameworkMaker()
{
    static QString name;
    return name;
}
} // namespace

QString frameworkMakerName() { return frameworkMaker(); }
void setFrameworkMakerName(const QString &name) { frameworkMaker() = name; }
const char *companyWebSite() { return "https://www.tessary.example"; }

const char *productVersionText() { return "5.3"; }
int productMajorVersion() { return majorVersion; }
int productMinorVersion() { return minorVersion; }
int productPatchVersion() { return patchVersion; }
const char *productMajorVersionText() { return "5."; }
const char *productMinorVersionText() { return "3"; }
const char *productPatchVersionText() { return "0"; }

// Formatted once, on first use; the static is initialised thread-safely.
const char *productReleaseText()
{
    static const std::string text = std::string(productMajorVersionText()) + productMinorVersionText() + "."
        + productPatchVersionText();
    return text.c_str();
}

const char *productFullVersionText()
{
    static const std::string text = std::string(productReleaseText()) + "." + productBuildNumberText() + "."
        + productBuildIdText();
    return text.c_str();
}

const char *const *productNotices() { return notices; }

bool printVersionBanner(FILE *stream, const char *programName)
{
    bool ok = std::fprintf(stream, "%s %s - Release %s\n", productFullName(), programName, productFullVersionText()) >= 0;
    for (const char *const *notice = notices; *notice; ++notice)
        ok = std::fprintf(stream, "%s\n", *notice) >= 0 && ok;
    ok = std::fflush(stream) == 0 && ok;
    return ok && !std::ferror(stream);
}

bool printVersionBannerToError(const char *programName) { return printVersionBanner(stderr, programName); }
bool printVersionBannerToOutput(const char *programName) { return printVersionBanner(stdout, programName); }

QString productHelpAddress(const QString &topic)
{
    for (const HelpTopic &row : helpTopics) {
        if (topic == QLatin1String(row.topic))
            return QString::fromLatin1(row.address);
    }
    return QString::fromLatin1(redirectTemplate).arg(topic);
}

int productCode() { return thisProductCode; }
bool isProductCode(int code) { return code == thisProductCode; }
const char *productTargetName() { return "ARM"; }
int addressHexDigits() { return 8; }
const char *addressFormat() { return "%08x"; }
bool cppSupported() { return cppFlag; }
void setCppSupported(bool supported) { cppFlag = supported; }

const char *additionalCompilerOptionsCaption()
{
    return cppFlag ? "Additional C/C++ Compiler Options" : "Additional C Compiler Options";
}

const char *additionalCompilerOptionsFromFileCaption()
{
    return cppFlag ? "Additional C/C++ Compiler Options From File" : "Additional C Compiler Options From File";
}

const char *extraAssemblerSuffix() { return nullptr; }

const char *defaultCodeSectionName() { return ".text"; }
const char *defaultConstSectionName() { return ".rodata"; }
const char *defaultDataSectionName() { return ".data"; }
const char *defaultZeroedSectionName() { return ".bss"; }
const char *defaultVectorSectionName() { return ".vectors"; }
const char *defaultIsrSectionName() { return ".text"; }

const char *productTargetKindName(int code)
{
    if (code < 1 || code > 20)
        return nullptr;
    return targetKinds[code - 1];
}

namespace {

struct ProductSites
{
    QStringList staffNames;
    QString hosts[4];
    QString redirectHost;
    QString surveyAddress;
    ProductSites() { hosts[int(ProductSite::Main)] = QUrl(QString::fromLatin1(companyWebSite())).host(); }
};

ProductSites &productSites()
{
    static ProductSites sites;
    return sites;
}

} // namespace

QStringList productStaffNames() { return productSites().staffNames; }
void setProductStaffNames(const QStringList &names) { productSites().staffNames = names; }
QString productSiteHost(ProductSite site) { return productSites().hosts[int(site)]; }
void setProductSiteHost(ProductSite site, const QString &host) { productSites().hosts[int(site)] = host; }

QString productRedirectHost() { return productSites().redirectHost; }
void setProductRedirectHost(const QString &host) { productSites().redirectHost = host; }
QString productSurveyAddress() { return productSites().surveyAddress; }
void setProductSurveyAddress(const QString &address) { productSites().surveyAddress = address; }

QString redirectAddress(const QString &name)
{
    if (name == QLatin1String("questionnaire"))
        return productSurveyAddress();
    const QString host = productRedirectHost();
    if (host.isEmpty())
        return QString();
    return QStringLiteral("http://") + host + QStringLiteral("/redirect.php?")
           + QString::fromLatin1(QUrl::toPercentEncoding(name));
}
