/*
 * Checks a file in steps before handing out a document: it must open, fit the size limit and not
 * load as empty. The QFile here serves only the checks, since FileBinaryEdit gets the path itself.
 * The first two failures fill message and may be logged.
 */
#include "editor/companions/model/binaryeditload.h"

#include "support/diagnosticlog.h"
#include "support/filebinaryedit.h"
#include "support/inputfile.h"
#include "support/path.h"

#include <QFile>
#include <QFileInfo>

namespace {

void logError(const QString &text)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", text.toLocal8Bit().constData());
}

} // namespace

BinaryLoadResult loadBinaryDocument(const Path &path, std::unique_ptr<FileBinaryEdit> &document, QString &message)
{
    message.clear();
    const QString name = path.toString();
    QFile file(name);
    const QFileInfo info(name);
    // Through the input gate: never an open of a pipe or a device.
    const QString refused = openRegularFile(file, unboundedInputFileSize);
    if (!refused.isEmpty()) {
        message = QStringLiteral("Can't open %1 for reading: %2").arg(name, refused);
        logError(message);
        return BinaryLoadResult::CannotOpen;
    }
    // The limit is inclusive: exactly 0xFFFFFFF0 bytes pass, one more is refused.
    if (quint64(info.size()) > binaryEditMaximumSize) {
        message = QStringLiteral("%1 is too large for the binary editor: it holds %2 bytes, at most %3 (0xFFFFFFF0) "
                                 "can be shown.")
                      .arg(name)
                      .arg(info.size())
                      .arg(binaryEditMaximumSize);
        logError(message);
        return BinaryLoadResult::TooLarge;
    }
    file.close();
    // Held in a local first, so an empty result is dropped and the caller's document keeps what it
    // had.
    auto loaded = std::make_unique<FileBinaryEdit>(path);
    if (loaded->size() == 0)
        return BinaryLoadResult::Empty;
    document = std::move(loaded);
    return BinaryLoadResult::Loaded;
}
