#include "help/networkbarrier.h"

#include "help/engineflags.h"
#include "support/refusingport.h"

#include <QRegularExpression>
#include <QStringList>


namespace {

// The loopback port the pages' proxy names (support/refusingport.h). A
// machine that binds nothing on its loopback address gets port 1, where
// only root could listen; nothing resolves there anyway.
int refusingPort()
{
    const int port = refusingLoopbackPort();
    return port > 0 ? port : 1;
}

// The host of a bypass entry ("http://h.test:8080" -> "h.test"); empty for
// a range of addresses, which the host rules cannot name.
QString hostOf(QString entry)
{
    const qsizetype scheme = entry.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        entry = entry.mid(scheme + 3);
    if (entry.contains(u'/'))
        return QString();
    if (entry.startsWith(u'['))
        return entry.section(u']', 0, 0) + u']';
    return entry.count(u':') == 1 ? entry.section(u':', 0, 0) : entry;
}

// The hosts the flags' bypass list lets through (without its markers such
// as "<-loopback>").
QStringList hostsLetThrough(const EngineFlags &flags)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList hosts;
    for (const QString &entry : flags.value(QStringLiteral("proxy-bypass-list")).split(separators, Qt::SkipEmptyParts)) {
        if (!entry.startsWith(u'<'))
            hosts.append(entry);
    }
    return hosts;
}

} // namespace

void barPagesFromTheNetwork(EngineFlags &flags)
{
    const QStringList through = hostsLetThrough(flags);
    for (const char *name : {"no-proxy-server", "proxy-auto-detect", "proxy-pac-url", "winhttp-proxy-resolver"})
        flags.remove(QLatin1String(name));
    flags.set(QStringLiteral("proxy-server"), QStringLiteral("http://127.0.0.1:%1").arg(refusingPort()));
    // "<-loopback>" first: the engine lets the loopback address through
    // unless told so before the other entries.
    flags.set(QStringLiteral("proxy-bypass-list"), (QStringList{QStringLiteral("<-loopback>")} + through).join(u';'));
    // Exclusions before the rule that maps every other host to nothing.
    QStringList rules;
    for (const QString &entry : through) {
        const QString host = hostOf(entry);
        if (!host.isEmpty())
            rules.append(QLatin1String("EXCLUDE ") + host);
    }
    rules.append(QStringLiteral("MAP * ~NOTFOUND"));
    flags.set(QStringLiteral("host-resolver-rules"), rules.join(QLatin1String(", ")));
    flags.set(QStringLiteral("force-webrtc-ip-handling-policy"), QStringLiteral("disable_non_proxied_udp"));
    // WebTransport off; a list of blink features the user turned off keeps
    // its members.
    QStringList features;
    for (const QString &list : flags.values(QStringLiteral("disable-blink-features")))
        features += list.split(u',', Qt::SkipEmptyParts);
    features.removeDuplicates();
    if (!features.contains(QLatin1String("WebTransport")))
        features.append(QStringLiteral("WebTransport"));
    flags.set(QStringLiteral("disable-blink-features"), features.join(u','));
}
