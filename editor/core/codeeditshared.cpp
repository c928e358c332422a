#include "editor/core/codeeditshared.h"

#include "support/installation.h"
#include "support/path.h"

#include <QFile>

#include <hunspell.hxx>

CodeEditShared::~CodeEditShared() = default;

QColor CodeEditShared::fillColor(int index) const
{
    if (index < 0 || index > 1 || !fillColors[index])
        return QColor();
    return *fillColors[index];
}

CodeEditShared &codeEditShared()
{
    static CodeEditShared shared;
    return shared;
}

void ensureSpellingDictionary()
{
    CodeEditShared &shared = codeEditShared();
    if (shared.dictionary)
        return;
    const QString bin = installDirectory().toString() + QStringLiteral("/bin/");
    QString affix = bin + QStringLiteral("en_us.aff");
    QString words = bin + QStringLiteral("en_us.dic");
    if (!QFile::exists(affix) || !QFile::exists(words)) {
        affix = QStringLiteral("/usr/share/hunspell/en_US.aff");
        words = QStringLiteral("/usr/share/hunspell/en_US.dic");
    }
    const QByteArray affixPath = QFile::encodeName(affix);
    const QByteArray wordsPath = QFile::encodeName(words);
    if (shared.dictionaryLoadHook)
        shared.dictionaryLoadHook(affixPath, wordsPath);
    shared.dictionary = std::make_unique<Hunspell>(affixPath.constData(), wordsPath.constData());
}
