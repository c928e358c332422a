#include "debugger/host/tools/gccdiagnosticparser.h"

#include <QFileInfo>

#include <climits>

namespace {

bool contains(const QString &line, QLatin1StringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return line.contains(text, cs);
}

// The decimal number in `text` (blanks around it allowed); 0 when it is no
// number. Long digit runs stop at INT_MAX instead of wrapping.
int saturatingNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return 0;
        value = std::min<qint64>(INT_MAX, value * 10 + (c.unicode() - '0'));
    }
    return int(value);
}

// A location found by the shared scanner, with the text that follows it.
struct Location
{
    bool found = false;
    QString file;
    int line = -1;
    int column = -1;
    QString rest; // the text after the location
};

Location scanLocation(const QByteArray &bytes)
{
    Location location;
    const char *rest = parseFileLineColumn(bytes.constData(), bytes.size(), location.file, location.line,
                                           location.column);
    if (!rest)
        return location;
    location.found = true;
    location.rest = QString::fromUtf8(rest, bytes.constData() + bytes.size() - rest);
    return location;
}

// No file name holds a NUL; asking the file system about one only earns
// a warning.
bool fileExists(const QString &path)
{
    return !path.contains(QChar(0)) && QFileInfo::exists(path);
}

// An empty name would resolve to the directory itself, which is no place
// a diagnostic can point to.
bool isExistingPlace(const QString &path, const QString &name)
{
    return !name.isEmpty() && fileExists(path);
}

QString resolved(const QString &directory, const QString &file)
{
    return QFileInfo(file).isAbsolute() ? file : directory + QLatin1Char('/') + file;
}

// The text after the location without its leading separators and numbers.
QString messageAfterLocation(const QString &rest)
{
    qsizetype start = 0;
    while (start < rest.size()) {
        const QChar c = rest[start];
        if (c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QLatin1Char(':') && !(c >= u'0' && c <= u'9'))
            break;
        ++start;
    }
    return rest.mid(start);
}

struct Marker
{
    QLatin1StringView text;
    int kind;
};

} // namespace

bool GCCDiagnosticParser::ignoreLine(const QString &line)
{
    switch (toolKind()) {
    case ToolIASMARM:
    case ToolICCARM:
    case ToolILINKARM:
        return contains(line, QLatin1StringView("IAR Assembler")) || contains(line, QLatin1StringView("IAR ANSI C/C++"))
            || contains(line, QLatin1StringView("IAR ELF Linker")) || contains(line, QLatin1StringView("IAR Systems"));
    default:
        return contains(line, QLatin1StringView(": In function '"))
            || contains(line, QLatin1StringView(": In member function '"))
            || contains(line, QLatin1StringView(": At top level:"));
    }
}

bool GCCDiagnosticParser::parse(const QString &line, Bookmark &diagnostic, bool)
{
    switch (toolKind()) {
    case ToolIASMARM:
    case ToolICCARM:
        return parseIarCompiler(line, diagnostic);
    case ToolLd:
        return parseGnuLinker(line, diagnostic);
    case ToolILINKARM:
        return parseIarLinker(line, diagnostic);
    default:
        return parseGccFamily(line, diagnostic);
    }
}

// "file",line  Error[Pe020]: message
bool GCCDiagnosticParser::parseIarCompiler(const QString &line, Bookmark &diagnostic) const
{
    static const Marker markers[] = {
        {QLatin1StringView("Error["), ErrorKind},
        {QLatin1StringView("Warning["), WarningKind},
        {QLatin1StringView("Fatal error["), ErrorKind},
        {QLatin1StringView("Remark["), NoteKind},
    };
    for (const Marker &marker : markers) {
        const qsizetype at = line.indexOf(marker.text);
        if (at < 0)
            continue;
        const QString message = line.mid(at);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0) {
            diagnostic = makeDiagnostic(QString(), 0, 0, message, marker.kind);
            return true;
        }
        QString file = line.left(comma);
        file.remove(QLatin1Char('"'));
        // The number ends two characters before the marker; a comma after
        // the marker leaves no number text.
        const qsizetype numberLength = at - 1 - (comma + 1);
        const int lineNumber = numberLength > 0 ? saturatingNumber(QStringView(line).mid(comma + 1, numberLength)) : 0;
        diagnostic = makeDiagnostic(file, lineNumber, 0, message, marker.kind);
        return true;
    }
    return false;
}

bool GCCDiagnosticParser::parseGnuLinker(const QString &line, Bookmark &diagnostic) const
{
    QString rest;
    for (QLatin1StringView prefix : {QLatin1StringView("ld: "), QLatin1StringView("ld.exe: ")}) {
        const qsizetype at = line.indexOf(prefix);
        if (at >= 0) {
            rest = line.mid(at + prefix.size());
            break;
        }
    }
    if (rest.isEmpty()) {
        diagnostic = makeDiagnostic(QString(), 0, 0, line, NoteKind);
        return true;
    }
    const qsizetype object = rest.indexOf(QLatin1StringView(".o:"));
    if (object >= 0)
        rest = rest.mid(object + 3);
    const Location location = scanLocation(rest.toUtf8());
    diagnostic = makeDiagnostic(location.file, location.line, 0, rest, ErrorKind);
    return true;
}

bool GCCDiagnosticParser::parseIarLinker(const QString &line, Bookmark &diagnostic) const
{
    if (!line.contains(QLatin1StringView("Error[")))
        return false;
    diagnostic = makeDiagnostic(QString(), 0, 0, line, ErrorKind);
    return true;
}

bool GCCDiagnosticParser::parseGccFamily(const QString &line, Bookmark &diagnostic) const
{
    QString path;
    QString message;
    int kind = PlainKind;
    bool located = false;

    // 1-2: a location at the start of the line, or relative to the directory.
    Location location = scanLocation(line.toUtf8());
    if (!location.found)
        location = scanLocation((directory() + QLatin1Char('/') + line).toUtf8());
    if (location.found) {
        path = resolved(directory(), location.file);
        const QFileInfo info(path);
        const QString suffix = info.suffix();
        const bool driver = toolKind() == ToolGCC || toolKind() == ToolGPlusPlus;
        if (!isExistingPlace(path, location.file) || suffix == QLatin1String("o") || suffix == QLatin1String("elf")
            || (driver && QFileInfo(location.file).fileName() == QLatin1String("ld"))) {
            path.clear();
        } else {
            message = messageAfterLocation(location.rest);
            located = true;
            kind = location.line >= 1 && !message.isEmpty() ? ErrorKind : PlainKind;
        }
    }
    int lineNumber = location.line;

    // 3: severity markers, the first of the list present anywhere wins.
    static const Marker markers[] = {
        {QLatin1StringView("error: "), ErrorKind},   {QLatin1StringView("Error: "), ErrorKind},
        {QLatin1StringView("warning: "), WarningKind}, {QLatin1StringView("Warning: "), WarningKind},
        {QLatin1StringView("note: "), NoteKind},     {QLatin1StringView("Info: "), NoteKind},
        {QLatin1StringView("remark: "), NoteKind},
    };
    bool marked = false;
    for (const Marker &marker : markers) {
        const qsizetype at = line.indexOf(marker.text);
        if (at < 0)
            continue;
        message = line.mid(at + marker.text.size());
        kind = marker.kind;
        located = marked = true;
        break;
    }

    // 4-5: linker messages that carry no marker of their own.
    if (!marked && kind == PlainKind && line.contains(QLatin1StringView("undefined reference to"))) {
        message = line;
        kind = ErrorKind;
        located = true;
    } else if (line.contains(QLatin1StringView("cannot open")) || line.contains(QLatin1StringView("is full"))) {
        message = line;
        kind = ErrorKind;
        located = true;
    }

    // 6: the include chain and inlining context.
    if (kind == PlainKind) {
        auto existing = [this](const QString &text, Location &found) {
            found = scanLocation(text.toLatin1());
            if (!found.found || found.file.isEmpty())
                return false;
            if (!fileExists(found.file))
                found.file = directory() + QLatin1Char('/') + found.file;
            return fileExists(found.file);
        };
        const bool included = line.startsWith(QLatin1StringView("In file included from "), Qt::CaseInsensitive)
            || line.startsWith(QString(17, QLatin1Char(' ')) + QLatin1String("from "), Qt::CaseInsensitive);
        const qsizetype at = line.indexOf(QLatin1StringView(" at "));
        Location context;
        if (included) {
            if (existing(line.mid(22), context)) {
                path = context.file;
                lineNumber = context.line;
                message = QStringLiteral("Included From File '%1'").arg(QFileInfo(context.file).fileName());
                kind = ContextKind;
                located = true;
            }
        } else if (line.contains(QLatin1StringView("inlined from"), Qt::CaseInsensitive) && at >= 0) {
            if (existing(line.mid(at + 4), context)) {
                path = context.file;
                lineNumber = context.line;
                message = QStringLiteral("Inlined At '%1'").arg(QFileInfo(context.file).fileName());
                kind = ContextKind;
                located = true;
            }
        }
    }

    // 7: template and member context becomes a note.
    bool isDiagnostic = located;
    if ((kind == PlainKind && line.contains(QLatin1StringView("In instantiation of")))
        || line.contains(QLatin1StringView("required from"))
        || line.contains(QLatin1StringView("In static member function"))) {
        kind = NoteKind;
        isDiagnostic = true;
    }

    // 8: a diagnostic without a file may still point to a web page.
    if (kind != PlainKind && path.isEmpty()) {
        for (QLatin1StringView scheme : {QLatin1StringView("http://"), QLatin1StringView("https://")}) {
            const qsizetype at = line.indexOf(scheme, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            const qsizetype blank = line.indexOf(QLatin1Char(' '), at);
            path = line.mid(at, blank < 0 ? -1 : blank - at);
            break;
        }
    }

    // 9: the link-time optimiser's lines without a caret are messages.
    if (toolKind() == ToolLTOLLVM && !isDiagnostic && !line.contains(QLatin1Char('^'))) {
        message = line;
        isDiagnostic = true;
    }

    diagnostic = makeDiagnostic(path, lineNumber, location.column, message, kind);
    return isDiagnostic;
}
