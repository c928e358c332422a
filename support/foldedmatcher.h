#pragma once

#include <QString>
#include <QStringMatcher>

#include <array>

// Finds a text inside others with case folded, exactly as
// QString::contains(text, Qt::CaseInsensitive) decides, but fast enough to
// filter a log of a million lines: for a text of ASCII characters a
// Boyer-Moore-Horspool search over a skip table of folded characters (a
// character beyond ASCII is folded by Qt's table, so that the Kelvin sign
// still matches "k"); any other text goes to QStringMatcher.
class FoldedMatcher
{
public:
    explicit FoldedMatcher(const QString &text);

    bool isIn(QStringView haystack) const;
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QString m_folded; // the ASCII text in lower case
    bool m_ascii = true;
    std::array<unsigned char, 128> m_skip{};
    QStringMatcher m_fallback;
};
