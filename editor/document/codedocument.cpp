// The document's file: reading with the codec choice and the decode check,
// writing through a temporary file with backups, and the auto-recovery copy.
// A copy is held open with an exclusive record lock taken without waiting:
// only the process holding it writes, offers or deletes it, so that several
// sessions can run at once.

#include "editor/document/codedocument.h"

#include "editor/document/codeeditbackups.h"
#include "editor/document/codeeditlinereader.h"
#include "editor/document/codeedittextcodecs.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/inputfile.h"
#include "support/recordlock.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Qt's system encoding is UTF-8 on this platform (see localeTextCodec).
bool isUtf8Codec(const TextCodec &codec)
{
    return codec.encoding() == QStringConverter::Utf8 || codec.encoding() == QStringConverter::System;
}

int clampedSize(qint64 size)
{
    return int(std::min<qint64>(size, std::numeric_limits<int>::max()));
}

} // namespace

CodeDocument::CodeDocument(LanguageServer::TextDocumentInterface *serverDocument, QObject *parent)
    : QObject(parent), m_buffer(serverDocument)
{
}

CodeDocument::~CodeDocument() = default;

void CodeDocument::setPath(const Path &path, bool hasFile)
{
    m_path = path;
    m_hasFile = hasFile;
}

CodeDocument::ReadOutcome CodeDocument::readFile(const Path &path, codeedittext::ReadLines &read,
                                                 const LossyDecodingQuestion &acceptLossyDecoding)
{
    ReadOutcome outcome;
    QFile file(path.toString());
    // Through the input gate: a name given to the editor may be a link to a
    // pipe (which would block the window) or a device (which never ends).
    const QString refused = openRegularFile(file, maximumFileSize);
    if (!refused.isEmpty()) {
        outcome.error = QStringLiteral("Can't open %1 for reading").arg(path.toString())
                        + (QFileInfo::exists(path.toString()) ? QStringLiteral(": ") + refused : QString());
        return outcome;
    }
    // Opening a file, at the start too, clears what saves of it left
    // beside it when they were killed.
    removeDeadSideFiles(path.toString());
    // Taken before the bytes are read: a change made while they are read
    // leaves the file unlike this stamp, and is noticed later.
    const FileStamp stamp = FileStamp::ofDescriptor(file.handle());
    // Most files are strict UTF-8 without a mark: those go in chunks
    // straight into lines. Read, never mapped: a mapped file that another
    // process cuts short meanwhile ends the program (SIGBUS) at the first
    // page past its new end, where a read gives the bytes still there.
    QString strictCodecName = m_codecName;
    int strictMark = 0;
    // The codec the choice gives bytes of strict UTF-8 without a mark.
    const TextCodec strictCodec = codeedittext::detectCodec(strictCodecName, strictMark, QByteArray(),
                                                            m_options.autoDetectUtf8, m_options.defaultCodecSetting);
    codeedittext::Utf8Reading reading = codeedittext::Utf8Reading::NotStrictUtf8;
    bool lossyDecoding = false;
    if (isUtf8Codec(strictCodec) && codeedittext::byteOrderMarkOf(file.peek(3)) == 0)
        reading = codeedittext::readStrictUtf8Lines(file, read);
    if (reading == codeedittext::Utf8Reading::Read) {
        outcome.codec = strictCodec;
        m_codecName = strictCodecName;
        m_byteOrderMark = 0;
    } else {
        // Any other file is read whole and decoded by the chosen codec.
        read.lines.clear();
        read.longestLine = 0;
        const QByteArray bytes = reading == codeedittext::Utf8Reading::Failed || !file.seek(0) ? QByteArray()
                                                                                              : file.readAll();
        if (reading == codeedittext::Utf8Reading::Failed || file.error() != QFileDevice::NoError) {
            outcome.error = QStringLiteral("Can't read %1: %2").arg(path.toString(), file.errorString());
            return outcome;
        }
        // A refused decoding leaves the document's codec as it was, so that
        // the next save does not write the old text in the refused codec.
        const QString oldCodecName = m_codecName;
        const int oldByteOrderMark = m_byteOrderMark;
        outcome.codec = codeedittext::detectCodec(m_codecName, m_byteOrderMark, bytes, m_options.autoDetectUtf8,
                                                  m_options.defaultCodecSetting);
        codeedittext::SplitText split;
        if (isUtf8Codec(outcome.codec) && m_byteOrderMark == 0 && codeedittext::isStrictUtf8(bytes)) {
            // Strict UTF-8 decodes without loss: the lines are decoded one
            // by one in the pass that finds them.
            split = codeedittext::splitUtf8Lines(bytes);
        } else {
            const QString text = outcome.codec.decode(bytes);
            lossyDecoding = codeedittext::byteOrderMarkBytes(m_byteOrderMark) + outcome.codec.encode(text) != bytes;
            if (m_options.verifyDecode && lossyDecoding && !(acceptLossyDecoding && acceptLossyDecoding(path))) {
                m_codecName = oldCodecName;
                m_byteOrderMark = oldByteOrderMark;
                outcome.status = ReadOutcome::Refused;
                return outcome;
            }
            split = codeedittext::splitLines(text);
        }
        codeedittext::appendLines(read, split.lines);
        read.lineEnding = split.lineEnding;
        read.inconsistent = split.inconsistent;
    }
    m_fileStamp = stamp;
    m_fileWritable = !isFileWriteProtected(path.toString());
    m_fileDifferences = (lossyDecoding ? UndecodedBytes : 0) | (read.inconsistent ? UnifiedLineEndings : 0);
    m_fileByteSize = clampedSize(file.size());
    outcome.inconsistentLineEndings = read.inconsistent;
    outcome.status = ReadOutcome::Read;
    return outcome;
}

void CodeDocument::takeLines(codeedittext::ReadLines &read)
{
    m_buffer.setLines(read.lines, read.longestLine);
    takeLineEnding(read);
}

void CodeDocument::takeLineEnding(const codeedittext::ReadLines &read)
{
    // Lines that end in more than one way all end in the default now.
    m_lineEnding = read.inconsistent || read.lineEnding == 3 ? m_options.defaultLineEnding : read.lineEnding;
}

CodeDocument::ReadOutcome CodeDocument::read(const Path &path, const LossyDecodingQuestion &acceptLossyDecoding)
{
    codeedittext::ReadLines lines;
    ReadOutcome outcome = readFile(path, lines, acceptLossyDecoding);
    if (outcome.status != ReadOutcome::Read)
        return outcome;
    setPath(path, true);
    takeLines(lines);
    return outcome;
}

TextCodec CodeDocument::writeCodec() const
{
    if (std::optional<TextCodec> codec = codeedittext::textCodecForName(m_codecName.toLatin1()))
        return *codec;
    return codeedittext::defaultTextCodec(m_options.defaultCodecSetting);
}

bool CodeDocument::isEncodable() const
{
    const TextCodec codec = writeCodec();
    // A text that does not come back the same cannot be encoded.
    return std::all_of(m_buffer.lines.begin(), m_buffer.lines.end(),
                       [&codec](const auto &line) { return codec.decode(codec.encode(line->text)) == line->text; });
}

bool CodeDocument::writeDocument(QIODevice &device)
{
    if (m_lineEnding == 3)
        m_lineEnding = m_options.defaultLineEnding;
    codeedittext::TextWriter writer(device, writeCodec(), m_lineEnding);
    if (!writer.writeMark(m_byteOrderMark))
        return false;
    // Line by line into the device: no text of the whole document is made
    // besides the lines (a save to a file still collects the encoded bytes,
    // see writeToFile).
    for (const auto &line : m_buffer.lines) {
        if (!writer.writeLine(line->text))
            return false;
    }
    return true;
}

bool CodeDocument::writeToFile(const Path &path, bool keepBackups, QString &error, bool allowOwnerChange)
{
    m_inPlaceWrite = InPlaceWrite::None;
    const QString fileName = path.toString();
    QByteArray bytes;
    {
        // The encoded bytes are collected first: their count is the file's
        // size, and nothing of the old file is touched before they are whole.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writeDocument(buffer)) {
            error = QStringLiteral("Can't write %1: %2").arg(fileName, buffer.errorString());
            return false;
        }
    }
    AtomicFile file(fileName);
    if (allowOwnerChange)
        file.allowOwnerChange();
    // A file this user may write in a folder they may not is written in
    // place rather than not at all.
    file.allowWritingInPlace();
    if (!file.open()) {
        error = QStringLiteral("Can't open %1 for writing: %2").arg(fileName, file.errorString());
        return false;
    }
    if (!file.write(bytes)) {
        error = QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // Written in place, the file keeps its old contents until finishWriting:
    // the first backup gets them before, where one exists to be written.
    m_inPlaceWrite = file.overwritesInPlace()
                         ? (keepBackups && backupDepth() > 0 && keepFirstBackupInPlace(fileName, BackupNames::Bak)
                                ? InPlaceWrite::BackupKept
                                : InPlaceWrite::NoBackup)
                         : InPlaceWrite::None;
    if (!file.finishWriting()) {
        error = QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // The old file is copied aside now that the new one is complete, and
    // becomes the first backup only once the new one is in place, so that a
    // failed save leaves the backups as they were.
    const bool backups = keepBackups && !file.writesInPlace() && backupDepth() > 0;
    SaveSideFile oldCopy = backups ? copyAsideForBackup(path) : SaveSideFile();
    if (!file.commit()) {
        error = QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // The file as it stands once in place, so that this write is not taken
    // for another program's change.
    m_fileStamp = FileStamp::of(fileName);
    if (backups)
        keepAsFirstBackup(path, std::move(oldCopy));
    m_fileByteSize = clampedSize(bytes.size());
    return true;
}

// --- The auto-recovery copy

bool CodeDocument::holdRecoveryCopy(const QString &name)
{
    if (m_recovery.recoveryFile.isOpen())
        return true;
    QDir().mkpath(QFileInfo(name).absolutePath());
    m_recovery.recoveryFile.setFileName(name);
    m_recovery.name = name;
    // Opened without emptying: another session may own the copy.
    if (m_recovery.recoveryFile.open(QIODevice::ReadWrite) && !lockWholeFile(m_recovery.recoveryFile, true))
        m_recovery.recoveryFile.close();
    return m_recovery.recoveryFile.isOpen();
}

bool CodeDocument::holdExistingRecoveryCopy(const QString &name)
{
    if (m_recovery.recoveryFile.isOpen())
        m_recovery.recoveryFile.close();
    m_recovery.recoveryFile.setFileName(name);
    m_recovery.name = name;
    if (!m_recovery.recoveryFile.exists() || !m_recovery.recoveryFile.open(QIODevice::ReadWrite))
        return false;
    if (!lockWholeFile(m_recovery.recoveryFile, true)) {
        m_recovery.recoveryFile.close();
        return false;
    }
    return true;
}

QString CodeDocument::recoveryCopyText(const TextCodec &codec)
{
    m_recovery.recoveryFile.seek(0);
    return codeedittext::decodeWrittenText(codec, m_byteOrderMark, m_recovery.recoveryFile.readAll());
}

bool CodeDocument::writeRecoveryCopy()
{
    const QString name = m_recovery.name;
    // A fresh name beside the copy, made exclusively: it can be no other
    // document's copy. One left by a session that died expires as copies do.
    const QFileInfo info(name);
    QByteArray temporaryName = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName().left(200)
                                                 + QStringLiteral(".XXXXXX"));
    QString failure;
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // The descriptor stays open past the QFile: closing any descriptor
        // of the file would release the lock taken through it.
        QFile next;
        bool written = next.open(descriptor, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)
                       && lockWholeFile(next, true);
        if (!written)
            failure = QStringLiteral("cannot lock it");
        next.close();
        // Written through the descriptor, not the QFile: a write the disk
        // cuts short leaves the QFile with no error, while errno names the
        // cause (a full disk, a file too large).
        QByteArray bytes;
        if (written) {
            QBuffer buffer(&bytes);
            written = buffer.open(QIODevice::WriteOnly) && writeDocument(buffer);
            if (!written)
                failure = QStringLiteral("cannot encode the document");
        }
        if (written && !writeAllToDescriptor(descriptor, bytes.constData(), bytes.size())) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written && ::fsync(descriptor) != 0) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written && ::rename(temporaryName.constData(), QFile::encodeName(name).constData()) != 0) {
            written = false;
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
        if (written) {
            // The old copy's lock goes with its descriptor; the new one is
            // locked already.
            m_recovery.recoveryFile.close();
            if (m_recovery.recoveryFile.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
                m_recovery.failureReported = false;
                return true;
            }
            failure = m_recovery.recoveryFile.errorString();
        } else {
            ::unlink(temporaryName.constData());
        }
        ::close(descriptor);
    }
    if (!m_recovery.failureReported) {
        m_recovery.failureReported = true;
        Q_EMIT error(QStringLiteral("The auto-recovery copy %1 could not be written (%2); the previous copy is kept")
                         .arg(name, failure));
    }
    return false;
}

void CodeDocument::dropRecoveryCopy()
{
    if (m_recovery.recoveryFile.isOpen()) {
        const QString name = m_recovery.name;
        m_recovery.recoveryFile.close();
        QFile::remove(name);
        removeEmptyDirectories(QFileInfo(name).absolutePath());
    }
    m_recovery.recoveryFile.setFileName(QString());
    m_recovery.name.clear();
    m_recovery.autoRecoverySaved.reset();
}

void CodeDocument::removeExpiredRecoveryCopies(const QString &root, int keepDays)
{
    if (keepDays <= 0)
        return;
    const QDate today = QDate::currentDate();
    for (const QFileInfo &folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool deleted = false;
        for (const QFileInfo &entry : QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (entry.lastModified().date().daysTo(today) <= keepDays)
                continue;
            // A copy another running session holds is still its own.
            QFile copy(entry.filePath());
            if (!copy.open(QIODevice::ReadWrite) || !lockWholeFile(copy, true))
                continue;
            copy.close();
            deleted = QFile::remove(entry.filePath()) || deleted;
        }
        if (deleted)
            removeEmptyDirectories(folder.filePath());
    }
}
