#include "help/web/webschemes.h"

#include "help/linkorigin.h"
#include "help/helphost.h"
#include "help/web/studionetworkaccessmanager.h"
#include "help/webpages.h"
#include "support/gui/guihost.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

// Answers a job with an HTML text (a null text fails it as not found).
void replyHtml(QWebEngineUrlRequestJob *job, const QString &html)
{
    if (html.isNull()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(html.toUtf8());
    buffer->open(QIODevice::ReadOnly);
    job->reply("text/html", buffer);
}

// The pages the IDE generates, from the host.
class DynamicPageHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        replyHtml(job, helpHost()->dynamicPage(job->requestUrl()));
    }
};

// The pages of the static content rules, by their place in the list
// ("studio-static:/<index>"), read through the rules' reply device.
class StaticContentHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        bool number = false;
        const int index = job->requestUrl().path().mid(1).toInt(&number);
        const QString html = number ? StudioNetworkAccessManager::staticContentAt(index) : QString();
        if (html.isNull()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *reply = new StaticContentNetworkReply(job);
        reply->setContent(html);
        job->reply("text/html", reply);
    }
};

void registerScheme(const QByteArray &name, QWebEngineUrlScheme::Syntax syntax, QWebEngineUrlScheme::Flags flags)
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(syntax);
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void refuseDownload(QWebEngineDownloadRequest *download)
{
    const QString name = download->downloadFileName();
    download->cancel();
    guiHost()->showStatusText(QCoreApplication::translate("StudioWebPage", "Download refused: %1").arg(name));
}

} // namespace

const QStringList &ideLinkSchemes()
{
    static const QStringList schemes{QStringLiteral("action"), QStringLiteral("sw"), QStringLiteral("project"),
                                     QStringLiteral("external-file"), QStringLiteral("external-redirect")};
    return schemes;
}

const QStringList &ownAddressSchemes()
{
    static const QStringList schemes{QStringLiteral("file"),  QStringLiteral("dynamic"),
                                     QStringLiteral("qrc"),   QLatin1String(staticContentScheme),
                                     QStringLiteral("help"),  QStringLiteral("search"),
                                     QStringLiteral("about"), QStringLiteral("data"),
                                     QStringLiteral("blob"),  QStringLiteral("javascript"),
                                     QStringLiteral("chrome-error")};
    return schemes;
}

bool leavesTheIde(const QUrl &address)
{
    // (QUrl keeps a scheme in lower case.)
    const QString scheme = address.scheme();
    return !scheme.isEmpty() && !ownAddressSchemes().contains(scheme) && !ideLinkSchemes().contains(scheme);
}

void registerWebSchemes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    using Scheme = QWebEngineUrlScheme;
    // Local: no web page may load or navigate to them.
    const Scheme::Flags own = Scheme::SecureScheme | Scheme::LocalScheme | Scheme::LocalAccessAllowed
                              | Scheme::ContentSecurityPolicyIgnored;
    registerScheme("dynamic", Scheme::Syntax::Host, own);
    registerScheme(staticContentScheme, Scheme::Syntax::Path, own);
    // The link schemes stay unknown to the engine: a navigation to an
    // unknown scheme reaches the page's navigation check even without a
    // click, where a scheme without a handler would end in the engine.
}

void prepareWebEngine()
{
    registerWebSchemes();
    prepareWebPages();
}

QWebEngineProfile *studioWebProfile()
{
    static QWebEngineProfile *profile = nullptr;
    if (profile)
        return profile;
    // The schemes are still open to registration here when the program
    // did not register them before its application object: the engine takes
    // them when its first profile starts it.
    registerWebSchemes();
    // Off the record: nothing of the pages is kept on disk. Owned by the
    // application, so it dies after every page. The engine starts with it.
    startWebPages([] { profile = new QWebEngineProfile(QCoreApplication::instance()); });
    profile->installUrlSchemeHandler("dynamic", new DynamicPageHandler(profile));
    profile->installUrlSchemeHandler(staticContentScheme, new StaticContentHandler(profile));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &refuseDownload);
    // Pages that name no font of their own (the generated package pages,
    // plain documents) show in the IDE's family, not the engine's serif
    // default; the installed family, since the engine knows no toolkit
    // alias such as "Sans Serif".
    profile->settings()->setFontFamily(QWebEngineSettings::StandardFont, QFontInfo(QGuiApplication::font()).family());
    return profile;
}
