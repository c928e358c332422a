#pragma once

// A temporary installation tree for tests that run build commands: its bin/
// holds the installation's own small command programs (cp, rm, mv, mkdir,
// chmod, echo) as links to the system's coreutils, and it becomes the
// installation directory of the test program (it stays so after the tree is
// gone). Tests of tool chains add their own programs with addLink or
// addScript.

#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class InstallationTree
{
public:
    InstallationTree()
    {
        m_valid = m_directory.isValid() && QDir(m_directory.path()).mkpath(QStringLiteral("bin"));
        for (const char *name : {"cp", "rm", "mv", "mkdir", "chmod", "echo"}) {
            const QString program = QStandardPaths::findExecutable(QLatin1String(name));
            m_valid = m_valid && !program.isEmpty() && addLink(QLatin1String(name), program);
        }
        // The installation directory is the one above the executable's.
        setInstallDirectory(binDirectory() + QStringLiteral("/tessary"), 1);
    }

    // False when the tree or one of its links could not be made.
    bool isValid() const { return m_valid; }
    QString root() const { return QDir(m_directory.path()).canonicalPath(); }
    QString binDirectory() const { return root() + QStringLiteral("/bin"); }
    QString programPath(const QString &name) const { return binDirectory() + QLatin1Char('/') + name; }

    // bin/<name> as a symbolic link to the target.
    bool addLink(const QString &name, const QString &target)
    {
        return QFile::link(target, programPath(name));
    }
    // A symbolic link at a path below the root ("llvm" to an LLVM
    // installation's directory), making the directories above it.
    bool addLinkAt(const QString &relativePath, const QString &target)
    {
        const QString path = root() + QLatin1Char('/') + relativePath;
        return QDir().mkpath(QFileInfo(path).path()) && QFile::link(target, path);
    }
    // bin/<name> as an executable shell script with the text after "#!/bin/sh".
    bool addScript(const QString &name, const QByteArray &text)
    {
        return addScriptAt(QStringLiteral("bin/") + name, text);
    }
    // The same at a path below the root ("llvm/bin/<tool>"), making its
    // directories.
    bool addScriptAt(const QString &relativePath, const QByteArray &text)
    {
        const QString path = root() + QLatin1Char('/') + relativePath;
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + text) < 0)
            return false;
        file.close();
        return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                   | QFileDevice::ExeOther);
    }

    // The cross tool chain of ARM targets as the installation holds it:
    // gcc/arm-none-eabi/bin with the binutils (Debian's unprefixed ones)
    // and the compilers proper that arm-none-eabi-gcc runs, "llvm" as the
    // LLVM 16 directory and, when a path is given, bin/mkld as a link to
    // that generator. Every tool is found through the programs on the
    // search path, never at a fixed version's path. Answers what is
    // missing, or an empty text.
    QString addArmToolchain(const QString &mkld = QString())
    {
        const QString bin = QStringLiteral("gcc/arm-none-eabi/bin/");
        const QString driver = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
        if (driver.isEmpty())
            return QStringLiteral("arm-none-eabi-gcc is missing (package gcc-arm-none-eabi)");
        // The unprefixed binutils lie beside the assembler the driver runs.
        const QString assembler = programOfDriver(driver, QStringLiteral("as"));
        if (assembler.isEmpty())
            return QStringLiteral("the unprefixed as is missing (package binutils-arm-none-eabi)");
        const QString binutils = QFileInfo(assembler).path() + QLatin1Char('/');
        for (const char *tool : {"as", "ld", "ar", "objcopy", "objdump", "strip"}) {
            const QString target = binutils + QLatin1String(tool);
            if (!QFileInfo::exists(target))
                return target + QStringLiteral(" is missing (package binutils-arm-none-eabi)");
            if (!addLinkAt(bin + QLatin1String(tool), target))
                return QStringLiteral("cannot link ") + bin + QLatin1String(tool);
        }
        for (const char *program : {"cc1", "cc1plus", "lto1"}) {
            const QString path = programOfDriver(driver, QLatin1String(program));
            if (path.isEmpty())
                return QLatin1String(program) + QStringLiteral(" is missing (package gcc-arm-none-eabi)");
            if (!addLinkAt(bin + QLatin1String(program), path))
                return QStringLiteral("cannot link ") + bin + QLatin1String(program);
        }
        // clang-16 is a link into the LLVM 16 directory: <llvm>/bin/clang.
        const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-16"));
        if (clang.isEmpty())
            return QStringLiteral("clang-16 is missing (package clang-16)");
        const QString llvm = QFileInfo(QFileInfo(QFileInfo(clang).canonicalFilePath()).path()).path();
        if (!QFileInfo::exists(llvm + QStringLiteral("/bin/clang")))
            return QStringLiteral("no LLVM directory holds ") + clang + QStringLiteral(" (package clang-16)");
        if (!addLinkAt(QStringLiteral("llvm"), llvm))
            return QStringLiteral("cannot link llvm");
        if (!mkld.isEmpty() && !addLink(QStringLiteral("mkld"), mkld))
            return QStringLiteral("cannot link bin/mkld");
        return QString();
    }

private:
    // The canonical path of a program the compiler driver runs, or an empty
    // text when the driver does not know it.
    static QString programOfDriver(const QString &driver, const QString &program)
    {
        QProcess query;
        query.start(driver, {QStringLiteral("-print-prog-name=") + program});
        const QString path =
            query.waitForFinished(30000) ? QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed() : QString();
        if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
            return QString();
        return QFileInfo(path).canonicalFilePath();
    }

    QTemporaryDir m_directory;
    bool m_valid = false;
};
