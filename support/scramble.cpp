#include "support/scramble.h"

#include "support/des.h"
#include "support/hextext.h"

namespace {

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

QString scrambleToHex(const QString &text, const QByteArray &key)
{
    if (key.size() != 8)
        return QString();
    QByteArray plain = text.toLatin1();
    plain.append(8 - plain.size() % 8, '\0');  // always at least one zero byte
    unsigned char roundKeys[128];
    desKeySchedule(bytes(key), roundKeys);
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < plain.size(); at += 8)
        desCryptBlock(DesEncrypt, bytes(plain) + at, roundKeys, bytes(cipher) + at);
    QByteArray hex(cipher.size() * 2 + 1, Qt::Uninitialized);
    const int n = bytesToHexText(bytes(cipher), hex.data(), static_cast<int>(cipher.size()), false);
    return QString::fromLatin1(hex.constData(), n);
}

QString unscrambleFromHex(const QString &hexText, const QByteArray &key)
{
    if (key.size() != 8)
        return QString();
    const QByteArray hex = hexText.toLatin1();
    QByteArray cipher(hex.size() / 2, Qt::Uninitialized);
    const int count = hexTextToBytes(hex.constData(), bytes(cipher), static_cast<int>(hex.size()),
                                     static_cast<int>(cipher.size()));
    cipher.truncate(count - count % 8);
    unsigned char roundKeys[128];
    desKeySchedule(bytes(key), roundKeys);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < cipher.size(); at += 8)
        desCryptBlock(DesDecrypt, bytes(cipher) + at, roundKeys, bytes(plain) + at);
    const qsizetype end = plain.indexOf('\0');
    return QString::fromLatin1(plain.constData(), end < 0 ? plain.size() : end);
}
