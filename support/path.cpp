#include "support/path.h"

#include "support/filesystem.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>

static const QChar separator = QLatin1Char('/');

static bool hasPlainComponents(const QString &text)
{
    return hasPlainComponents(reinterpret_cast<const char16_t *>(text.constData()), text.size());
}

// Folds the empty, "." and ".." components of a text that has some (see
// hasPlainComponents). Returns true and fills `out` only when the text
// changes.
static bool foldInto(const QString &text, QString &out)
{
    QList<QStringView> kept;
    int named = 0;
    bool changed = false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = text.indexOf(separator, start);
        const qsizetype end = slash < 0 ? text.size() : slash;
        const QStringView part = QStringView(text).mid(start, end - start);
        if (part == u"..") {
            if (named > 0) {
                kept.removeLast();
                --named;
                changed = true;
            } else {
                kept.append(part);
            }
        } else if (part.isEmpty()) {
            if (slash == 0)
                kept.append(part); // the leading '/'
            else
                changed = true;
        } else if (part == u".") {
            changed = true;
        } else {
            kept.append(part);
            ++named;
        }
        if (slash < 0)
            break;
        start = slash + 1;
    }
    if (!changed)
        return false;
    // Only the leading '/' is left: the text names the root ("/", "//",
    // "/a/..") and stays the root rather than becoming empty.
    if (kept.size() == 1 && kept.front().isEmpty()) {
        out = QString(separator);
        return true;
    }
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += kept[i];
    }
    out = joined;
    return true;
}

QString normalisedPath(const QString &text)
{
    // Most names the build passes have nothing to fold: they are answered
    // exactly as given.
    QString out;
    return !hasPlainComponents(text) && foldInto(text, out) ? out : text;
}

bool isSameOrBelowDirectory(const QString &path, const QString &directory)
{
    if (!path.startsWith(directory))
        return false;
    return path.size() == directory.size() || directory.endsWith(separator) || path.at(directory.size()) == separator;
}

QString toForwardSlashes(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\\'), separator);
    if (result.endsWith(separator) && result.size() > 1)  // the root keeps its '/'
        result.chop(1);
    return result;
}

bool samePath(const QString &a, const QString &b)
{
    return normalisedPath(a) == normalisedPath(b);
}

bool isPathSeparator(QChar c)
{
    return c == separator;
}

// Empty, but a text all the same: toString() is never a null string.
Path::Path() : m_text(QStringLiteral("")) {}

Path::Path(const QString &text)
{
    setPath(text);
}

Path Path::fromUtf8(QByteArrayView bytes)
{
    return Path(QString::fromUtf8(bytes));
}

// A copy takes the text, never the file information (see the class comment).
Path::Path(const Path &other) : m_text(other.m_text), m_plain(other.m_plain), m_givenEmpty(other.m_givenEmpty) {}

Path::Path(Path &&other) noexcept = default;

Path &Path::operator=(const Path &other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_plain = other.m_plain;
        m_givenEmpty = other.m_givenEmpty;
        m_info.reset();
    }
    return *this;
}

Path &Path::operator=(Path &&other) noexcept = default;

Path::~Path() = default;

void Path::setPath(const QString &text)
{
    m_givenEmpty = text.isEmpty();
    m_plain = hasPlainComponents(text);
    QString folded;
    m_text = !m_plain && foldInto(text, folded) ? folded : text;
    m_info.reset();
}

Path Path::appendedToName(const QString &text) const
{
    return Path(QString(m_text + text));
}

Path Path::operator/(const QString &tail) const
{
    const QString &head = normalisedText();
    if (head.isEmpty())
        return Path(tail);
    if (head.endsWith(separator))  // the root
        return Path(QString(head + tail));
    return Path(QString(head + separator + tail));
}

Path Path::operator/(const Path &tail) const
{
    return *this / tail.toString();
}

QFileInfo &Path::info() const
{
    if (!m_info)
        m_info = std::make_unique<QFileInfo>(m_text);
    return *m_info;
}

QString Path::toString() const
{
    return normalisedText();
}

QByteArray Path::toUtf8() const
{
    return normalisedText().toUtf8();
}

bool Path::isEmpty() const
{
    return m_givenEmpty;
}

bool Path::operator==(const Path &other) const
{
    return m_text == other.m_text;
}

bool Path::operator<(const Path &other) const
{
    return m_text < other.m_text;
}

bool Path::endsWith(const Path &other) const
{
    return normalisedText().endsWith(other.normalisedText(), Qt::CaseSensitive);
}

bool Path::exists() const
{
    refresh();
    return info().exists();
}

bool Path::isWritable() const
{
    refresh();
    return info().isWritable();
}

bool Path::isReadable() const
{
    refresh();
    return info().isReadable();
}

QDateTime Path::created() const
{
    refresh();
    return info().birthTime();
}

QDateTime Path::lastModified() const
{
    refresh();
    return info().lastModified();
}

QDateTime Path::lastRead() const
{
    refresh();
    return info().lastRead();
}

void Path::refresh() const
{
    info().refresh();
}

QString Path::filePath() const
{
    return info().filePath();
}

QString Path::absoluteFilePath() const
{
    // An absolute name with nothing to fold is its own absolute name:
    // QFileInfo answers it as it stands (a NUL in it only adds a warning
    // there, so such a name goes to QFileInfo).
    const QString &text = normalisedText();
    if (text.startsWith(QLatin1Char('/'))
        && (m_plain || hasPlainComponents(text))
        && !QStringView(text).contains(QChar(0)))
        return text;
    return info().absoluteFilePath();
}

QString Path::fileName() const
{
    // What QFileInfo answers for a plain name, without making one.
    const QString &text = normalisedText();
    if (hasFileEnginePrefix(text))
        return info().fileName();
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file name's parts as QFileInfo cuts them, without making one, for a
// name it takes as it stands: not empty and without a file engine's prefix.
// The name is what follows the last '/'; the complete base name ends at its
// last '.', the suffix follows that dot (none without a dot).
bool Path::hasPlainFileInfo() const
{
    const QString &text = normalisedText();
    return !text.isEmpty() && !hasFileEnginePrefix(text);
}

QString Path::baseName(bool complete) const
{
    if (!complete || !hasPlainFileInfo())
        return complete ? info().completeBaseName() : info().baseName();
    return plainCompleteBaseName().toString();
}

QStringView Path::completeBaseName(QString &room) const
{
    if (!hasPlainFileInfo()) {
        room = info().completeBaseName();
        return room;
    }
    return plainCompleteBaseName();
}

QStringView Path::plainCompleteBaseName() const
{
    const QString &text = normalisedText();
    const qsizetype nameStart = text.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return QStringView(text).sliced(nameStart, dot < nameStart ? text.size() - nameStart : dot - nameStart);
}

QString Path::suffix(bool complete) const
{
    if (complete || !hasPlainFileInfo())
        return complete ? info().completeSuffix() : info().suffix();
    const QString &text = normalisedText();
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < text.lastIndexOf(QLatin1Char('/')))
        return QString();
    return text.mid(dot + 1);
}

QString Path::dirPath(bool absolute) const
{
    if (absolute || !hasPlainFileInfo())
        return absolute ? info().absolutePath() : info().path();
    const QString &text = normalisedText();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString(QLatin1Char('.'));
    if (slash == 0)
        return QString(QLatin1Char('/'));
    return text.left(slash);
}

QDir Path::dir(bool absolute) const
{
    return absolute ? info().absoluteDir() : info().dir();
}

bool Path::isDir() const
{
    return info().isDir();
}

qint64 Path::size() const
{
    return info().size();
}

bool Path::isRelative() const
{
    return info().isRelative();
}

static QStringList splitComponents(const QString &text)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

QStringList Path::components(bool absolute) const
{
    if (normalisedText().isEmpty())
        return {};
    return splitComponents(absolute ? absoluteFilePath() : filePath());
}

QStringList Path::dirComponents(bool absolute) const
{
    if (normalisedText().isEmpty())
        return {};
    return splitComponents(dirPath(absolute));
}

static bool hasWildcard(QStringView part)
{
    return part.contains(u'*') || part.contains(u'?');
}

static void expandFrom(const QString &text, qsizetype start, QList<Path> &result)
{
    for (;;) {
        const qsizetype slash = text.indexOf(separator, start);
        const bool last = slash < 0;
        const QString part = text.mid(start, (last ? text.size() : slash) - start);
        if (!hasWildcard(part)) {
            if (last) {
                if (QFileInfo::exists(text))
                    result.append(Path(text));
                return;
            }
            start = slash + 1;
            continue;
        }
        const QString prefix = text.left(start);
        QDir dir(prefix.isEmpty() ? QStringLiteral(".") : prefix);
        dir.setNameFilters(QDir::nameFiltersFromString(part));
        dir.setFilter(last ? (QDir::Dirs | QDir::Files) : QDir::Dirs);
        dir.setSorting(QDir::Unsorted);
        const QString rest = last ? QString() : text.mid(slash);
        for (const QString &entry : dir.entryList()) {
            if (entry == QLatin1String(".") || entry == QLatin1String(".."))
                continue;
            if (last)
                result.append(Path(QString(prefix + entry)));
            else
                expandFrom(prefix + entry + rest, prefix.size() + entry.size() + 1, result);
        }
        return;
    }
}

void Path::expandWildcards(QList<Path> &result) const
{
    expandFrom(normalisedText(), 0, result);
}

bool Path::hasWildcards() const
{
    return hasWildcard(normalisedText());
}

size_t qHash(const Path &path, size_t seed)
{
    return qHash(path.toString(), seed);
}

bool relativePath(const QString &baseDir, const QString &targetDir, QString &out)
{
    out.clear();
    if (targetDir == QLatin1String("."))
        return true;
    const QStringList base = splitComponents(QFileInfo(baseDir).absoluteFilePath());
    const QStringList target = splitComponents(QFileInfo(targetDir).absoluteFilePath());
    if (base.isEmpty() || target.isEmpty())
        return false;
    qsizetype common = 0;
    while (common < base.size() && common < target.size() && base[common] == target[common])
        ++common;
    if (common == 0)
        return false;
    QString result;
    for (qsizetype i = common; i < base.size(); ++i)
        result += QLatin1String("../");
    for (qsizetype i = common; i < target.size(); ++i)
        result += target[i] + separator;
    result.chop(1);
    out = result;
    return true;
}

bool relativeFilePath(const QString &baseDir, const QString &file, QString &out)
{
    const QFileInfo info(file);
    QString dir;
    if (!relativePath(baseDir, info.path(), dir))
        return false;
    out = dir.isEmpty() ? info.fileName() : dir + separator + info.fileName();
    return true;
}

QString relativeOrAbsolutePath(const QString &baseDir, const QString &file)
{
    QString out;
    if (relativeFilePath(baseDir, file, out))
        return out;
    return QFileInfo(file).absoluteFilePath();
}

bool makeParentDirectory(const QString &file)
{
    if (file.isEmpty())
        return true;
    return QDir().mkpath(QFileInfo(file).absolutePath());
}

void insertSortedPath(QList<Path> &paths, const Path &path)
{
    const auto at = std::lower_bound(paths.begin(), paths.end(), path);
    paths.insert(at, path);
}

bool containsSortedPath(const QList<Path> &paths, const Path &path)
{
    const auto at = std::lower_bound(paths.begin(), paths.end(), path);
    return at != paths.end() && *at == path;
}
