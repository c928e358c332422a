#pragma once

// A Subversion repository with a checkout in every state the Project window
// shows, made with the real client in a directory of the caller's: clean,
// modified (also one below src/), added, unversioned, and a file a second
// checkout changed and committed (an update is available). Also the
// installation of the test-only Subversion provider and the solution's
// file rows over the checkout. For the real-peer test and its picture.

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/window/projectwindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace svntest {

inline bool run(const QString &program, const QStringList &arguments, const QString &directory = QString(),
                QByteArray *output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

inline bool write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline bool svn(const QStringList &arguments, const QString &directory)
{
    return run(QStringLiteral("svn"), QStringList{QStringLiteral("--non-interactive")} + arguments, directory);
}

struct WorkingCopy
{
    QString root;       // the caller's directory
    QString repository; // root/repo
    QString wc;         // root/wc, the checkout the window shows
    // The files of the checkout, relative to it; the solution file s.kwp last.
    QStringList files{"clean.c", "mod.c", "upd.c", "new.c", "loose.c", "src/deep.c", "src/deepmod.c", "s.kwp"};

    // Makes it all; false (with a warning) when a command failed.
    bool make(const QString &directory)
    {
        root = QFileInfo(directory).canonicalFilePath();
        repository = root + QLatin1String("/repo");
        wc = root + QLatin1String("/wc");
        const QString other = root + QLatin1String("/wc2");
        const QString url = QLatin1String("file://") + repository;
        if (!run(QStringLiteral("svnadmin"), {QStringLiteral("create"), repository})
            || !svn({QStringLiteral("checkout"), url, wc}, root))
            return false;
        for (const char *name : {"clean.c", "mod.c", "upd.c", "src/deep.c", "src/deepmod.c"})
            if (!write(wc + QLatin1Char('/') + QLatin1String(name), QByteArray("int first;\n") + name + "\n"))
                return false;
        if (!svn({QStringLiteral("add"), QStringLiteral("clean.c"), QStringLiteral("mod.c"), QStringLiteral("upd.c"),
                  QStringLiteral("src")},
                 wc)
            || !svn({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("first")}, wc))
            return false;
        // A second checkout changes upd.c in the repository.
        if (!svn({QStringLiteral("checkout"), url, other}, root) || !write(other + QLatin1String("/upd.c"), "int second;\n")
            || !svn({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("second")}, other))
            return false;
        // The first checkout: changes, an added file, a loose file, the solution.
        return write(wc + QLatin1String("/mod.c"), "int changed;\n")
               && write(wc + QLatin1String("/src/deepmod.c"), "int changed;\n")
               && write(wc + QLatin1String("/new.c"), "int added;\n") && svn({QStringLiteral("add"), QStringLiteral("new.c")}, wc)
               && write(wc + QLatin1String("/loose.c"), "int loose;\n") && write(wc + QLatin1String("/s.kwp"), "<solution/>\n");
    }

    // An installation whose provider list names the Subversion provider
    // (copied from `library`); its directory, or empty on failure.
    QString install(const QString &library) const
    {
        const QString bin = root + QLatin1String("/install/bin/");
        if (!QDir().mkpath(bin) || !QFile::copy(library, bin + QLatin1String("libsvnprovider.so"))
            || !write(bin + QLatin1String("scproviders.xml"), "<list><p name='Subversion' dll='libsvnprovider.so'/></list>"))
            return QString();
        return root + QLatin1String("/install");
    }
};

// The source-control system of an installation with its providers loaded,
// the process's one for the object's life; its boxes are recorded, not shown.
struct ActiveSourceControl
{
    SourceCodeControlSystem system;
    RecordingSourceControlUi ui;

    explicit ActiveSourceControl(const QString &installation) : system(installation, nullptr)
    {
        sourceCodeControlSystem = &system;
        system.readProviders();
        system.loadProviders();
        SourceControl::instance().setUi(&ui);
    }
    ~ActiveSourceControl()
    {
        SourceControl::instance().setUi(nullptr);
        system.setCurrentProvider(nullptr);
        sourceCodeControlSystem = nullptr;
    }
    ActiveSourceControl(const ActiveSourceControl &) = delete;
    ActiveSourceControl &operator=(const ActiveSourceControl &) = delete;
};

// Works the connected window's refresh queues until every status is in
// (the real client takes its time: up to a minute).
inline void awaitStatuses(ProjectWindow &window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000
           && !(window.refreshQueues().isEmpty() && !window.sourceControl().statusQueryBusy && !window.sourceControl().statusRefreshPending)) {
        window.refreshNext();
        QCoreApplication::processEvents();
    }
}

} // namespace svntest
