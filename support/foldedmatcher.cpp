#include "support/foldedmatcher.h"

#include <algorithm>

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// A haystack character as Qt folds it; ASCII by hand.
char16_t fold(char16_t c)
{
    return c < 128 ? foldAscii(c) : QChar::toCaseFolded(c);
}

} // namespace

FoldedMatcher::FoldedMatcher(const QString &text) : m_text(text)
{
    for (const QChar c : text)
        m_ascii = m_ascii && c.unicode() < 128;
    // A text that folds to itself only through non-ASCII rules (none of
    // ASCII does) is searched by the general matcher.
    if (!m_ascii || text.isEmpty()) {
        m_fallback = QStringMatcher(text, Qt::CaseInsensitive);
        return;
    }
    m_folded.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        m_folded[i] = QChar(foldAscii(text[i].unicode()));
    const qsizetype length = m_folded.size();
    const unsigned char full = uchar(std::min<qsizetype>(length, 255));
    m_skip.fill(full);
    for (qsizetype i = 0; i + 1 < length; ++i)
        m_skip[m_folded[i].unicode()] = uchar(std::min<qsizetype>(length - 1 - i, 255));
}

bool FoldedMatcher::isIn(QStringView haystack) const
{
    if (!m_ascii || m_text.isEmpty())
        return m_fallback.indexIn(haystack) >= 0;
    const qsizetype length = m_folded.size();
    const char16_t *needle = reinterpret_cast<const char16_t *>(m_folded.constData());
    const char16_t *data = reinterpret_cast<const char16_t *>(haystack.data());
    const char16_t last = needle[length - 1];
    for (qsizetype at = length - 1; at < haystack.size();) {
        const char16_t c = fold(data[at]);
        if (c == last) {
            qsizetype k = 1;
            while (k < length && fold(data[at - k]) == needle[length - 1 - k])
                ++k;
            if (k == length)
                return true;
        }
        // Skips can exceed 255 only for texts longer than that: then 255.
        at += c < 128 ? m_skip[c] : std::min<qsizetype>(length, 255);
    }
    return false;
}
