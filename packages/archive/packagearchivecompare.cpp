// Comparison of two package archives, printed as a file-comparison tool
// prints it.

#include "packages/archive/packagearchive.h"

#include "support/cancellation.h"
#include "support/linediff.h"

#include <QSet>
#include <QStringList>

namespace {

// The data as lines: the bytes before the first NUL as 8-bit text, split at
// every line feed with empty pieces kept; no lines for no text.
QStringList dataLines(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    // Splitting an empty string would give one empty piece, so no text is handled apart. A final
    // line feed leaves an empty last piece: "a\n" becomes "a" and "".
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void printOnlyIn(FILE *out, const QString &name, const QString &archive)
{
    std::fprintf(out, "%s only in %s\n", name.toLatin1().constData(), archive.toLocal8Bit().constData());
}

} // namespace

// Lines come out in this archive's entry order, followed by the names found only in the other.
// Output is printed as the work proceeds, so a read that raises leaves the earlier lines in the
// stream.
void PackageArchive::compare(PackageArchive *other, bool showDifferences, bool compareTimes, bool compareAttributes,
                             FILE *out)
{
    if (version() != other->version())
        std::fputs("file format version differs\n", out);
    if (compression() != other->compression())
        std::fputs("compression algorithm differs\n", out);
    QSet<QString> seen;
    for (PackageArchiveFile *file : files()) {
        const QString name = file->name();
        PackageArchiveFile *theirs = other->findFile(name);
        if (!theirs) {
            printOnlyIn(out, name, fileName());
            continue;
        }
        bool differ = file->size() != theirs->size();
        QByteArray mine, their;
        // Unequal sizes already settle the question: 10 bytes against 12 are reported without
        // reading either entry, unless the diff needs the data.
        if (!differ || showDifferences) {
            mine = fileContents(file);
            their = other->fileContents(theirs);
            differ = differ || mine != their;
        }
        if (differ) {
            std::fprintf(out, "%s differs\n", name.toLatin1().constData());
            if (showDifferences) {
                const QStringList left = dataLines(mine), right = dataLines(their);
                // Made anew for each pair from its line counts, so one long diff takes nothing
                // from the next entry's allowance.
                Cancellation token = LineDiff::defaultToken(left.size(), right.size());
                std::fflush(out);
                writeNormalDiff(out, left, right, &token);
            }
        }
        if (compareTimes && file->modificationTime() != theirs->modificationTime())
            std::fprintf(out, "%s modification time is different\n", name.toLatin1().constData());
        // The whole mode is compared, file type bits included, not just the permissions.
        if (compareAttributes && file->mode() != theirs->mode())
            std::fprintf(out, "%s attributes are different\n", name.toLatin1().constData());
        seen.insert(name);
    }
    // Second pass, for names that the first pass did not match.
    for (const PackageArchiveFile *theirs : other->files())
        if (!seen.contains(theirs->name()))
            printOnlyIn(out, theirs->name(), other->fileName());
}
