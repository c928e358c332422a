/*
 * Splits raw bytes into lines and turns those lines into strings. Both readers share one splitter,
 * which returns views into the caller's byte array rather than copies, so the views last only as
 * long as that array. The options reader also cuts out block comments and carries the open-comment
 * state from one line to the next, while the inputs reader converts each line as it is.
 */
#include "projectsystems/standard/optionfiles.h"

#include <QByteArrayView>

namespace {

// The lines of the contents without their ends; a final line end does not
// start another line.
QList<QByteArrayView> textLines(const QByteArray &contents)
{
    QList<QByteArrayView> lines;
    const QByteArrayView all(contents);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const qsizetype next = end < 0 ? all.size() : end + 1;
        if (end < 0)
            end = all.size();
        // Contents of "a\r\n\r\nb" start lines at 0, 3 and 5 and give "a", an empty line and "b".
        QByteArrayView line = all.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = next;
    }
    return lines;
}

bool isBlankText(QByteArrayView text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

} // namespace

QStringList additionalOptionsFromText(const QByteArray &contents)
{
    QStringList options;
    bool inComment = false;
    for (QByteArrayView line : textLines(contents)) {
        if (!inComment && (line.startsWith('#') || line.startsWith("//")))
            continue;
        QByteArray kept;
        bool removedComment = false;
        qsizetype at = 0;
        while (at < line.size()) {
            if (inComment) {
                const qsizetype close = line.indexOf("*/", at);
                if (close < 0) {
                    at = line.size();
                    break;
                }
                inComment = false;
                at = close + 2;
                continue;
            }
            const qsizetype open = line.indexOf("/*", at);
            if (open < 0) {
                kept += line.sliced(at);
                break;
            }
            kept += line.sliced(at, open - at);
            inComment = true;
            removedComment = true;
            at = open + 2;
        }
        if (kept.isEmpty() || (removedComment && isBlankText(kept)))
            continue;
        options.append(QString::fromUtf8(kept));
    }
    return options;
}

QStringList inputsFromText(const QByteArray &contents)
{
    QStringList inputs;
    for (QByteArrayView line : textLines(contents))
        inputs.append(QString::fromUtf8(line));
    return inputs;
}
