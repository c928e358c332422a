#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// Identity of this product build: names, version, build number, target and
// project-system defaults. Texts are static and live for the whole process.

int productBuildNumber();
const char *productBuildNumberText();
int productBuildTime();
const char *productBuildTimeText();
int productBuildId();
const char *productBuildIdText();
const char *productBuildVariantText();

const char *productFamilyName();
const char *productFullName();
const char *ideFamilyName();
const char *ideProductName();
// The text is not copied: the caller keeps it alive.
void setIdeProductName(const char *name);
const char *companyName();
// The maker of the target framework: its group of the new-project list comes
// right after "Generic". Empty unless a product sets it (then no group is).
QString frameworkMakerName();
void setFrameworkMakerName(const QString &name);
const char *companyWebSite();

const char *productVersionText();
int productMajorVersion();
int productMinorVersion();
int productPatchVersion();
const char *productMajorVersionText(); // with its dot: "5."
const char *productMinorVersionText();
const char *productPatchVersionText();
const char *productReleaseText();     // "5.3.0"
// The version the window title shows: the release text.
inline const char *shortVersionText() { return productReleaseText(); }
const char *productFullVersionText(); // "5.3.0.<build number>.<build id>"

// Null-terminated list of the notices the version banner prints.
const char *const *productNotices();

// Writes the banner line and the notices and flushes; false when the stream
// could not be written.
bool printVersionBanner(FILE *stream, const char *programName);
bool printVersionBannerToError(const char *programName);
bool printVersionBannerToOutput(const char *programName);

// The web address of a help topic; unknown topics go through the redirect
// address.
QString productHelpAddress(const QString &topic);

// The maker's redirect service: one web address whose query names the page
// wanted. redirectAddress gives "http://" + host + "/redirect.php?" + name
// (the name percent-encoded, so it can only ever be the query) for every
// name but "questionnaire", which gives the survey address. The host and the
// survey address are empty unless a product sets them; an empty host (or
// survey address) gives an empty address.
QString redirectAddress(const QString &name);
QString productRedirectHost();
void setProductRedirectHost(const QString &host);
QString productSurveyAddress();
void setProductSurveyAddress(const QString &address);

int productCode();
bool isProductCode(int code);
const char *productTargetName();
int addressHexDigits();
const char *addressFormat();
bool cppSupported();
void setCppSupported(bool supported);
// Captions of the additional compiler option properties, naming C++ only
// while it is offered.
const char *additionalCompilerOptionsCaption();
const char *additionalCompilerOptionsFromFileCaption();
const char *extraAssemblerSuffix();

const char *defaultCodeSectionName();
const char *defaultConstSectionName();
const char *defaultDataSectionName();
const char *defaultZeroedSectionName();
const char *defaultVectorSectionName();
const char *defaultIsrSectionName();

// Name of the target of a product code 1 to 20, null for any other code.
const char *productTargetKindName(int code);

// Names and web hosts by which lists recognise the maker's own entries (news
// items of its staff, pages of its sites). The main site's host comes from
// companyWebSite(); the staff names and the other hosts are empty unless a
// product sets them, and an empty one is never recognised.
enum class ProductSite { Support, Feedback, Main, Download };
QStringList productStaffNames();
void setProductStaffNames(const QStringList &names);
QString productSiteHost(ProductSite site);
void setProductSiteHost(ProductSite site, const QString &host);
