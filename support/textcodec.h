#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <optional>

class QTextCodec;

// Text in a named encoding. UTF-8, UTF-16, UTF-32 and Latin-1 go through
// Qt's own converters, every other encoding (Shift-JIS, KOI8-R, the code
// pages, ...) through the compatibility codecs. A name that names no
// encoding, the empty name included, gives a codec that is not valid: its
// users report that rather than read or write the text in another encoding.
// Decoding and encoding keep no state from one call to the next.
class TextCodec
{
public:
    explicit TextCodec(const QByteArray &name);

    bool isValid() const { return m_encoding.has_value() || m_codec; }
    QByteArray name() const { return m_name; }
    // The encoding when Qt converts it itself (a text stream can use it).
    std::optional<QStringConverter::Encoding> encoding() const { return m_encoding; }

    // Both answer null for a codec that is not valid.
    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;

private:
    QByteArray m_name;
    std::optional<QStringConverter::Encoding> m_encoding;
    QTextCodec *m_codec = nullptr; // Qt keeps its codecs for the life of the program
};

// A file's bytes as text, the encoding chosen as the editors choose it: a
// byte-order mark (UTF-8, UTF-16, UTF-32) decides first and is dropped;
// "Default" (or no name) reads UTF-8 when the bytes are valid UTF-8, else
// Latin-1; any other name through TextCodec. Null when the name names no
// encoding.
QString decodeWithCodecChoice(const QByteArray &bytes, const QString &codecName);
