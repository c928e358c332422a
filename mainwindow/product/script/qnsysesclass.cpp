#include "mainwindow/product/script/qnsysesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "project/solutionfile.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/atomicfile.h"
#include "support/digests.h"
#include "support/filesystem.h"
#include "support/inputfile.h"
#include "support/installation.h"
#include "support/runcommand.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>

enum QNSysESClass::Method : int {
    RenameFile, CopyFile, RemoveFile, FileExists, FileSize, MakeDirectory, RemoveDirectory, WriteStringToFile,
    ReadStringFromFile, WriteByteArrayToFile, ReadByteArrayFromFile, Crc32, Run, GetRunStdout, GetRunStderr,
    PackU32, UnpackU32, Popup, AppendStringToFile
};

namespace {

const HostMethodRow qnsysMethods[] = {
    {"renameFile", "QNSys.prototype.renameFile", 2, QNSysESClass::RenameFile,
     "<b>QNSys.renameFile(oldPath, newPath)</b> renames file <i>oldPath</i> to be <i>newPath</i>."},
    {"copyFile", "QNSys.prototype.copyFile", 2, QNSysESClass::CopyFile,
     "<b>QNSys.copyFile(srcPath, destPath)</b> copies file <i>srcPath</i> to <i>destPath</i>."},
    {"removeFile", "QNSys.prototype.removeFile", 1, QNSysESClass::RemoveFile,
     "<b>QNSys.removeFile(path)</b> deletes file <i>path</i>."},
    {"fileExists", "QNSys.prototype.fileExists", 1, QNSysESClass::FileExists,
     "<b>QNSys.fileExists(path)</b> returns true if file <i>path</i> exists."},
    {"fileSize", "QNSys.prototype.fileSize", 1, QNSysESClass::FileSize,
     "<b>QNSys.fileSize(path)</b> return the number of bytes in file <i>path</i>."},
    {"makeDirectory", "QNSys.prototype.makeDirectory", 1, QNSysESClass::MakeDirectory,
     "<b>QNSys.makeDirectory(path)</b> create the directory <i>path</i>."},
    {"removeDirectory", "QNSys.prototype.removeDirectory", 1, QNSysESClass::RemoveDirectory,
     "<b>QNSys.removeDirectory(path)</b> remove the directory <i>path</i>."},
    {"writeStringToFile", "QNSys.prototype.writeStringToFile", 2, QNSysESClass::WriteStringToFile,
     "<b>QNSys.writeStringToFile(path, string)</b> creates a file <i>path</i> containing <i>string</i>."},
    {"readStringFromFile", "QNSys.prototype.readStringFromFile", 1, QNSysESClass::ReadStringFromFile,
     "<b>QNSys.readStringFromFile(path)</b> returns the string contained in the file <i>path</i>."},
    {"writeByteArrayToFile", "QNSys.prototype.writeByteArrayToFile", 2, QNSysESClass::WriteByteArrayToFile,
     "<b>QNSys.writeByteArrayToFile(path, array)</b> creates a file <i>path</i> containing the byte array "
     "<i>array</i>."},
    {"readByteArrayFromFile", "QNSys.prototype.readByteArrayFromFile", 1, QNSysESClass::ReadByteArrayFromFile,
     "<b>QNSys.readByteArrayFromFile(path)</b> returns the byte array contained in the file <i>path</i>."},
    {"crc32", "QNSys.prototype.crc32", 1, QNSysESClass::Crc32,
     "<b>QNSys.crc32(array)</b> returns the CRC-32 checksum of the byte array <i>array</i>. This function computes "
     "a CRC-32 checksum on a block of data using the standard CRC-32 polynomial (0x04C11DB7) with an initial value "
     "of 0xFFFFFFFF. Note that this implementation doesn't reflect the input or the output and the result is "
     "inverted."},
    {"run", "QNSys.prototype.run", 2, QNSysESClass::Run,
     "<b>QNSys.run(cmd, wait)</b> runs command line <i>cmd</i> optionally waits for it to complete if <i>wait</i> "
     "is true."},
    {"getRunStdout", "QNSys.prototype.getRunStdout", 0, QNSysESClass::GetRunStdout,
     "<b>QNSys.getRunStdout()</b> returns the stdout output from the last <i>QNSys.run()</i> call."},
    {"getRunStderr", "QNSys.prototype.getRunStderr", 0, QNSysESClass::GetRunStderr,
     "<b>QNSys.getRunStderr()</b> returns the stderr output from the last <i>QNSys.run()</i> call."},
    {"packU32", "QNSys.prototype.packU32", 4, QNSysESClass::PackU32,
     "<b>QNSys.packU32(array, offset, number, le)</b> packs <i>number</i> into the <i>array</i> at <i>offset</i>."},
    {"unpackU32", "QNSys.prototype.unpackU32", 3, QNSysESClass::UnpackU32,
     "<b>QNSys.unpackU32(array, offset, le)</b> returns the number unpacked from the <i>array</i> at "
     "<i>offset</i>."},
    {"popup", "QNSys.prototype.popup", 1, QNSysESClass::Popup,
     "<b>QNSys.popup(text)</b> prompt the user with text and return true for yes and false for no."},
    {"appendStringToFile", "QNSys.prototype.appendStringToFile", 2, QNSysESClass::AppendStringToFile,
     "<b>QNSys.appendStringToFile(path, string)</b> appends <i>string</i> to the end of the file <i>path</i>."},
};

// The whole file, or false when it cannot be opened or read.
bool readFile(const QString &path, QByteArray *bytes)
{
    // Through the input gate: never a pipe or a device.
    return readRegularFile(path, *bytes).isEmpty();
}

ESName *indexName(qint64 index)
{
    return esIntern(QString::number(index));
}

} // namespace

bool askYesNoOnConsole(const QString &text, std::FILE *input, std::FILE *output)
{
    std::fputs(text.toLatin1().constData(), output);
    char line[64];
    for (;;) {
        std::fputs("[yes/no] ", output);
        std::fflush(output);
        if (!std::fgets(line, sizeof line, input))
            return false; // the end of the input: nobody can answer yes
        const QByteArray answer = QByteArray(line).toLower();
        if (answer == "yes\n")
            return true;
        if (answer == "no\n")
            return false;
    }
}

QNSysESClass::QNSysESClass() : ESClass("QNSys") {}

QNSysESClass::~QNSysESClass() = default;

void QNSysESClass::setConsoleStreams(std::FILE *input, std::FILE *output)
{
    m_input = input;
    m_consoleOutput = output;
}

bool QNSysESClass::askOnConsole(const QString &text)
{
    return askYesNoOnConsole(text, m_input ? m_input : stdin, m_consoleOutput ? m_consoleOutput : stdout);
}

ESObject *QNSysESClass::makePrototype(ESContext *context)
{
    return makeHostObject(context, this, qnsysMethods);
}

void QNSysESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    Q_UNUSED(thisObject);
    writeHostResult(arguments, dispatch(context, function->methodId, argumentCount, arguments));
}

ESValue QNSysESClass::run(ESContext *context, const ESValue &command, const ESValue &wait)
{
    const QStringList words = splitCommandLine(hostvalue::text(context, command));
    if (!context->toBoolean(wait))
        return ESValue::number(runProcess(words, false, QString()));
    m_output.clear();
    m_errors.clear();
    // The run's own token: a stop of the script ends the command too.
    return ESValue::number(
        runProcess(words, true, QString(), &m_output, &m_errors, QByteArray(), context->cancellation()));
}

ESValue QNSysESClass::writeByteArrays(ESContext *context, int argumentCount, const ESValue *arguments)
{
    AtomicFile file(hostvalue::text(context, ESContext::argument(argumentCount, arguments, 0)));
    if (!file.open())
        return ESValue::boolean(false);
    // A wrong argument keeps the bytes before it in the file.
    auto keepWritten = qScopeGuard([&file] { file.commit(); });
    const int last = qMax(argumentCount, 2);
    for (int i = 1; i < last; ++i) {
        int count = 0;
        const std::unique_ptr<char[]> bytes =
            context->byteArrayArgument(ESContext::argument(argumentCount, arguments, i), &count);
        if (count > 0)
            file.write(bytes.get(), count);
    }
    keepWritten.dismiss();
    return ESValue::boolean(file.commit());
}

HostResult QNSysESClass::dispatch(ESContext *context, int methodId, int argumentCount, ESValue *arguments)
{
    auto argument = [&](int index) { return ESContext::argument(argumentCount, arguments, index); };
    auto path = [&](int index) { return hostvalue::text(context, argument(index)); };
    switch (methodId) {
    case RenameFile:
        return ESValue::boolean(std::rename(QFile::encodeName(path(0)).constData(),
                                            QFile::encodeName(path(1)).constData()) == 0);
    case CopyFile: return ESValue::boolean(copyFile(path(0), path(1), false));
    case RemoveFile: return ESValue::boolean(removeFile(path(0)));
    case FileExists: return ESValue::boolean(QFileInfo::exists(path(0)));
    case FileSize: {
        QFile file(path(0));
        return hostvalue::uint32(openRegularFile(file, unboundedInputFileSize).isEmpty() ? quint32(file.size()) : 0);
    }
    case MakeDirectory: return ESValue::boolean(makeDirectoryPath(path(0)));
    case RemoveDirectory: return ESValue::boolean(removeDirectory(path(0)));
    case WriteStringToFile:
        return ESValue::boolean(writeFileAtomically(path(0), hostvalue::text(context, argument(1)).toLocal8Bit()));
    case AppendStringToFile: {
        QByteArray bytes;
        if (QFileInfo::exists(path(0)) && !readFile(path(0), &bytes))
            return ESValue::boolean(false);
        bytes += hostvalue::text(context, argument(1)).toLocal8Bit();
        return ESValue::boolean(writeFileAtomically(path(0), bytes));
    }
    case ReadStringFromFile: {
        QByteArray bytes;
        return readFile(path(0), &bytes) ? hostvalue::string(context, QString::fromLocal8Bit(bytes))
                                         : ESValue::undefined();
    }
    case WriteByteArrayToFile: return writeByteArrays(context, argumentCount, arguments);
    case ReadByteArrayFromFile: {
        QByteArray bytes;
        if (!readFile(path(0), &bytes))
            return ESValue::undefined();
        return hostvalue::byteArray(context, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                    quint64(bytes.size()));
    }
    case Crc32: {
        int count = 0;
        const std::unique_ptr<char[]> bytes = context->byteArrayArgument(argument(0), &count);
        return count > 0 ? hostvalue::uint32(crc32(bytes.get(), std::size_t(count))) : ESValue::undefined();
    }
    case Run: return run(context, argument(0), argument(1));
    case GetRunStdout: return hostvalue::string(context, m_output.join(QLatin1Char('\n')));
    case GetRunStderr: return hostvalue::string(context, m_errors.join(QLatin1Char('\n')));
    case PackU32: {
        if (!argument(0).isObject())
            return HostResult::none();
        ESObject *array = argument(0).objectValue();
        const qint64 offset = context->toInt32(argument(1));
        const quint32 value = quint32(context->toInt32(argument(2)));
        const bool little = context->toBoolean(argument(3));
        for (int i = 0; i < 4; ++i) {
            const int shift = little ? 8 * i : 24 - 8 * i;
            context->put(array, indexName(offset + i), ESValue::number((value >> shift) & 0xFF));
        }
        return ESValue::undefined();
    }
    case UnpackU32: {
        if (!argument(0).isObject())
            return HostResult::none();
        ESObject *array = argument(0).objectValue();
        const qint64 offset = context->toInt32(argument(1));
        const bool little = context->toBoolean(argument(2));
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const ESValue element = array->objectClass->get(context, array, indexName(offset + i));
            const quint32 byte = context->toUint32(element) & 0xFF;
            value |= byte << (little ? 8 * i : 24 - 8 * i);
        }
        return hostvalue::uint32(value);
    }
    case Popup: {
        const QString text = hostvalue::text(context, argument(0));
        if (isConsoleApplication())
            return ESValue::boolean(askOnConsole(text));
        const ESValue title = argument(1);
        const QString caption =
            title.isUndefined() ? QStringLiteral("QNSys.popup") : hostvalue::text(context, title);
        return ESValue::boolean(m_prompt && m_prompt->askYesNo(caption, text));
    }
    default: return ESValue::undefined();
    }
}
