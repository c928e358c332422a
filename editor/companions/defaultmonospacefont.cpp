/*
 * Picks the editor's font by asking the font system about the candidate families in turn, and
 * settles for a platform font when none is matched exactly.
 */
#include "editor/companions/defaultmonospacefont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

QFont fontAtSize(QFont font, int pointSize)
{
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace

QStringList defaultMonospaceFamilies()
{
    return {QStringLiteral("Consolas"), QStringLiteral("Monaco"), QStringLiteral("Monospace"),
            QStringLiteral("Courier New"), QStringLiteral("courier")};
}

QFont defaultMonospaceFont(int pointSize)
{
    for (const QString &family : defaultMonospaceFamilies()) {
        const QFont font = fontAtSize(QFont(family), pointSize);
        // A QFont can be made from any name and is silently substituted; QFontInfo tells what was
        // really found.
        if (QFontInfo(font).exactMatch())
            return font;
    }
#ifdef Q_OS_MACOS
    return fontAtSize(QFont(QStringLiteral("Monaco")), pointSize);
#else
    return fontAtSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSize);
#endif
}
