#include "help/web/webschemes.h"

#include "help/linkorigin.h"
#include "help/web/helphost.h"
#include "help/web/studionetworkaccessmanager.h"
#include "support/gui/guihost.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

// Qt's own modules set the context every context shares with through these;
// QtGui exports them.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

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

namespace {

// Chromium ends a process that runs as root with its sandbox on. The
// engine reads the sandbox variable when it starts (with the first
// profile) and its flags when the application object is made.
void allowRootWithoutSandbox()
{
    if (::geteuid() != 0)
        return;
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The variable alone leaves the zygote's check, which wants the flag.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--no-sandbox")) {
        flags += flags.isEmpty() ? "--no-sandbox" : " --no-sandbox";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// The context the engine and the web views share their graphics with.
// Only made here, before the application object: the engine's own start-up
// and the application then take it as the shared context instead of
// creating one at once, which would load the whole GL stack (Mesa, LLVM)
// though no page may ever show. It is created before the first page.
QOpenGLContext *&sharedWebContext()
{
    static QOpenGLContext *context = nullptr;
    return context;
}

void deleteSharedWebContext()
{
    if (qt_gl_global_share_context() == sharedWebContext())
        qt_gl_set_global_share_context(nullptr);
    delete sharedWebContext();
    sharedWebContext() = nullptr;
}

// Creates the shared context once, when the engine is about to start.
void createSharedWebContext()
{
    QOpenGLContext *context = sharedWebContext();
    if (!context || context->isValid() || !QGuiApplication::primaryScreen())
        return;
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
}

} // namespace

void prepareWebEngine()
{
    registerWebSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!QCoreApplication::instance() && !qt_gl_global_share_context()) {
        sharedWebContext() = new QOpenGLContext; // deleted with the application
        qt_gl_set_global_share_context(sharedWebContext());
        qAddPostRoutine(deleteSharedWebContext);
    }
    allowRootWithoutSandbox();
}

QWebEngineProfile *studioWebProfile()
{
    static QWebEngineProfile *profile = nullptr;
    if (profile)
        return profile;
    allowRootWithoutSandbox();
    createSharedWebContext();
    // Off the record: nothing of the pages is kept on disk. Owned by the
    // application, so it dies after every page.
    profile = new QWebEngineProfile(QCoreApplication::instance());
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
