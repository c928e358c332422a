#include "help/webpages.h"

#include "help/engineflags.h"
#include "help/networkbarrier.h"
#include "support/dynamiclibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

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

// Chromium ends a process that runs as root with its sandbox on. The
// engine reads the sandbox variable and its flags when it starts (with the
// first profile).
void allowRootWithoutSandbox()
{
    if (::geteuid() != 0)
        return;
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The variable alone leaves the zygote's check, which wants the flag.
    EngineFlags flags = EngineFlags::fromEnvironment();
    if (!flags.contains(QStringLiteral("--no-sandbox"))) {
        flags.append(QStringLiteral("--no-sandbox"));
        flags.toEnvironment();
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

void prepareWebPages()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!QCoreApplication::instance() && !qt_gl_global_share_context()) {
        sharedWebContext() = new QOpenGLContext; // deleted with the application
        qt_gl_set_global_share_context(sharedWebContext());
        qAddPostRoutine(deleteSharedWebContext);
    }
    allowRootWithoutSandbox();
}

void startWebPages(const std::function<void()> &start)
{
    allowRootWithoutSandbox();
    createSharedWebContext();
    // The barrier's flags only while the engine starts: the programs the
    // IDE runs later inherit the flags the user gave.
    const QByteArray given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    EngineFlags flags = EngineFlags::fromEnvironment();
    barPagesFromTheNetwork(flags);
    flags.toEnvironment();
    start();
    if (wasSet)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given);
    else
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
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
