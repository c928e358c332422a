/*
 * Maps protocol numbers to names by plain lookup and converts paths to URIs and back byte by byte.
 * pathToUri escapes the percent sign itself, so uriToPath can undo its result; a change to the set
 * of escaped bytes must keep that.
 */
#include "navigation/languageserver/protocolnames.h"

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

bool needsPercentEncoding(unsigned char byte)
{
    // The range from 0x23 to 0x2C takes in the percent sign, 0x25, while the slash, 0x2F, is left
    // out so that separators stay as they are.
    return byte == 0x20 || byte == 0x21 || (byte >= 0x23 && byte <= 0x2C) || byte == 0x3B || byte == 0x3D
           || byte == 0x40 || byte == 0x5B || byte == 0x5D || byte >= 0x80;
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
        // Where char is signed, a byte such as 0xC3 would be negative and give a bad index;
        // unsigned, it splits into 12 and 3 and becomes %C3.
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
    // An escaped zero byte, %00, ends the path there.
    const qsizetype nul = decoded.indexOf('\0');
    if (nul >= 0)
        decoded.truncate(nul);
    // UTF-8 decoding waits for all bytes because one character can span several escapes, as in
    // %C3%A9.
    return Path(QString::fromUtf8(decoded));
}

} // namespace LanguageServer
