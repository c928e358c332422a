#include "framework/documents/concretefiletypes.h"

#include "framework/documents/documentmarkuplanguagefiletype.h"
#include "framework/documents/filetypes.h"

#include "icons/images.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>
#include <QFileInfo>

ProjectFileType::ProjectFileType(FileTypeHandler *handler)
    : FileType(QString::fromUtf8(ideFamilyName()) + QStringLiteral(" Project File"), false, Load, Load, true,
               handler, projectPixmap(), NoLanguage, QString())
{
}

JavaScriptFileType::JavaScriptFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("JavaScript File"), false, Edit | Run, Edit, true, handler, nullptr, NoLanguage,
               QString())
{
}

bool JavaScriptFileType::run(const Path &file, ProjectElement *)
{
    // Through the input gate: a script named .js may be a link to a pipe or
    // a device.
    QByteArray bytes;
    const QString refused = readRegularFile(file.toString(), bytes);
    if (!refused.isEmpty()) {
        const QString text = QFileInfo::exists(file.toString())
                                 ? QStringLiteral("Can't open '%1' for reading: %2.").arg(file.toString(), refused)
                                 : QStringLiteral("Can't open '%1' for reading.").arg(file.toString());
        StudioMessageBox::message(3, guiHost()->mainWindow(), QString(), QStringLiteral("Cannot open file"), text, 1);
        return false;
    }
    // A script ends at its first zero byte, as a C string would.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return guiHost()->runScriptText(QString::fromLocal8Bit(bytes));
}

BinaryFileType::BinaryFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("Binary File"), true, View | Edit, View, false, handler, nullptr, NoLanguage, QString())
{
}

CFileType::CFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("C source file"), false, Edit, Edit, true, handler, cFilePixmap(), CLanguage,
               QStringLiteral("C"))
{
}

CppFileType::CppFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("C++ source file"), false, Edit, Edit, true, handler, cppFilePixmap(), CppLanguage,
               QStringLiteral("C++"))
{
}

HFileType::HFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("C include file"), false, Edit, Edit, true, handler, headerFilePixmap(), CLanguage,
               QStringLiteral("Header"))
{
}

AsmFileType::AsmFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("Assembly source file"), false, Edit, Edit, true, handler, assemblyFilePixmap(),
               AssemblyLanguage, QStringLiteral("Assembly"))
{
}

IncFileType::IncFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("Assembly include file"), false, Edit, Edit, true, handler, includeFilePixmap(),
               AssemblyLanguage, QString())
{
}

PackageFileType::PackageFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("Package file"), false, View, View, true, handler, nullptr, NoLanguage, QString())
{
}

PythonFileType::PythonFileType(FileTypeHandler *handler)
    : FileType(QStringLiteral("Python source file"), false, Edit, Edit, true, handler, pythonFilePixmap(),
               NoLanguage, QString())
{
}

namespace {

template <typename Type>
void registerEach(FileTypes &registry, FileTypeHandler *handler, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        registry.registerExtension(QString::fromLatin1(key), new Type(handler));
}

} // namespace

void registerStudioFileTypes(FileTypes &registry, FileTypeHandler *handler, bool cpp,
                             const QString &extraAssemblerSuffix)
{
    registerEach<ProjectFileType>(registry, handler, {"kwp", "qxProject"});
    registerEach<HtmlFileType>(registry, handler, {"htm", "html"});
    registerEach<MarkdownFileType>(registry, handler, {"md"});
    registerEach<JavaScriptFileType>(registry, handler, {"js"});
    registerEach<BinaryFileType>(registry, handler, {"bin"});
    registry.registerExtension(QStringLiteral("xml"),
                               new FileType(QStringLiteral("XML File"), false, FileType::Edit, FileType::Edit, true,
                                            handler, nullptr, FileType::NoLanguage, QString()));
    registerEach<CFileType>(registry, handler, {"c"});
    if (cpp) {
        registerEach<CppFileType>(registry, handler, {"cpp", "cxx", "cc", "cppm", "cxxm", "ccm", "ixx"});
        registerEach<HFileType>(registry, handler, {"hpp", "hxx", "hh", "", "ipp"});
    }
    registerEach<HFileType>(registry, handler, {"h"});
    // "S" lands on the key "s": the registry lower-cases its keys.
    registerEach<AsmFileType>(registry, handler, {"s", "S", "asm"});
    registerEach<IncFileType>(registry, handler, {"inc"});
    registerEach<PackageFileType>(registry, handler, {"kwq", "kwr"});
    if (!extraAssemblerSuffix.isEmpty())
        registry.registerExtension(extraAssemblerSuffix, new AsmFileType(handler));
    registerEach<PythonFileType>(registry, handler, {"py"});
}
