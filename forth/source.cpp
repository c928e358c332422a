/*
 * Supplies input lines to the interpreter from a file or from a single string. A successful file
 * refill replaces the buffer and resets the read positions, while a string's one line is set at
 * construction.
 */
#include "forth/source.h"

#include "forth/forthinterpreter.h"

#include <utility>

Source::~Source() = default;

void Source::setLine(const QByteArray &bytes)
{
    // The line ends at its first NUL byte; anything after it is dropped.
    const qsizetype end = bytes.indexOf('\0');
    buffer = end < 0 ? bytes : bytes.left(end);
}

FileSource::FileSource(std::FILE *file, QString name)
    : file(file)
{
    this->name = std::move(name);
}

FileSource::~FileSource()
{
    close();
}

int FileSource::refill(ForthInterpreter &interpreter)
{
    QByteArray bytes;
    int c = EOF;
    while (file && (c = std::getc(file)) != EOF) {
        if (c == '\n' || c == '\r')
            break;
        bytes.append(static_cast<char>(c));
    }
    // End of file counts as failure only when nothing was read, so a last line without a newline
    // is still delivered. An empty line returns 1.
    if (c == EOF && bytes.isEmpty()) {
        buffer.clear();
        interpreter.toIn = 0;
        return 0;
    }
    setLine(bytes);
    ++line;
    position = 0;
    interpreter.toIn = 0;
    return 1;
}

void FileSource::close()
{
    if (file)
        std::fclose(file);
    // Cleared so that the destructor does not close the file again and a later refill returns 0.
    file = nullptr;
}

StringSource::StringSource(const QString &text)
    : StringSource(text.toLatin1())
{
}

StringSource::StringSource(const QByteArray &text)
{
    setLine(text);
}

int StringSource::refill(ForthInterpreter &)
{
    return 0;
}
