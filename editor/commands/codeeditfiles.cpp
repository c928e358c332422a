// Opening and saving the file of a CodeEdit: the text is read in the
// document's encoding with every line end made "\n", and written back
// through a temporary file beside the target that is renamed over it.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditparserregistry.h"
#include "support/atomicfile.h"
#include "support/textcodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// "Default" and "UTF-8" read as UTF-8 without a byte-order mark; other names
// through the text codecs. Null when the name names no encoding.
bool isUtf8Name(const QString &codecName);

QString decodedText(const QByteArray &bytes, const QString &codecName)
{
    if (isUtf8Name(codecName)) {
        const QByteArray mark("\xEF\xBB\xBF");
        return QString::fromUtf8(bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes);
    }
    return TextCodec(codecName.toLatin1()).decode(bytes);
}

bool isUtf8Name(const QString &codecName)
{
    return codecName.isEmpty() || codecName == QLatin1String("Default") || codecName == QLatin1String("UTF-8");
}

// The text in the encoding it was read in; null when that cannot hold it.
QByteArray encodedText(const QString &text, const QString &codecName)
{
    return isUtf8Name(codecName) ? text.toUtf8() : TextCodec(codecName.toLatin1()).encode(text);
}

} // namespace

bool CodeEdit::load(const Path &path)
{
    return load(path, codecName);
}

bool CodeEdit::load(const Path &path, const QString &encodingName)
{
    QFile file(path.toString());
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT error(QStringLiteral("Cannot open %1").arg(path.toString()));
        return false;
    }
    QString content = decodedText(file.readAll(), encodingName);
    if (content.isNull() && file.size() > 0) {
        Q_EMIT error(QStringLiteral("Cannot read %1 as %2").arg(path.toString(), encodingName));
        return false;
    }
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    filePath = path;
    codecName = encodingName;
    buffer.setLines(content.split(QLatin1Char('\n')));
    setParser(CodeEditParserRegistry::instance().parserFor(path.toString()));
    caret = CodeEditBufferPosition(0, 0);
    clearSelection();
    modificationTime = QFileInfo(file).lastModified();
    setReadOnly(QFileInfo(file).permissions().testFlag(QFileDevice::WriteOwner) ? Writable : NotWritable, true);
    clearUndoHistory();
    setUnmodified();
    requestRepaint();
    attachLanguageServer();
    Q_EMIT loaded(this);
    return true;
}

bool CodeEdit::save()
{
    if (!hasFileName())
        return false;
    QStringList texts;
    for (const auto &line : buffer.lines)
        texts.append(line->text);
    const QByteArray bytes = encodedText(texts.join(QLatin1Char('\n')), codecName);
    AtomicFile file(filePath.toString());
    if ((bytes.isNull() && !texts.join(QString()).isEmpty()) || !file.open() || !file.write(bytes) || !file.commit()) {
        Q_EMIT error(QStringLiteral("Cannot save %1: %2").arg(filePath.toString(), file.errorString()));
        return false;
    }
    modificationTime = QFileInfo(filePath.toString()).lastModified();
    setUnmodified();
    Q_EMIT saved(this);
    return true;
}
