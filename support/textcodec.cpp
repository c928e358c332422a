/*
 * Converts between bytes and text by codec name, trying Qt's built-in converters first and
 * QTextCodec for names they do not know. A name that both refuse leaves no converter, and both
 * directions then answer null. The free function lets a byte-order mark overrule the caller's
 * choice.
 */
#include "support/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

TextCodec::TextCodec(const QByteArray &name) : m_name(name)
{
    if (name.isEmpty())
        return;
    m_encoding = QStringConverter::encodingForName(name.constData());
    if (!m_encoding)
        m_codec = QTextCodec::codecForName(name);
}

// A valid codec answers empty texts, never null ones: null means failure.
QString TextCodec::decode(const QByteArray &bytes) const
{
    QString text;
    if (m_encoding) {
        // Made anew for each call and stateless, so a character split between two calls is not
        // joined: pass whole texts.
        QStringDecoder decoder(*m_encoding, QStringConverter::Flag::Stateless);
        text = decoder.decode(bytes);
    } else if (m_codec) {
        text = m_codec->toUnicode(bytes);
    } else {
        return QString();
    }
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray TextCodec::encode(const QString &text) const
{
    QByteArray bytes;
    if (m_encoding) {
        QStringEncoder encoder(*m_encoding, QStringConverter::Flag::Stateless);
        bytes = encoder.encode(text);
    } else if (m_codec) {
        bytes = m_codec->fromUnicode(text);
    } else {
        return QByteArray();
    }
    return bytes.isNull() ? QByteArray("") : bytes;
}

QString decodeWithCodecChoice(const QByteArray &bytes, const QString &codecName)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        // Only a byte-order mark names an encoding here; the decoder drops it.
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    if (codecName.isEmpty() || codecName == QLatin1String("Default")) {
        // UTF-8 is tested first because Latin-1 accepts any bytes: C3 A9 reads as one character,
        // while a lone E9 is invalid UTF-8 and falls to Latin-1.
        if (QUtf8StringView(bytes.constData(), bytes.size()).isValidUtf8())
            return QString::fromUtf8(bytes);
        return QString::fromLatin1(bytes);
    }
    return TextCodec(codecName.toLatin1()).decode(bytes);
}
