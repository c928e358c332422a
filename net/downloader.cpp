/*
 * Provides what both HTTP stacks share: the settings snapshot, the token handed to a start, and
 * the text pieces of a request. createDownloader() picks the stack by the settings. The target and
 * host helpers differ in whether they write the port, the path or the whole URL, according to
 * whether a request goes to the origin, to a proxy or through a tunnel.
 */
#include "net/downloader.h"

#include "net/qhttpdownloader.h"
#include "net/systemhttpdownloader.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/installation.h"
#include "support/productidentity.h"

namespace {

QString settingValue(const char *key)
{
    // A setting that does not exist reads as empty text, which read() turns into no proxy, port 0
    // and the system stack.
    const EnvironmentPropertyValue *value = environmentSetting(QLatin1String(key));
    return value ? value->propertyValue() : QString();
}

} // namespace

DownloadSettings DownloadSettings::read()
{
    DownloadSettings settings;
    settings.caching = environmentSettingOn(QStringLiteral("Environment/Internet/HTTP Caching"));
    settings.debugging = environmentSettingOn(QStringLiteral("Environment/Internet/Enable Debugging"));
    settings.proxyServer = settingValue("Environment/Internet/HTTP Proxy Server").trimmed();
    // Text that is no number gives 0, and the clamp keeps the port within 16 bits: "70000" becomes
    // 65535. httpProxyPort() later turns 0 into 8080.
    settings.proxyPort = std::clamp(settingValue("Environment/Internet/HTTP Proxy Port").toInt(), 0, 65535);
    settings.useQtHttp = settingValue("Environment/Internet/HTTP Backend") == QLatin1String("Qt");
    return settings;
}

Downloader::Downloader(const DownloadSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    qRegisterMetaType<DownloadInfo>();
}

void Downloader::setCancellation(const Cancellation &token)
{
    m_nextToken = token;
}

Cancellation Downloader::takeCancellation()
{
    // The stored token is taken out, so a second start without a new setCancellation() does not
    // inherit a token that is already cancelled. Call this once per start.
    Cancellation token = m_nextToken.value_or(Cancellation());
    m_nextToken.reset();
    return token;
}

QString Downloader::stopText(const Cancellation &token)
{
    switch (token.reason()) {
    case Cancellation::Reason::Deadline:
        return QStringLiteral("timed out");
    case Cancellation::Reason::StepBudget:
        return QStringLiteral("download too large");
    default:
        return QStringLiteral("download aborted");
    }
}

QString userAgent()
{
    // Both pieces are the same for the whole process.
    static const QString product = [] {
        // A User-Agent product version ends at the first space, so spaces become underscores: "1.0
        // Beta" is sent as "1.0_Beta".
        return QStringLiteral("%1-%2/%3.%4.%5.%6")
            .arg(QLatin1String(ideFamilyName()), QLatin1String(productTargetName()),
                 QString::fromLatin1(productVersionText()).replace(QLatin1Char(' '), QLatin1Char('_')))
            .arg(productPatchVersion())
            .arg(QLatin1String(productBuildNumberText()), QLatin1String(productBuildIdText()));
    }();
    static const QString system = operatingSystemVersion() + QLatin1Char(';') + machineArchitecture()
                                  + QLatin1String(";x64");
    return product + QLatin1String(" (") + system + QLatin1String(";)");
}

QString displayUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

Downloader *createDownloader(const DownloadSettings &settings, QObject *parent)
{
    if (settings.useQtHttp)
        return new QHttpDownloader(settings, parent);
    return new SystemHttpDownloader(settings, parent);
}

bool isHttpScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QByteArray httpHostField(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without brackets, and only such a host contains a colon. The
    // brackets keep the port apart: "[::1]:8080".
    if (url.host().contains(QLatin1Char(':')))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

quint16 httpDefaultPort(const QUrl &url)
{
    return quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

QByteArray httpOriginTarget(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

QByteArray httpTunnelAuthority(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (url.host().contains(QLatin1Char(':')))
        host = '[' + host + ']';
    return host + ':' + QByteArray::number(httpDefaultPort(url));
}

QByteArray httpProxyTarget(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::FullyEncoded).toLatin1();
}

QByteArray httpTunnelRequest(const QUrl &url, const QByteArray &fields)
{
    const QByteArray authority = httpTunnelAuthority(url);
    // The last CR LF makes the blank line that ends the request head. A field without its own CR
    // LF would swallow it, and the proxy would go on waiting.
    return "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n" + fields + "\r\n";
}

quint16 httpProxyPort(int configured)
{
    // The cast keeps 16 bits, so a value above 65535 would wrap; DownloadSettings::read() has
    // clamped it before.
    return configured > 0 ? quint16(configured) : defaultHttpProxyPort;
}

bool isTransferStatus(int status)
{
    return status == 200 || status == 206;
}
