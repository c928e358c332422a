#pragma once

// The real product window as the studio program starts it (ProductStartup),
// on the uVision sample converted by the built wsconvert, its first C
// source open in a code editor that has the focus.

#include "editor/core/codeedit.h"
#include "framework/startup/splash.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/productstartup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace producttest {

inline bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Converts the sample into `work`; the solution's path, or empty (with a
// test failure reported) when the conversion failed.
inline QString convertSample(const QTemporaryDir &work)
{
    if (!copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"), work.filePath(QStringLiteral("uvision"))))
        return QString();
    QProcess convert;
    convert.setWorkingDirectory(work.path());
    // As tools/ide.sh converts it: with the installation's Cortex-M template.
    convert.start(QStringLiteral(WSCONVERT_PATH),
                  {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"), QStringLiteral("CORTEXM_EXE"),
                   QStringLiteral("uvision/Blinky/Blinky.uvprojx")});
    if (!convert.waitForFinished(120000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return QString();
    const QString solution = work.filePath(QStringLiteral("uvision/Blinky/Blinky.kwp"));
    return QFile::exists(solution) ? solution : QString();
}

// The started product; `window()` is null when the start failed (`error`
// says why).
class Product
{
public:
    // `beforeWindow` runs once the settings exist, before the window is made.
    template <typename BeforeWindow>
    explicit Product(BeforeWindow beforeWindow) : Product(convertSample, beforeWindow)
    {
    }
    // The same on the solution `convert` makes in the work directory (its
    // path, or empty when it failed).
    template <typename BeforeWindow>
    Product(const std::function<QString(const QTemporaryDir &)> &convert, BeforeWindow beforeWindow)
    {
        solution = convert(work);
        if (solution.isEmpty()) {
            error = QStringLiteral("the sample did not convert");
            return;
        }
        startup = std::make_unique<ProductStartup>();
        beforeWindow(*startup);
        startup->createWindow();
        splashWasVisible = startup->splash() && startup->splash()->isVisible();
        splashOpacity = startup->splash() ? startup->splash()->windowOpacity() : -1;
        QElapsedTimer opening;
        opening.start();
        const bool opened = startup->openSolution(solution, error) == SolutionOpening::Loaded;
        openMilliseconds = opening.elapsed();
        if (!opened)
            return;
        startup->finishStartup();
        LumoraWindow *made = startup->window();
        made->activateWindow();
        // A solution without a C source on disk opens without an editor.
        if (made->editor())
            made->editor()->setFocus();
        QApplication::processEvents();
        started = true;
    }
    Product() : Product([](ProductStartup &) {}) {}

    LumoraWindow *window() const { return started ? startup->window() : nullptr; }
    // The window shown at a size a user's screen gives it, once exposed.
    bool showWindow() const
    {
        if (!window())
            return false;
        window()->resize(1280, 900);
        window()->show();
        return QTest::qWaitForWindowExposed(window());
    }
    // The window, or null with "probe failed: " and why on standard error
    // (the screenshot programs' report).
    LumoraWindow *windowOrReport() const
    {
        if (!window())
            std::fprintf(stderr, "probe failed: %s\n", qPrintable(error));
        return window();
    }

    QTemporaryDir work;
    QString solution;
    QString error;
    std::unique_ptr<ProductStartup> startup;
    bool started = false;
    bool splashWasVisible = false;
    qreal splashOpacity = -1;
    // How long opening the solution took (the load and its session).
    qint64 openMilliseconds = -1;
};

} // namespace producttest
