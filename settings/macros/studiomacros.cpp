/*
 * Derives where the user's data lives and publishes the product's names, versions and directories
 * as system macros in a table handed in by the caller. Three values outlive the calls: the root
 * user directory, the source of global macros and the table last used for packages. The root must
 * be settled before the studio macros are defined, because their user directory is computed from
 * it and stored. The package directories come next, since their text is expanded with the table as
 * it then stands. Further code compares a path with the installation directory and dates the
 * installation from its folders.
 */
#include "settings/macros/studiomacros.h"

#include "settings/macros/macrotable.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "support/path.h"
#include "support/productidentity.h"

#include <QFileInfo>

namespace {

// A static inside the function is built at the first call, so code running during static
// initialisation can already use it.
QString &storedRootUserDirectory()
{
    static QString directory;
    return directory;
}

GlobalMacroSource &globalMacroSource()
{
    static GlobalMacroSource source;
    return source;
}

MacroTable *rememberedPackageTable = nullptr;

struct StudioMacro
{
    const char *name;
    const char *value;
    const char *description;
};

// The fixed names of the product's programs and files.
const StudioMacro fixedStudioMacros[] = {
    {"StudioExeName", "lumora", "The filename of the studio executable."},
    {"StudioBuildToolExeName", "torrbuild", "The filename of the build tool executable."},
    {"StudioBuildToolName", "TorrBuild", "The name of the build tool executable."},
    {"StudioScriptToolExeName", "torrscript", "The filename of the script tool executable."},
    {"StudioScriptToolName", "TorrScript", "The name of the script tool executable."},
    {"StudioSimulatorExeName", "torrsim", "The filename of the simulator executable."},
    {"StudioSimulatorName", "TorrSim", "The name of the simulator executable."},
    {"StudioArchiveFileExt", "kwr", "The filename extension of a studio archive file."},
    {"StudioPackageFileExt", "kwq", "The filename extension of a studio package file."},
    {"StudioProjectFileExt", "kwp", "The filename extension of a studio project file."},
    {"StudioSessionFileExt", "kws", "The filename extension of a studio session file."},
};

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

void setRootUserDirectory(const QString &directory)
{
    storedRootUserDirectory() = directory;
}

QString rootUserDirectory()
{
    // Bound by reference, so the fallback chosen below is kept, and a later change of the
    // environment variable has no effect while the stored text is non-empty.
    QString &stored = storedRootUserDirectory();
    if (stored.isEmpty()) {
        // A variable that is set but empty still wins over the company folder. The stored text
        // then stays empty, so the next call asks the environment again.
        if (qEnvironmentVariableIsSet("TESSARY_ROOT_USER_DIR"))
            stored = qEnvironmentVariable("TESSARY_ROOT_USER_DIR");
        else
            stored = userLibrarySubdirectory(text(companyName()));
    }
    return stored;
}

QString userDataDirectory()
{
    return rootUserDirectory() + u'/' + text(productFullName()) + QLatin1String("/v")
         + QString::number(productMajorVersion());
}

void setGlobalMacroSource(GlobalMacroSource source)
{
    globalMacroSource() = std::move(source);
}

void defineStudioMacros(MacroTable &table, const QString &installationDirectory)
{
    table.setSystemMacro(QStringLiteral("StudioMajorVersion"), QString::number(productMajorVersion()),
                         QStringLiteral("The major release version of software."));
    table.setSystemMacro(QStringLiteral("StudioMinorVersion"), QString::number(productMinorVersion()),
                         QStringLiteral("The minor release version of software."));
    table.setSystemMacro(QStringLiteral("StudioRevision"), QString::number(productPatchVersion()),
                         QStringLiteral("The release revision of software."));
    table.setSystemMacro(QStringLiteral("StudioName"), ideProductName(), QStringLiteral("The full name of studio."));
    table.setSystemMacro(QStringLiteral("StudioNameShort"), ideFamilyName(),
                         QStringLiteral("The short name of studio."));
    table.setSystemMacro(QStringLiteral("Platform"), text(productTargetName()).toLower(),
                         QStringLiteral("The target platform."));
    // Listed nowhere: it has a value but no definition.
    table.setSystemMacro(QStringLiteral("ProductName"),
                         text(ideProductName()).replace(QLatin1String("Lumora"), QLatin1String("Tessary")));
    table.setSystemMacro(QStringLiteral("ProductNameShort"), productFamilyName(),
                         QStringLiteral("The product name."));
    table.setSystemMacro(QStringLiteral("StudioDir"), Path(installationDirectory),
                         QStringLiteral("The install directory of the product."));
    // Computing this value also settles the root user directory if nothing has yet. The macro
    // holds the resulting path, so a later setRootUserDirectory does not reach it until the macros
    // are defined again.
    table.setSystemMacro(QStringLiteral("StudioUserDir"), Path(userDataDirectory()),
                         QStringLiteral("The directory containing the user data."));
    table.setSystemMacro(QStringLiteral("HomeDir"), Path(homeDirectory()),
                         QStringLiteral("Path to users home directory."));
    table.setSystemMacro(QStringLiteral("DesktopDir"), Path(desktopDirectory()),
                         QStringLiteral("Path to users desktop directory."));
    table.setSystemMacro(QStringLiteral("DocumentsDir"), Path(documentsDirectory()),
                         QStringLiteral("Path to users documents directory."));
    for (const StudioMacro &macro : fixedStudioMacros)
        table.setSystemMacro(text(macro.name), macro.value, text(macro.description));

    QStringList items;
    // An empty std::function throws when called, hence the test before the call.
    if (globalMacroSource() && globalMacroSource()(items))
        table.setGlobalMacros(parseMacroDefinitions(items));
}

MacroTable *packageMacroTable()
{
    return rememberedPackageTable;
}

void setPackageMacroTable(MacroTable *table)
{
    rememberedPackageTable = table;
}

void setPackagesDirectory(MacroTable &table, const QString &directory)
{
    rememberedPackageTable = &table;
    // Macros in the text resolve against what the table holds now, so a directory given as
    // $(StudioUserDir)/packages needs defineStudioMacros to have run. With /data/packages the
    // three macros name /data/packages, /data/packages/targets and /data/packages/samples.
    const QString packages = table.expandMacros(directory);
    const Path targets = Path(packages + QLatin1String("/targets"));
    table.setSystemMacro(QStringLiteral("PackagesDir"), Path(packages),
                         QStringLiteral("Path to the users packages directory."));
    table.setSystemMacro(QStringLiteral("TargetsDir"), targets,
                         QStringLiteral("Path to the targets subdirectory of the packages directory."));
    table.setSystemMacro(QStringLiteral("SamplesDir"), Path(packages + QLatin1String("/samples")),
                         QStringLiteral("Path to the samples subdirectory of the packages directory."));

    // A failure here shows as the failure to create the file below.
    const QString targetsText = targets.toString();
    if (!QFileInfo(targetsText).isDir())
        makeDirectoryPath(targetsText);

    const QString frequencies = targetsText + QLatin1String("/frequencies.xml");
    // An existing file is left alone, so the user's own entries survive later calls.
    if (QFileInfo::exists(frequencies))
        return;
    // The macro reference is written out literally, not expanded, so the file does not tie itself
    // to one installation directory.
    static const char contents[] = "<envelope>\n"
                                   "  <include filename=\"$(StudioDir)/targets/frequencies.xml\"/>\n"
                                   "</envelope>\n";
    // sizeof counts the literal's terminating zero byte, which must not reach the file.
    if (!writeFileAtomically(frequencies, QByteArrayView(contents, qsizetype(sizeof contents - 1))))
        throw HException(QStringLiteral("cannot create ") + frequencies);
}

namespace {

QString comparablePath(const QString &text)
{
    return normalisedPath(toForwardSlashes(text));
}

} // namespace

bool isInsideInstallDirectory(const QString &path)
{
    const QString installText = installDirectory().toString();
    // An unset directory has to be ruled out here: an empty text below stands for the root, which
    // contains every absolute path.
    if (installText.isEmpty())
        return false;
    // The root folds to an empty text, so every absolute path is inside it.
    const QString install = comparablePath(installText);
    const QString candidate = comparablePath(path);
    return isSameOrBelowDirectory(candidate, install);
}

QDateTime installDate()
{
    static bool found = false;
    static QDateTime date;
    if (found)
        return date;
    // Set before the search, so a search that finds no folder is kept too and the null date is
    // returned from then on. The installation directory therefore has to be known before the first
    // call.
    found = true;
    const QString base = installDirectory().toString();
    for (const char *folder : {"bin", "html", "html/images", "include", "lib"}) {
        const QFileInfo info(base + u'/' + QLatin1String(folder));
        if (!info.isDir())
            continue;
        // Not every Linux file system records a birth time; the inode change
        // time is the closest it keeps.
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.metadataChangeTime();
        // The null test lets the first folder found supply the starting value. With bin from 10
        // March and lib from 2 March the result is 2 March.
        if (date.isNull() || created < date)
            date = created;
    }
    return date;
}

QString activeToolchainDirectory()
{
    return QString();
}
