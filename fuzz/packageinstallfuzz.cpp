/*
 * Installs an archive through a PackageSystem that lives as long as the process, with the user's
 * replies queued in advance. Before each install the directory is emptied, the installed packages
 * are reloaded and the old replies are dropped, so that an input does not inherit packages or
 * answers from the one before.
 */
#include "fuzz/packageinstallfuzz.h"

#include "fuzz/scratchfile.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "support/filesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Members are initialised in the order they are declared: directory needs parent, and system needs
// macros.
struct Sandbox {
    QTemporaryDir parent;
    QString directory = parent.filePath(QStringLiteral("sandbox"));
    MacroTable macros;
    PackageSystem system {nullptr, macros};
    ScriptedPackageUi ui;

    Sandbox()
    {
        QDir().mkpath(directory);
        system.setUi(&ui);
        system.setDestinationDirectory(directory, true);
    }
};

const int answers[] = {PackageUi::Yes, PackageUi::YesToAll, PackageUi::No, PackageUi::NoToAll,
                       PackageUi::Cancel, PackageUi::Ok, 0, PackageUi::Yes};

} // namespace

int fuzzPackageInstall(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static Sandbox sandbox;
    const QString archive = scratchFileWith(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    if (archive.isEmpty())
        return 0;
    removeDirectoryTree(sandbox.directory);
    QDir().mkpath(sandbox.directory);
    sandbox.system.loadInstalledPackages(); // an empty table
    sandbox.ui.messageAnswers.clear();
    sandbox.ui.shown.clear();
    // Modulo 8 this sequence visits each index once before repeating, so the low three bits of the
    // byte only choose where it starts. From 0 the indices are 0, 3, 2, 5, 4, 7, 6, 1.
    unsigned seed = data[0];
    for (int i = 0; i < 8; ++i) {
        sandbox.ui.messageAnswers.append(answers[seed % 8]);
        seed = seed * 5 + 3;
    }
    sandbox.ui.directoryAnswer = (data[0] & 0x80) ? sandbox.directory + QStringLiteral("/chosen") : QString();
    PackageInstallOptions options;
    options.fileName = archive;
    options.packageName = QStringLiteral("fuzz");
    if (sandbox.system.install(options))
        sandbox.system.removePackage(options.packageName);
    // The hidden and system filters make dot files and broken links count too.
    const QStringList beside = QDir(sandbox.parent.path())
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (beside != QStringList {QStringLiteral("sandbox")})
        std::abort();
    // isDir() follows links, so a link to a folder needs its own test.
    if (QFileInfo(sandbox.directory).isSymLink() || !QFileInfo(sandbox.directory).isDir())
        std::abort();
    return 0;
}
