#include "help/web/markupaddresses.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// The few entities an address in an attribute is written with.
QString decodedAttribute(QString value)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(value, from)).hasMatch()) {
        bool ok = false;
        const uint code = match.captured(2).toUInt(&ok, match.captured(1).isEmpty() ? 10 : 16);
        const QString character = ok && code > 0 && code < 0x110000 ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                                                                     : QString();
        value.replace(match.capturedStart(), match.capturedLength(), character);
        from = match.capturedStart() + character.size();
    }
    return value.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The first capture that matched.
QString firstCaptured(const QRegularExpressionMatch &match)
{
    for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return QString();
}

QStringList attributeValues(const QString &html, const QString &names)
{
    const QRegularExpression attribute(
        QStringLiteral("[\\s\"'/](?:%1)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+))").arg(names),
        QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (QRegularExpressionMatchIterator it = attribute.globalMatch(html); it.hasNext();)
        values.append(decodedAttribute(firstCaptured(it.next())));
    return values;
}

// The addresses of a srcset: each candidate's first word.
QStringList sourceSetAddresses(const QString &set)
{
    QStringList addresses;
    for (const QString &candidate : set.split(QLatin1Char(','))) {
        const QString address = candidate.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

QStringList styleAddresses(const QString &html)
{
    static const QRegularExpression url(
        QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s]*))\\s*\\)|@import\\s+(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList addresses;
    for (QRegularExpressionMatchIterator it = url.globalMatch(html); it.hasNext();)
        addresses.append(decodedAttribute(firstCaptured(it.next())));
    return addresses;
}

} // namespace

QString markupAddressKey(const QUrl &url)
{
    QUrl key = url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    if (key.path().isEmpty())
        key.setPath(QStringLiteral("/"));
    const int defaultPort = key.scheme() == QLatin1String("https") ? 443 : 80;
    if (key.port() == defaultPort)
        key.setPort(-1);
    return QString::fromLatin1(key.toEncoded());
}

QSet<QString> markupAddresses(const QString &html, const QUrl &base)
{
    QUrl documentBase = base;
    const QString baseTag =
        html.section(QLatin1String("<base "), 1, 1, QString::SectionCaseInsensitiveSeps).section(QLatin1Char('>'), 0, 0);
    const QStringList bases = attributeValues(u' ' + baseTag, QStringLiteral("href"));
    if (!bases.isEmpty())
        documentBase = base.resolved(QUrl(bases.first().trimmed()));
    QStringList named = attributeValues(html, QStringLiteral("src|(?:xlink:)?href|poster|background|data"));
    for (const QString &set : attributeValues(html, QStringLiteral("srcset|imagesrcset")))
        named += sourceSetAddresses(set);
    named += styleAddresses(html);
    QSet<QString> addresses;
    for (const QString &address : std::as_const(named)) {
        const QUrl url = documentBase.resolved(QUrl(address.trimmed()));
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            addresses.insert(markupAddressKey(url));
    }
    return addresses;
}
