/*
 * Names the package to install when a tool below the installation directory cannot be started. The
 * program's path is made relative to that directory and looked up in a table whose rows are tried
 * in order; paths no row claims are tried as the host's GCC tools. An empty text means no package
 * is known, and the error text then gives no hint.
 */
#include "support/toolpackages.h"

#include "support/installation.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct ToolPackage
{
    const char *prefix; // below the installation directory
    // Unused places are null. A null first entry makes the row match its whole prefix, so such a
    // row must follow the narrower ones: "llvm/" placed first would also claim "llvm/bin/ld.lld".
    const char *names[9]; // file names; none: every file below the prefix
    const char *package;
};

// The ARM tool chain first: its cc1 is not the host's.
const ToolPackage toolPackages[] = {
    {"gcc/arm-none-eabi/bin/", {"cc1", "cc1plus", "lto1"}, "gcc-arm-none-eabi"},
    {"gcc/arm-none-eabi/bin/", {"as", "ld", "ar", "objcopy", "objdump", "strip", "nm", "size"},
     "binutils-arm-none-eabi"},
    {"gcc/arm-none-eabi/bin/", {"gdb"}, "gdb-multiarch"},
    {"bin/", {"cc", "cc++"}, "gcc-arm-none-eabi"},
    {"llvm/bin/", {"ld.lld"}, "lld-16"},
    {"llvm/bin/", {"clang-tidy"}, "clang-tidy"},
    {"llvm/bin/", {"clang-scan-deps"}, "clang-tools-16"},
    {"llvm/", {}, "clang-16"},
};

// The host's GCC below gcc/<triplet>/bin/.
QString hostToolPackage(const QString &relative)
{
    // "gcc/x86_64-linux-gnu/bin/cc1plus" has exactly four parts and gives "g++"; a deeper or
    // shallower path gives nothing.
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("gcc") || parts.at(2) != QLatin1String("bin"))
        return QString();
    const QString &name = parts.at(3);
    if (name == QLatin1String("cc1") || name == QLatin1String("lto1"))
        return QStringLiteral("gcc");
    if (name == QLatin1String("cc1plus"))
        return QStringLiteral("g++");
    return QStringLiteral("binutils");
}

} // namespace

QString toolPackageOf(const QString &program)
{
    const QString install = installDirectory().toString();
    if (install.isEmpty() || !QFileInfo(program).isAbsolute())
        return QString();
    // Cleaning resolves "." and ".." first, so the prefixes compare against a plain path.
    const QString relative = QDir(install).relativeFilePath(QDir::cleanPath(program));
    if (relative.startsWith(QLatin1String("..")))
        return QString();
    const QString name = QFileInfo(relative).fileName();
    for (const ToolPackage &row : toolPackages) {
        if (!relative.startsWith(QLatin1String(row.prefix)))
            continue;
        if (!row.names[0])
            return QLatin1String(row.package);
        // A name not listed here goes on to the next row, since several rows share a prefix.
        for (const char *each : row.names) {
            if (each && name == QLatin1String(each))
                return QLatin1String(row.package);
        }
    }
    return hostToolPackage(relative);
}

QString processStartErrorText(const QString &name, const QString &path)
{
    QString text = QStringLiteral("Error starting process ") + name;
    // A file that exists failed to start for another reason, so no package is suggested.
    const QString package = QFileInfo::exists(path) ? QString() : toolPackageOf(path);
    if (!package.isEmpty())
        text += QStringLiteral(" (install ") + package + QLatin1Char(')');
    return text;
}
