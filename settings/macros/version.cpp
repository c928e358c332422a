/*
 * Reads dotted version texts, orders versions, and decides whether the running product satisfies a
 * requirement made of a product code and a version range. Text flows through parseVersion into
 * versions, ranges and requirements, and the range tests rest on compareVersions. The number -1
 * marks an absent part: parsing leaves it for parts not given, comparison below the major stops at
 * it as equal, and a version lacking its first three parts is an open end of a range. Formatting
 * goes the other way, from versions and ranges back to text.
 */
#include "settings/macros/version.h"

#include "support/productidentity.h"

#include <QStringList>

#include <climits>

namespace {

// Text that toInt refuses counts as 0, not as absent: 3rc1 gives 0, and so does a number too large
// for int.
int decimalPart(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Differences of parts read from text can exceed the int range; only the sign
// and, where it fits, the size are of interest to callers.
int difference(int a, int b)
{
    const qint64 d = qint64(a) - qint64(b);
    if (d > INT_MAX)
        return INT_MAX;
    if (d < INT_MIN)
        return INT_MIN;
    return int(d);
}

} // namespace

Version::Version(int major, int minor, int revision, const QString &extra, int buildId)
    : m_major(major), m_minor(minor), m_revision(revision), m_extra(extra), m_buildId(buildId)
{
}

Version Version::fromText(const QString &text)
{
    Version version;
    parseVersion(text, &version.m_major, &version.m_minor, &version.m_revision, &version.m_extra,
                 &version.m_buildId);
    return version;
}

void Version::clear()
{
    m_major = m_minor = m_revision = m_buildId = -1;
}

bool Version::isNull() const
{
    return m_major == -1 && m_minor == -1 && m_revision == -1;
}

bool Version::operator>=(const Version &other) const
{
    return compareVersions(*this, other) >= 0;
}

bool Version::operator<=(const Version &other) const
{
    return compareVersions(*this, other) <= 0;
}

void parseVersion(const QString &text, int *major, int *minor, int *revision, QString *extra, int *buildId)
{
    int *const numbers[] = {major, minor, revision};
    // Outputs are reset first, so parts the text lacks end as absent: 5.2 leaves the revision at
    // -1, and nothing from an earlier parse survives.
    for (int *number : numbers)
        if (number)
            *number = -1;
    if (extra)
        *extra = QString();
    if (buildId)
        *buildId = -1;

    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size() && i < 5; ++i) {
        if (i < 3) {
            if (numbers[i])
                *numbers[i] = decimalPart(parts[i]);
        } else if (i == 3) {
            if (extra)
                *extra = parts[i];
        } else if (buildId) {
            *buildId = decimalPart(parts[i]);
        }
    }
}

int compareVersions(const Version &a, const Version &b)
{
    if (a.major() != b.major())
        return difference(a.major(), b.major());
    const int pairs[3][2] = {{a.minor(), b.minor()}, {a.revision(), b.revision()}, {a.buildId(), b.buildId()}};
    for (const auto &pair : pairs) {
        // An absent part ends the comparison, so 5.2 equals 5.2.7. Equality is therefore not
        // transitive: 5.1 and 5.2 both equal 5, yet 5.1 is below 5.2.
        if (pair[0] == -1 || pair[1] == -1)
            return 0;
        if (pair[0] != pair[1])
            return difference(pair[0], pair[1]);
    }
    return 0;
}

void VersionRange::parse(const QString &text)
{
    if (!text.contains(QLatin1Char('-'))) {
        m_low = m_high = Version::fromText(text);
        return;
    }
    // Empty parts are kept here, unlike in parseVersion, because their position tells which end is
    // open: -5.9 splits into an empty text and 5.9, leaving the low end null.
    const QStringList parts = text.split(QLatin1Char('-'));
    m_low = Version::fromText(parts.value(0));
    m_high = Version::fromText(parts.value(1));
}

VersionRange VersionRange::fromText(const QString &text)
{
    VersionRange range;
    range.parse(text);
    return range;
}

bool VersionRange::isNull() const
{
    return m_low.isNull() && m_high.isNull();
}

void VersionRange::clear()
{
    m_low.clear();
    m_high.clear();
}

bool VersionRange::contains(const Version &version) const
{
    if (m_low.isNull())
        return compareVersions(version, m_high) <= 0;
    if (m_high.isNull())
        return compareVersions(version, m_low) >= 0;
    if (compareVersions(m_low, m_high) == 0)
        return compareVersions(version, m_low) == 0;
    // An end without a revision takes in the revisions of its minor: 5.0-5.9 contains 5.9.4,
    // because the missing revision compares equal, but not 5.10.0, because 10 is above 9.
    return compareVersions(version, m_low) >= 0 && compareVersions(version, m_high) <= 0;
}

ProductRequirement::ProductRequirement(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    const uint code = (colon < 0 ? text : text.left(colon)).toUInt(&ok, 10);
    m_productCode = ok ? code : 0;
    // Without a colon the range stays null, which versionRequirementMet accepts for every version.
    if (colon >= 0)
        m_range.parse(text.mid(colon + 1));
}

QString versionToString(const Version &version, bool withRevision, bool withText, bool withBuild)
{
    if (version.major() < 0)
        return QString();
    QString text = QString::number(version.major());
    if (version.minor() < 0)
        return text;
    text += QLatin1Char('.') + QString::number(version.minor());
    if (!withRevision || version.revision() < 0)
        return text;
    text += QLatin1Char('.') + QString::number(version.revision());
    // An empty extra text also stops the build identifier, which would otherwise stand in fourth
    // place and be parsed back as the extra text.
    if (!withText || version.extra().isEmpty())
        return text;
    text += QLatin1Char('.') + version.extra();
    if (!withBuild || version.buildId() == -1)
        return text;
    return text + QLatin1Char('.') + QString::number(version.buildId());
}

bool versionLessThan(const Version &a, const Version &b)
{
    return compareVersions(a, b) < 0;
}

bool versionGreater(const Version &a, const Version &b)
{
    return compareVersions(a, b) > 0;
}

bool versionsMatch(const Version &a, const Version &b)
{
    return compareVersions(a, b) == 0;
}

int versionMajor(const Version &version)
{
    return version.major();
}

bool versionBelowMajor(const Version &version, int major)
{
    return version.major() < major;
}

ProductRequirement makeRequirement(const QString &text)
{
    return ProductRequirement(text);
}

void parseRequirement(ProductRequirement &requirement, const QString &text)
{
    requirement = ProductRequirement(text);
}

Version runningProductVersion()
{
    // The build identifier stays -1, so a requirement that names one is compared only down to the
    // revision.
    return Version(productMajorVersion(), productMinorVersion(), productPatchVersion());
}

bool productRequirementMet(const ProductRequirement &requirement)
{
    return requirement.productCode() == 0 || isProductCode(int(requirement.productCode()));
}

bool versionRequirementMet(const ProductRequirement &requirement)
{
    // The null test has to come first: contains would compare the running major with the absent
    // high end's -1 and reject a major of 0 or more.
    return requirement.range().isNull() || requirement.range().contains(runningProductVersion());
}

bool isRequirementMet(const ProductRequirement &requirement)
{
    return productRequirementMet(requirement) && versionRequirementMet(requirement);
}

QString requirementText(const VersionRange &range)
{
    const QString low = versionToString(range.low(), true, false, false);
    const QString high = versionToString(range.high(), true, false, false);
    if (range.low().isNull())
        return range.high().isNull() ? QString() : high + QStringLiteral(" or earlier");
    if (range.high().isNull())
        return low + QStringLiteral(" or later");
    if (compareVersions(range.low(), range.high()) == 0)
        return low + QStringLiteral(" only");
    return low + QStringLiteral(" to ") + high;
}
