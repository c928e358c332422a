#pragma once

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFileInfo;

// A file or directory name as it travels between the parts of the system.
// The text is normalised when the Path is made ('/' only, "." and empty
// components dropped, ".." folded; the root stays "/") and never changes
// after that but through assignment and setPath.
//
// The questions that go to the file system are answered from a QFileInfo
// that each Path object makes for itself when first asked: a copy starts
// without one and shares nothing that a const call writes, so copies of one
// path may be used on different threads at once. One Path object is used
// by one thread at a time, as any value.
class Path
{
public:
    Path();
    explicit Path(const QString &text);
    // File names cross the system interface as bytes in the local 8-bit
    // encoding, which is UTF-8 here.
    static Path fromUtf8(QByteArrayView bytes);
    Path(const Path &other);
    Path(Path &&other) noexcept;
    Path &operator=(const Path &other);
    Path &operator=(Path &&other) noexcept;
    ~Path();

    void setPath(const QString &text);

    // The one way to join: one '/' between the two, Path("dir") / "file" is
    // "dir/file"; an empty Path gives the tail alone and the root keeps its
    // leading '/'.
    Path operator/(const QString &tail) const;
    Path operator/(const Path &tail) const;
    // The text added to the last component, no separator: Path("out/app")
    // .appendedToName(".elf") is "out/app.elf" (a suffix, a number, ...).
    Path appendedToName(const QString &text) const;

    QString toString() const;
    QByteArray toUtf8() const;

    // True for an empty stored text; "." is not empty although its
    // normalised text is.
    bool isEmpty() const;

    bool operator==(const Path &other) const;
    bool operator<(const Path &other) const;
    bool endsWith(const Path &other) const;

    // These refresh the cached file information before answering.
    bool exists() const;
    bool isWritable() const;
    bool isReadable() const;
    QDateTime created() const;
    QDateTime lastModified() const;
    QDateTime lastRead() const;

    // These answer from the cached file information.
    void refresh() const;
    QString filePath() const;
    QString absoluteFilePath() const;
    QString fileName() const;
    QString baseName(bool complete = false) const;
    // baseName(true) as a view of the path's own text where it can be (the
    // path must then outlive it and stay unchanged), else of `room`, which
    // then holds it: for a name that is only looked at.
    QStringView completeBaseName(QString &room) const;
    QString suffix(bool complete = false) const;
    QString dirPath(bool absolute = false) const;
    QDir dir(bool absolute = false) const;
    bool isDir() const;
    qint64 size() const;
    bool isRelative() const;
    QStringList components(bool absolute = false) const;
    QStringList dirComponents(bool absolute = false) const;

    // Appends every existing file or directory that the path's '*' and '?'
    // patterns name, depth first, in directory listing order.
    void expandWildcards(QList<Path> &result) const;
    // Whether the path holds a '*' or '?' pattern: it names what matches,
    // not one file.
    bool hasWildcards() const;

private:
    const QString &normalisedText() const { return m_text; }
    bool hasPlainFileInfo() const;
    // The complete base name of a path with plain file information.
    QStringView plainCompleteBaseName() const;
    QFileInfo &info() const;

    QString m_text;
    // Normalisation found nothing to fold (see hasPlainComponents).
    bool m_plain = true;
    // Emptiness is a property of the text as given: "." normalises to an
    // empty text but is not an empty Path.
    bool m_givenEmpty = true;
    // This object's own file information, made when first asked; never
    // copied (see the class comment).
    mutable std::unique_ptr<QFileInfo> m_info;
};

size_t qHash(const Path &path, size_t seed = 0);

// Path texts. normalisedPath folds the components as Path does ("." and
// empty components dropped, ".." folded) and leaves separators alone;
// toForwardSlashes reads a text written on a system that separates with '\':
// every '\' becomes '/' and one trailing '/' goes (the root stays "/"),
// with nothing folded.
QString normalisedPath(const QString &text);
// Whether a name separated by '/' has nothing for normalisedPath to fold:
// no empty component but the one before a leading '/', and no "." or "..".
// For a name's text (char16_t) and its bytes (char) alike: the checks of a
// build test thousands of names either way.
template <typename Char>
bool hasPlainComponents(const Char *text, qsizetype size)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != Char('/'))
            continue;
        const qsizetype length = i - start;
        if (length == 0 ? i != 0
                        : text[start] == Char('.') && (length == 1 || (length == 2 && text[start + 1] == Char('.'))))
            return false;
        start = i + 1;
    }
    return true;
}
QString toForwardSlashes(const QString &text);
bool samePath(const QString &a, const QString &b);
// Whether `path` is `directory` itself or lies below it, by whole components;
// both texts already in one normal form ("/x/app-2" is not below "/x/app").
bool isSameOrBelowDirectory(const QString &path, const QString &directory);
bool isPathSeparator(QChar c);

// Relative path from the base directory to the target directory ("" when they
// are the same); false when the two share no leading component.
bool relativePath(const QString &baseDir, const QString &targetDir, QString &out);
// As relativePath, for a file; `out` is untouched on failure.
bool relativeFilePath(const QString &baseDir, const QString &file, QString &out);
QString relativeOrAbsolutePath(const QString &baseDir, const QString &file);

// Creates the directory that will hold `file`, with every missing ancestor.
// False when it cannot be made; an empty text does nothing and answers true.
bool makeParentDirectory(const QString &file);

// `paths` is in ascending order (Path::operator<). An equal element already
// present does not stop the insertion.
void insertSortedPath(QList<Path> &paths, const Path &path);
bool containsSortedPath(const QList<Path> &paths, const Path &path);
