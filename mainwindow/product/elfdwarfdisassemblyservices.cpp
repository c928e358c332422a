#include "mainwindow/product/elfdwarfdisassemblyservices.h"

#include "debugwindows/model/filedisassemblytext.h"
#include "mainwindow/product/elfdwarflumorawindow.h"
#include "project/projectsystem.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/runcommand.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QDir>
#include <QTemporaryDir>

ElfDwarfFile *ElfDwarfDisassemblyServices::openElfFile(const Path &path)
{
    return m_window.openElfFile(path);
}

void ElfDwarfDisassemblyServices::releaseElfFile(ElfDwarfFile *file)
{
    m_window.releaseElfFile(file);
}

void ElfDwarfDisassemblyServices::elfHeaderText(ElfDwarfFile *file, QStringList &lines)
{
    m_window.elfHeaderText(file, lines);
}

void ElfDwarfDisassemblyServices::disassembleSection(ElfDwarfFile *file, const ElfSection &section,
                                                     QStringList &lines, AddressLineIndex &index)
{
    m_window.disassembleSection(file, section, lines, index);
}

std::unique_ptr<LoadFileInterface> ElfDwarfDisassemblyServices::openLoadFile(const Path &path, const char *format)
{
    LoadFileFactory *factory = m_window.loadFileFactory();
    return factory ? factory->open(path.toString(), format) : nullptr;
}

QString ElfDwarfDisassemblyServices::projectProperty(ProjectElement *element, const QString &configuration,
                                                     const char *key)
{
    ProjectSystem *system = m_window.projectSystem();
    if (!system || !element)
        return QString();
    const PropertyClass *definition = system->findPropertyClass(element, QLatin1String(key));
    return definition ? system->propertyValue(element, definition, configuration) : QString();
}

void ElfDwarfDisassemblyServices::disassembleBytes(ProjectElement *, const QString &, std::uint64_t address,
                                                   QByteArrayView bytes, QStringList &lines, AddressLineIndex &index)
{
    const QStringList machine = m_window.loadFileMachineOptions();
    if (machine.isEmpty())
        throw HException(QStringLiteral("Load file disassembly not supported."));
    if (bytes.isEmpty())
        return;
    QTemporaryDir directory;
    const QString image = directory.filePath(QStringLiteral("section.bin"));
    QString error;
    if (!directory.isValid() || !writeFileAtomically(image, bytes, &error))
        throw HException(QStringLiteral("cannot write ") + image + (error.isEmpty() ? QString() : ": " + error));
    const QString program = QDir::cleanPath(m_window.objdumpProgram());
    QStringList arguments{program, QStringLiteral("-D"), QStringLiteral("-b"), QStringLiteral("binary")};
    arguments << machine << QStringLiteral("--adjust-vma=0x") + QString::number(address, 16) << image;
    QStringList output;
    QStringList errors;
    const int status = runProcess(arguments, true, QString(), &output, &errors, QByteArray(),
                                  runProcessToken(arguments), runProcessOutputLimit);
    if (status != 0 && status != runProcessOutputCut)
        throw HException(objdumpFailureLines(program, status, errors).join(QLatin1Char('\n')));
    // The heading names the scratch file, which means nothing to the user.
    output.removeIf([&](const QString &line) { return line.contains(image); });
    appendObjdumpLines(output, lines, index);
}
