#pragma once

#include <QString>

// Dotted version numbers such as "1.2.3.4.5": major, minor, revision, an extra
// part kept as text (the build number of product versions) and a build
// identifier. Absent numeric parts are -1, an absent extra part is a null text.
class Version
{
public:
    Version() = default;
    Version(int major, int minor, int revision, const QString &extra = QString(), int buildId = -1);

    // Parsed as parseVersion does.
    static Version fromText(const QString &text);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int revision() const { return m_revision; }
    QString extra() const { return m_extra; }
    int buildId() const { return m_buildId; }

    // Resets the numeric parts; the extra text stays.
    void clear();
    // Null when major, minor and revision are all absent.
    bool isNull() const;

    bool operator>=(const Version &other) const;
    bool operator<=(const Version &other) const;

private:
    int m_major = -1;
    int m_minor = -1;
    int m_revision = -1;
    QString m_extra;
    int m_buildId = -1;
};

// Fills the given outputs (each may be null) from a dotted text: empty parts
// are dropped, parts beyond the fifth ignored, a non-decimal part reads as 0.
void parseVersion(const QString &text, int *major = nullptr, int *minor = nullptr, int *revision = nullptr,
                  QString *extra = nullptr, int *buildId = nullptr);

// Negative, zero or positive. Minor, revision and build identifier compare
// equal when either side lacks them; the major always counts (absent is -1);
// the extra text never does.
int compareVersions(const Version &a, const Version &b);

// A closed or open range of versions; a null end is open.
class VersionRange
{
public:
    VersionRange() = default;
    VersionRange(const Version &low, const Version &high) : m_low(low), m_high(high) {}

    // "5.0-5.9", "5.2" (both ends equal), "-5.9" or "5.0-" (one end open).
    void parse(const QString &text);
    static VersionRange fromText(const QString &text);

    const Version &low() const { return m_low; }
    const Version &high() const { return m_high; }

    bool isNull() const;
    void clear();
    // Callers treat a null range as accepting everything: test isNull first.
    bool contains(const Version &version) const;

private:
    Version m_low;
    Version m_high;
};

// A product code (0: any product) with the range of its versions that a
// package supports, read from "code" or "code:range".
class ProductRequirement
{
public:
    ProductRequirement() = default;
    explicit ProductRequirement(const QString &text);

    quint32 productCode() const { return m_productCode; }
    const VersionRange &range() const { return m_range; }

private:
    quint32 m_productCode = 0;
    VersionRange m_range;
};

// The version helpers of the package code, over the records above.

// The dotted text of a version: empty for a negative major; then the minor
// when set, the revision when asked for and set, the extra text when asked
// for and not empty, the build identifier when asked for and set, each step
// only while the previous one was written.
QString versionToString(const Version &version, bool withRevision = true, bool withText = true,
                        bool withBuild = true);
// The order and match of compareVersions: the major always counts, a part
// unset on either side ends the comparison as equal, the extra text never
// counts.
bool versionLessThan(const Version &a, const Version &b);
bool versionGreater(const Version &a, const Version &b);
bool versionsMatch(const Version &a, const Version &b);
int versionMajor(const Version &version);
bool versionBelowMajor(const Version &version, int major);

// The requirement read from "code", "code:range" or nothing (every product,
// every version); a text that is no number gives the code 0, so a bare
// version such as "5.3" means any product. Text after a second '-' of the
// range is ignored.
ProductRequirement makeRequirement(const QString &text);
void parseRequirement(ProductRequirement &requirement, const QString &text);
// Against the running product (its code and its release version).
bool productRequirementMet(const ProductRequirement &requirement);
bool versionRequirementMet(const ProductRequirement &requirement);
bool isRequirementMet(const ProductRequirement &requirement);
// The version the requirement tests are made against: the running release.
Version runningProductVersion();
// "5.0 only", "5.0 to 6.0", "5.0 or later", "5.2 or earlier"; empty for a
// null range.
QString requirementText(const VersionRange &range);
