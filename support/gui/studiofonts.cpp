/*
 * Picks the interface font by checking a fixed candidate table, in order, against a list of family
 * names. The shared fixed-pitch font lives in one function-local static; the getter hands out
 * copies, so a font fetched earlier does not change on replacement.
 */
#include "support/gui/studiofonts.h"

#include <QFontDatabase>

#include <array>

namespace {

struct FontCandidate {
    const char *family;
    int pointSize; // 0: the size the caller asked for
};

constexpr std::array<FontCandidate, 6> fontCandidates{{
    {"Helvetica Neue", 0},
    {"Lucida Grande", 0},
    {"Segoe UI", 0},
    {"Application", 10},
    {"Sans", 9},
    {"Sans Serif", 9},
}};

QFont &sharedFixedFont()
{
    static QFont font;
    return font;
}

} // namespace

QFont userInterfaceFont(int pointSize, const QStringList &availableFamilies)
{
    for (const FontCandidate &candidate : fontCandidates) {
        const QString family = QString::fromLatin1(candidate.family);
        // A table size of 0 gives way to the caller's: asked for 11 points, "Segoe UI" comes at 11
        // but "Sans" at 9.
        if (availableFamilies.contains(family, Qt::CaseSensitive))
            return QFont(family, candidate.pointSize ? candidate.pointSize : pointSize);
    }
    return QFont();
}

QFont userInterfaceFont(int pointSize)
{
    return userInterfaceFont(pointSize, QFontDatabase::families());
}

QFont applicationMonospaceFont()
{
    return sharedFixedFont();
}

void setSharedFont(const QFont &font)
{
    QFont replacement(font.family(), font.pointSize(), font.weight(), font.italic());
    sharedFixedFont() = replacement;
}
