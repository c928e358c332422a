#include "languageserver/protocolnames.h"

#include <iterator>

namespace LanguageServer {

QString languageIdName(int languageCode)
{
    switch (languageCode) {
    case 1:
    case 3:
        return QStringLiteral("c");
    case 2:
        return QStringLiteral("cpp");
    default:
        return QString();
    }
}

QString diagnosticSeverityName(int severity)
{
    static const char *const names[] = {"Error", "Warning", "Information", "Hint"};
    if (severity >= 1 && severity <= 4)
        return QLatin1String(names[severity - 1]);
    return QStringLiteral("None");
}

namespace {

// Every byte but the unreserved ones and the path's own separators: a
// byte left raw ('?', '"', '\\', '{', control bytes, ...) comes back from
// the server percent-encoded, and the URI would no longer match the one
// the document was opened under.
bool needsPercentEncoding(unsigned char byte)
{
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
                      || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/' || byte == ':';
    return !kept;
}

// A character that is no hexadecimal digit counts as 0.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

QString pathToUri(const Path &path)
{
    static const char digits[] = "0123456789ABCDEF";
    const QByteArray bytes = path.absoluteFilePath().toUtf8();
    QByteArray encoded("file://");
    encoded.reserve(encoded.size() + bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (needsPercentEncoding(byte)) {
            encoded.append('%');
            encoded.append(digits[byte >> 4]);
            encoded.append(digits[byte & 0xF]);
        } else {
            encoded.append(c);
        }
    }
    return QString::fromLatin1(encoded);
}

Path uriToPath(const QString &uri)
{
    static const QString scheme = QStringLiteral("file://");
    if (!uri.startsWith(scheme))
        return Path();
    const QString rest = uri.mid(scheme.size());
    if (!rest.contains(QLatin1Char('%')))
        return Path(rest);
    const QByteArray bytes = rest.toLatin1();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            decoded.append(char(hexDigitValue(bytes[i + 1]) * 16 + hexDigitValue(bytes[i + 2])));
            i += 2;
        } else {
            decoded.append(bytes[i]);
        }
    }
    const qsizetype nul = decoded.indexOf('\0');
    if (nul >= 0)
        decoded.truncate(nul);
    return Path(QString::fromUtf8(decoded));
}

QString symbolKindName(int kind)
{
    static const char *const names[] = {"File",     "Module",      "Namespace", "Package",  "Class",
                                        "Method",   "Property",    "Field",     "Constructor", "Enum",
                                        "Interface", "Function",   "Variable",  "Constant", "String",
                                        "Number",   "Boolean",     "Array",     "Object",   "Key",
                                        "Null",     "EnumMember",  "Struct",    "Event",    "Operator",
                                        "TypeParameter"};
    if (kind < 1 || kind > int(std::size(names)))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(names[kind - 1]);
}

QString symbolKindGroupName(int kind)
{
    switch (kind) {
    case 3:
        return QStringLiteral("Namespaces");
    case 5:
        return QStringLiteral("Classes");
    case 6:
    case 9:
    case 12:
        return QStringLiteral("Functions");
    case 8:
    case 13:
        return QStringLiteral("Variables");
    case 10:
    case 22:
        return QStringLiteral("Enumerations");
    case 15:
        return QStringLiteral("Macros");
    case 23:
        return QStringLiteral("Structs");
    default:
        return QString();
    }
}

} // namespace LanguageServer
