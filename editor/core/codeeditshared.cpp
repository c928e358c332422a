#include "editor/core/codeeditshared.h"

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/commentscanners.h"
#include "support/installation.h"
#include "support/path.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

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

// Lines coloured before the dictionary existed had no word looked up.
void recolourLiveEditors()
{
    for (CodeEdit *editor : std::as_const(codeEditShared().editors)) {
        CodeEditBuffer &buffer = editor->codeDocument().buffer();
        for (const auto &line : buffer.lines)
            line->flags |= CodeEditLine::NeedsColouring;
        buffer.markChanged(0);
        editor->requestRepaint();
    }
}

void loadDueDictionary()
{
    CodeEditShared &shared = codeEditShared();
    if (!shared.dictionaryDue)
        return;
    shared.dictionaryDue = false;
    ensureSpellingDictionary();
    recolourLiveEditors();
}

// Whether the widget is a code editor or part of one.
bool isInCodeEditor(QObject *widget)
{
    for (QObject *object = widget; object; object = object->parent()) {
        if (qobject_cast<CodeEdit *>(object))
            return true;
    }
    return false;
}

// Waits for the first paint of a code editor, then lets it finish before
// the dictionary is read (a queued call runs after the paint event
// returns): a splash screen or a window still being built paints earlier,
// and reading the dictionary then only delays the window's first picture.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QObject *application) : QObject(application) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!codeEditShared().dictionaryDue) {
            qApp->removeEventFilter(this);
            deleteLater();
        } else if (event->type() == QEvent::Paint && watched->isWidgetType() && isInCodeEditor(watched)) {
            QTimer::singleShot(0, qApp, &loadDueDictionary);
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

// Without a paint (no window shown) the dictionary still comes.
constexpr int unpaintedDictionaryDelayMs = 1000;

} // namespace

void scheduleSpellingDictionary()
{
    CodeEditShared &shared = codeEditShared();
    if (shared.dictionary || shared.dictionaryDue || !qApp)
        return;
    shared.dictionaryDue = true;
    qApp->installEventFilter(new FirstPaintWatch(qApp));
    QTimer::singleShot(unpaintedDictionaryDelayMs, qApp, &loadDueDictionary);
}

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
    shared.dictionaryDue = false;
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
