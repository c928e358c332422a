#include "editor/core/codeeditshared.h"

#include "editor/parsers/commentscanners.h"
#include "support/installation.h"
#include "support/path.h"

#include <QFile>

#include <hunspell.hxx>

namespace {

// The parsers look words up through this adapter: the word as 8-bit text,
// wrong when the dictionary lacks it.
class HunspellSpellingDictionary : public SpellingDictionary
{
public:
    explicit HunspellSpellingDictionary(Hunspell &dictionary) : m_dictionary(dictionary) {}
    bool isCorrect(const QString &word) const override { return m_dictionary.spell(word.toLatin1().toStdString()); }

private:
    Hunspell &m_dictionary;
};

} // namespace

CodeEditShared::~CodeEditShared()
{
    if (spelling && spellingDictionary() == spelling.get())
        setSpellingDictionary(nullptr);
}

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
    shared.spelling = std::make_unique<HunspellSpellingDictionary>(*shared.dictionary);
    setSpellingDictionary(shared.spelling.get());
}
