#include "support/settings.h"

#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/inputfile.h"
#include "support/recordlock.h"
#include "support/texthelpers.h"
#include "support/wildcard.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString lockSuffix = QStringLiteral(".lck");
const QString newSuffix = QStringLiteral(".new");
const QString backupSuffix = QStringLiteral(".bak");

QByteArray localName(const QString &path)
{
    return QFile::encodeName(path);
}

// Entities that the writer produces (or that older files hold) beyond XML's
// five predefined ones. Qt 6's reader refuses undeclared entities, which would
// make a whole settings file unreadable, so they become character references
// before parsing. "&nbsp;" reads as an ordinary space, as htmlUnescape has it.
QByteArray withEntitiesAsReferences(QByteArray bytes)
{
    bytes.replace("&middot;", "&#183;");
    bytes.replace("&nbsp;", "&#32;");
    return bytes;
}

// XML 1.0 has no place for control characters other than tab and the line
// ends, not even as references, yet a value may hold them; one such value
// would make the whole file unreadable. The file keeps them as they are, and
// the reader carries them through the parser as characters of a private-use
// plane, turned back afterwards.
constexpr char32_t controlCarrier = 0xF0000;

bool isBareControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
}

QByteArray withControlsCarried(const QByteArray &bytes)
{
    if (std::none_of(bytes.cbegin(), bytes.cend(), isBareControl))
        return bytes;
    QByteArray carried;
    carried.reserve(bytes.size() + 16);
    for (const char c : bytes) {
        if (isBareControl(c))
            carried += "&#x" + QByteArray::number(uint(controlCarrier) + uchar(c), 16) + ';';
        else
            carried += c;
    }
    return carried;
}

QString withControlsRestored(QString text)
{
    const QString lead = QString::fromUcs4(&controlCarrier, 1).left(1);
    if (!text.contains(lead))
        return text;
    QString restored;
    restored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            if (code >= controlCarrier && code < controlCarrier + 0x20) {
                restored += QChar(char16_t(code - controlCarrier));
                ++i;
                continue;
            }
        }
        restored += text.at(i);
    }
    return restored;
}

// A carriage return would turn into a line feed when read back, and a line
// end or tab in an attribute into a blank: write them as references.
QString escapedText(const QString &text)
{
    QString escaped = htmlEscape(text);
    if (escaped.contains(u'\r'))
        escaped.replace(u'\r', QStringLiteral("&#13;"));
    return escaped;
}

QString escapedAttribute(const QString &text)
{
    QString escaped = escapedText(text);
    if (escaped.contains(u'\n'))
        escaped.replace(u'\n', QStringLiteral("&#10;"));
    if (escaped.contains(u'\t'))
        escaped.replace(u'\t', QStringLiteral("&#9;"));
    return escaped;
}

// The element the reader stands on, with everything inside it, as XML text.
QString serialisedElement(QXmlStreamReader &reader)
{
    QString text;
    QXmlStreamWriter writer(&text);
    int depth = 0;
    do {
        if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement())
            --depth;
        writer.writeCurrentToken(reader);
        if (depth == 0)
            break;
        reader.readNext();
    } while (!reader.atEnd() && !reader.hasError());
    return text;
}

// The text of a "setting" element is its first child: character data as it
// reads, an element or a comment as XML text. Leaves the reader on the
// element's end tag.
QString settingText(QXmlStreamReader &reader)
{
    QString text;
    bool haveFirst = false;
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.isCharacters()) {
            // Adjacent character data (split around references) is one node.
            if (!haveFirst)
                text += reader.text();
            continue;
        }
        if (reader.isStartElement()) {
            if (!haveFirst && text.isEmpty()) {
                text = htmlUnescape(serialisedElement(reader));
                haveFirst = true;
                continue;
            }
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isComment() && !haveFirst && text.isEmpty()) {
            text = QStringLiteral("<!--") + reader.text() + QStringLiteral("-->");
        }
        if (!text.isEmpty())
            haveFirst = true;
    }
    return text;
}

bool parseSettings(const QByteArray &bytes, Settings::Entries &entries)
{
    Settings::Entries parsed;
    QXmlStreamReader reader(withControlsCarried(withEntitiesAsReferences(bytes)));
    bool sawElement = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        sawElement = true;
        if (reader.name() != QLatin1String("setting"))
            continue;
        const QString name =
            withControlsRestored(reader.attributes().value(QLatin1String("name")).toString());
        const QString text = withControlsRestored(settingText(reader));
        if (!name.isEmpty())
            parsed.insert(name, SettingValue{text, SettingValue::Stored});
    }
    if (reader.hasError() || !sawElement)
        return false;
    entries = std::move(parsed);
    return true;
}

bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(localName(path).constData(), &info) == 0;
}

// Writes the complete new file as ".new" beside the settings file and puts it
// in place of the old one, which becomes the backup. The old file is
// hard-linked to the backup name so that the settings file exists at every
// moment; where links are not possible it is renamed. On any failure the old
// file is where it was and the answer is false. The caller holds the lock.
bool replaceKeepingBackup(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    file.setTemporaryPath(path + newSuffix);
    if (!file.open() || !file.write(bytes) || !file.finishWriting())
        return false;
    if (file.writesInPlace())
        return file.commit();
    const QString backupPath = path + backupSuffix;
    if (exists(backupPath) && !QFile::remove(backupPath))
        return false;
    bool renamedAway = false;
    if (exists(path) && ::link(localName(path).constData(), localName(backupPath).constData()) != 0) {
        if (::rename(localName(path).constData(), localName(backupPath).constData()) != 0)
            return false;
        renamedAway = true;
    }
    if (!file.commit()) {
        if (renamedAway)
            ::rename(localName(backupPath).constData(), localName(path).constData());
        return false;
    }
    return true;
}

} // namespace

Settings::Settings() = default;

Settings::~Settings()
{
    if (!m_file.isEmpty())
        synchronise(true);
}

bool Settings::setFile(const Path &file)
{
    m_file = file;
    return load();
}

bool Settings::readFile(const Path &file, Entries &entries)
{
    return readFile(file, entries, nullptr);
}

// The stamp is taken while the lock is held, so that a write by another
// process right after ours cannot pass for our own.
bool Settings::readFile(const Path &file, Entries &entries, FileStamp *stamp)
{
    const QString path = file.toString();
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QTx::LockFile lock(path + lockSuffix);
    return lock.lock(lockTimeoutMilliseconds) && readHeldFile(file, entries, stamp);
}

bool Settings::readHeldFile(const Path &file, Entries &entries, FileStamp *stamp)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(file.toString(), bytes).isEmpty() || !parseSettings(bytes, entries))
        return false;
    if (stamp)
        *stamp = FileStamp::of(file.toString());
    return true;
}

QByteArray Settings::fileContents(const Entries &entries)
{
    QString text = QStringLiteral("<!DOCTYPE Tessary_Settings_File>\n<settings>\n");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it->state == SettingValue::Removed)
            continue;
        text += QStringLiteral("  <setting name=\"");
        text += escapedAttribute(it.key());
        text += QStringLiteral("\">");
        text += escapedText(it->text);
        text += QStringLiteral("</setting>\n");
    }
    text += QStringLiteral("</settings>\n");
    return text.toUtf8();
}

bool Settings::writeFile(const Path &file, const Entries &entries)
{
    return writeFile(file, entries, nullptr);
}

bool Settings::writeFile(const Path &file, const Entries &entries, FileStamp *stamp)
{
    const QString path = file.toString();
    if (path.isEmpty())
        return false;
    if (!makeDirectoryPath(file.dirPath(true)))
        return false;
    QTx::LockFile lock(path + lockSuffix);
    return lock.lock(lockTimeoutMilliseconds) && writeHeldFile(file, entries, stamp);
}

bool Settings::writeHeldFile(const Path &file, const Entries &entries, FileStamp *stamp)
{
    const QString path = file.toString();
    if (!replaceKeepingBackup(path, fileContents(entries)))
        return false;
    if (stamp)
        *stamp = FileStamp::of(file.toString());
    return true;
}

void Settings::mergeChanges(Entries &target, const Entries &local)
{
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        if (it->state == SettingValue::Removed)
            target.remove(it.key());
        else if (it->state == SettingValue::Set)
            target.insert(it.key(), SettingValue{it->text, SettingValue::Stored});
    }
}

bool Settings::load()
{
    Entries fresh;
    FileStamp stamp;
    if (!readFile(m_file, fresh, &stamp))
        return false;
    m_entries = std::move(fresh);
    m_stamp = stamp;
    m_modified = false;
    return true;
}

bool Settings::save()
{
    FileStamp stamp;
    if (!writeFile(m_file, m_entries, &stamp))
        return false;
    markSaved(stamp);
    return true;
}

void Settings::markSaved(const FileStamp &stamp)
{
    // What the file now holds is no longer a local change: a later merge
    // must not carry it over a newer change that another process saves.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->state == SettingValue::Removed) {
            it = m_entries.erase(it);
        } else {
            it->state = SettingValue::Stored;
            ++it;
        }
    }
    m_stamp = stamp;
    m_modified = false;
}

Settings::SyncResult Settings::synchronise(bool writeAlways)
{
    const FileStamp now = FileStamp::of(m_file.toString());
    if (!now.isNull() && now != m_stamp) {
        if (!m_modified)
            return load() ? SyncResult::Reread : SyncResult::Failed;
        // Another process saved meanwhile: take its file and apply the local
        // changes to it. The store changes only once the merged file is
        // written, so a failed read or write loses neither side's changes.
        // One lock period for both, so that no third write slips in between.
        QTx::LockFile lock(m_file.toString() + lockSuffix);
        if (!lock.lock(lockTimeoutMilliseconds))
            return SyncResult::Failed;
        Entries merged;
        if (!readHeldFile(m_file, merged, nullptr))
            return SyncResult::Failed;
        mergeChanges(merged, m_entries);
        FileStamp stamp;
        if (!writeHeldFile(m_file, merged, &stamp))
            return SyncResult::Failed;
        m_entries = std::move(merged);
        m_stamp = stamp;
        m_modified = false;
        return SyncResult::Reread;
    }
    if (m_modified || writeAlways)
        return save() ? SyncResult::Written : SyncResult::Failed;
    return SyncResult::Unchanged;
}

bool Settings::sync()
{
    if (m_file.isEmpty())
        return false;
    return synchronise(false) == SyncResult::Reread;
}

QString Settings::value(const QString &key, const QString &defaultValue) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend() || it->state == SettingValue::Removed)
        return defaultValue;
    return it->text;
}

bool Settings::contains(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    return it != m_entries.cend() && it->state != SettingValue::Removed;
}

bool Settings::setValue(const QString &key, const QString &text)
{
    QString previous;
    return setValue(key, text, previous);
}

bool Settings::setValue(const QString &key, const QString &text, QString &previous)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        previous = QString();
        m_entries.insert(key, SettingValue{text, SettingValue::Set});
    } else {
        const bool present = it->state != SettingValue::Removed;
        if (present && it->text == text)
            return true;
        previous = present ? it->text : QString();
        it->text = text;
        it->state = SettingValue::Set;
    }
    m_modified = true;
    return true;
}

bool Settings::remove(const QString &key)
{
    QString previous;
    return remove(key, previous);
}

bool Settings::remove(const QString &key, QString &previous)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        previous = QString();
        return true;
    }
    previous = it->text;
    it->state = SettingValue::Removed;
    m_modified = true;
    return true;
}

void Settings::reset()
{
    m_entries.clear();
    m_modified = false;
    const QString path = m_file.toString();
    if (path.isEmpty())
        return;
    // Held when it can be had; the user asked for the reset either way.
    QTx::LockFile lock(path + lockSuffix);
    lock.lock(lockTimeoutMilliseconds);
    const QString backupPath = path + backupSuffix;
    removeFile(backupPath);
    if (exists(path) && ::rename(localName(path).constData(), localName(backupPath).constData()) != 0)
        removeFile(path);
    m_stamp = FileStamp::of(m_file.toString());
}

QStringList Settings::removeMatching(const QString &pattern)
{
    // Removed keys are marked rather than erased, so that a merge with a file
    // another process saved carries the removal too.
    const QRegularExpression expression = wildcardExpression(pattern, Qt::CaseSensitive);
    QStringList removed;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->state != SettingValue::Removed && expression.match(it.key()).hasMatch()) {
            it->state = SettingValue::Removed;
            removed.append(it.key());
        }
    }
    m_modified = true;
    return removed;
}

QStringList Settings::keys() const
{
    QStringList list;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->state != SettingValue::Removed)
            list.append(it.key());
    }
    return list;
}
