#include "debugger/host/tools/gccdiagnosticparser.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <iterator>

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

// The GNU linker's own name: "ld", a cross linker "<target>-ld", or one of
// its variants ("ld.bfd", "ld.gold"), with or without ".exe".
bool isLinkerName(QStringView name)
{
    if (name.endsWith(QLatin1StringView(".exe")))
        name.chop(4);
    return name == QLatin1StringView("ld") || name.endsWith(QLatin1StringView("-ld"))
        || name.startsWith(QLatin1StringView("ld."));
}

// The file name of a path text ("ld" of "/usr/bin/ld").
QStringView lastComponent(QStringView path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// What a line of the linker says after its name ("<path>/ld: "), the
// driver printing it for the linker; the line itself when it is no
// linker's line. A name with a colon in it is a place a compiler names
// ("src/ld.h:3:1: error: ..."), whatever its file is called.
QString withoutLinkerName(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1StringView(": "));
    if (colon <= 0)
        return line;
    const QStringView program = QStringView(line).left(colon);
    const QStringView name = lastComponent(program);
    if (program.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(':')) || !isLinkerName(name))
        return line;
    return line.mid(colon + 2);
}

// The linker's errors that carry no "error: " of their own: symbols
// missing or defined twice, memory regions too small, inputs not found.
const QLatin1StringView linkerErrors[] = {
    QLatin1StringView("undefined reference to"), QLatin1StringView("multiple definition of"),
    QLatin1StringView("will not fit in region"), QLatin1StringView("overflowed by"),
    QLatin1StringView("cannot find "),
};

bool isLinkerError(const QString &text)
{
    return std::any_of(std::begin(linkerErrors), std::end(linkerErrors),
                       [&text](QLatin1StringView phrase) { return text.contains(phrase); });
}

// Where the location of a linker line starts: after the object file it
// names first ("main.o:/src/main.c:5: ..."), as the linker's own form reads
// it.
QString afterObjectName(const QString &text)
{
    const qsizetype object = text.indexOf(QLatin1StringView(".o:"));
    return object < 0 ? text : text.mid(object + 3);
}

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

    // A line the driver prints for the linker is read from after the
    // linker's name (its path is no place), its location after the object
    // file it names.
    const QString text = withoutLinkerName(line);
    const bool fromLinker = text.size() != line.size();
    const QString placed = fromLinker ? afterObjectName(text) : line;

    // 1-2: a location at the start of the line, or relative to the directory.
    Location location = scanLocation(placed.toUtf8());
    if (!location.found)
        location = scanLocation((directory() + QLatin1Char('/') + placed).toUtf8());
    if (location.found) {
        path = resolved(directory(), location.file);
        const QFileInfo info(path);
        const QString suffix = info.suffix();
        // The linker's own path before a script's place
        // ("/usr/bin/ld:memory.ld:4: syntax error") names no line of it; a
        // file of that name with a line is a source like any other.
        const bool linkerPath = location.line < 0 && isLinkerName(lastComponent(location.file));
        if (!isExistingPlace(path, location.file) || suffix == QLatin1String("o") || suffix == QLatin1String("elf")
            || linkerPath) {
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
        const qsizetype at = text.indexOf(marker.text);
        if (at < 0)
            continue;
        message = text.mid(at + marker.text.size());
        kind = marker.kind;
        located = marked = true;
        break;
    }

    // 4-5: linker messages that carry no marker of their own; the message
    // is what the linker said.
    if (!marked && kind == PlainKind && isLinkerError(text)) {
        message = text;
        kind = ErrorKind;
        located = true;
    } else if (text.contains(QLatin1StringView("cannot open")) || text.contains(QLatin1StringView("is full"))) {
        message = text;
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
