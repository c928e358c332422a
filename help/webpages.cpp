#include "help/webpages.h"

#include "support/dynamiclibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>

#include <dlfcn.h>
#include <unistd.h>

// Qt's own modules set the context every context shares with through these;
// QtGui exports them.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

WebPageFactory *installedFactory = nullptr;

// The module's file name; the build and the installation put it beside
// this library.
constexpr const char moduleName[] = "libstudiowebpages.so";

WebPageFactory *loadModule()
{
    const QString path = webModulePath();
    LibraryHandle module = openLibrary(path);
    if (!module)
        throw WebModuleError(QStringLiteral("%1: cannot load the web pages: %2").arg(path, libraryError()));
    using Entry = WebPageFactory *(*)();
    auto entry = reinterpret_cast<Entry>(librarySymbol(module, webModuleEntry));
    WebPageFactory *factory = entry ? entry() : nullptr;
    if (!factory)
        throw WebModuleError(QStringLiteral("%1: no web page factory (%2)").arg(path, libraryError()));
    // The module stays loaded for the process: its classes' objects live on
    // in the windows until the end.
    return factory;
}

// The engine's flags as QTWEBENGINE_CHROMIUM_FLAGS holds them, one switch
// a word; the engine reads them when it starts (with the first profile).
QList<QByteArray> engineFlags()
{
    QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    flags.removeAll(QByteArray());
    return flags;
}

void setEngineFlags(const QList<QByteArray> &flags)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
}

// Chromium ends a process that runs as root with its sandbox on. The
// engine reads the sandbox variable when it starts (with the first
// profile).
void allowRootWithoutSandbox()
{
    if (::geteuid() != 0)
        return;
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The variable alone leaves the zygote's check, which wants the flag.
    QList<QByteArray> flags = engineFlags();
    if (!flags.contains("--no-sandbox")) {
        flags.append("--no-sandbox");
        setEngineFlags(flags);
    }
}

// No page opens a connection of its own beside the requests the views
// rule on (their interceptor sees no WebTransport session and no WebRTC
// traffic): WebTransport is not there at all, in pages or workers, and
// WebRTC sends nothing over UDP (no STUN or TURN request, no host
// candidate); the pages' connection guard takes the peer connection away
// from their scripts (help/web/connectionguard.h). A list of blink
// features the user turned off keeps its members.
void keepPagesToTheirRequests()
{
    QList<QByteArray> flags = engineFlags();
    const QByteArray features = "--disable-blink-features=";
    const QByteArray policy = "--force-webrtc-ip-handling-policy=";
    bool listed = false;
    for (QByteArray &flag : flags) {
        if (flag.startsWith(features)) {
            listed = true;
            if (!flag.mid(features.size()).split(',').contains("WebTransport"))
                flag += flag.size() > features.size() ? ",WebTransport" : "WebTransport";
        }
    }
    if (!listed)
        flags.append(features + "WebTransport");
    flags.erase(std::remove_if(flags.begin(), flags.end(), [&policy](const QByteArray &flag) { return flag.startsWith(policy); }),
                flags.end());
    flags.append(policy + "disable_non_proxied_udp");
    setEngineFlags(flags);
}

void prepareEngineFlags()
{
    allowRootWithoutSandbox();
    keepPagesToTheirRequests();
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

void prepareWebPages()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!QCoreApplication::instance() && !qt_gl_global_share_context()) {
        sharedWebContext() = new QOpenGLContext; // deleted with the application
        qt_gl_set_global_share_context(sharedWebContext());
        qAddPostRoutine(deleteSharedWebContext);
    }
    prepareEngineFlags();
}

void startWebPages()
{
    prepareEngineFlags();
    createSharedWebContext();
}

QString webModulePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&webModulePath), &info) == 0 || !info.dli_fname)
        return QString::fromLatin1(moduleName);
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QLatin1Char('/')
        + QLatin1String(moduleName);
}

WebPageFactory &webPages()
{
    if (!installedFactory)
        installedFactory = loadModule();
    return *installedFactory;
}

bool webPagesLoaded()
{
    return installedFactory != nullptr;
}

void setWebPageFactory(WebPageFactory *factory)
{
    installedFactory = factory;
}
