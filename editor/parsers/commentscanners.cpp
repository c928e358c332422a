/*
 * Scans links, task tags and words to be spell-checked for the parsers of comments and strings.
 * The end of a link or word is found first without moving `in`; the piece is then copied through
 * the writer, between two markers if it is to stand out, and the caller resumes right behind it.
 * Spell checking depends on state kept outside the calls: the installed dictionary, the spelling
 * window and a setting. The task-tag lists are cached on first use.
 */
#include "editor/parsers/commentscanners.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styledlinewriter.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QChar>

#include <optional>

using namespace CodeEditCharClass;

namespace {

// Not owned: whoever installs it must keep it alive until it is replaced or withdrawn.
SpellingDictionary *installedDictionary = nullptr;
// The spelling window in force, if any.
struct
{
    const ushort *from = nullptr;
    const ushort *to = nullptr;
    bool set = false;
} spellingWindow;

std::optional<CommentTagLists> &tagLists()
{
    static std::optional<CommentTagLists> lists;
    return lists;
}

QStringList listSetting(const char *key)
{
    const EnvironmentPropertyValue *value = environmentSettings->setting(QString::fromLatin1(key));
    return value ? value->listValue() : QStringList();
}

// Whether the text starts with the ASCII letters of `scheme` in either case.
bool startsWithScheme(const ushort *text, const char *scheme)
{
    // `scheme` must be lower case, as only the text is folded. The test for 128 comes first
    // because some other letters fold into ASCII: U+212A becomes 'k'.
    for (; *scheme; ++scheme, ++text)
        if (*text >= 128 || QChar::toLower(char16_t(*text)) != char16_t(*scheme))
            return false;
    return true;
}

bool spellCheckingOn()
{
    return installedDictionary && environmentSettingOn(QStringLiteral("Text Editor/Spell Checking"));
}

bool inSpellingWindow(const ushort *word)
{
    // Only the start counts: a word that begins in the window is checked whole, even past the
    // window's end.
    return !spellingWindow.set || (word >= spellingWindow.from && word < spellingWindow.to);
}

// Words this long are taken as wrong without asking the dictionary.
constexpr int longestCheckedWord = 99;

bool isWordCharacter(ushort c)
{
    return isLetter(c) || c == '\'';
}

} // namespace

SpellingDictionary::~SpellingDictionary() = default;

SpellingWindow::SpellingWindow(const ushort *from, const ushort *to)
    : m_savedFrom(spellingWindow.from), m_savedTo(spellingWindow.to), m_savedSet(spellingWindow.set)
{
    // The member initialisers have saved the old window by now, so windows can nest if they end in
    // reverse order.
    spellingWindow = {from, to, true};
}

SpellingWindow::~SpellingWindow()
{
    spellingWindow = {m_savedFrom, m_savedTo, m_savedSet};
}

bool spellingActive()
{
    return spellCheckingOn();
}

SpellingDictionary *spellingDictionary()
{
    return installedDictionary;
}

void setSpellingDictionary(SpellingDictionary *dictionary)
{
    installedDictionary = dictionary;
}

const CommentTagLists &commentTagLists()
{
    std::optional<CommentTagLists> &lists = tagLists();
    // Filled once, even when `environmentSettings` is still null; the lists then stay empty until
    // they are reset.
    if (!lists) {
        lists.emplace();
        if (environmentSettings) {
            lists->fixme = listSetting("Text Editor/FIXME Tags");
            lists->attention = listSetting("Text Editor/ATTENTION Tags");
            lists->lint = listSetting("Text Editor/LINT Tags");
        }
    }
    return *lists;
}

void resetCommentTagListsForTesting()
{
    tagLists().reset();
}

bool isUrlCharacter(ushort c)
{
    if (isLetterOrDigit(c))
        return true;
    if (c >= 128)
        return false;
    static constexpr char extra[] = "!#$%&'*+,-./:;=?@[]_~";
    // Testing `e` skips the array's closing zero; otherwise the line's terminator would count as a
    // URL character.
    for (char e : extra)
        if (e && c == ushort(e))
            return true;
    return false;
}

int urlPrefixLength(const ushort *text)
{
    if (!text)
        return 0;
    // The tests run left to right and fail at the terminator, so nothing past the end of the line
    // is read.
    auto schemeAt = [text](const char *scheme, int length) {
        return startsWithScheme(text, scheme) && text[length] == '/' && text[length + 1] == '/'
               && isUrlCharacter(text[length + 2]);
    };
    // 5 for the scheme, 2 for the slashes and 1 for the URL character already tested make 8.
    if (schemeAt("file:", 5) || schemeAt("http:", 5))
        return 8;
    if (schemeAt("https:", 6))
        return 9;
    return 0;
}

void scanLink(CodeEditParser *parser, const ushort *&in, StyledLineWriter &out, int prefixLength, ushort stopChar)
{
    const ushort *start = in;
    const ushort *end = in;
    for (int i = 0; i < prefixLength && *end; ++i)
        ++end;
    while (*end && *end < 0xFF && isUrlCharacter(*end) && *end != stopChar)
        ++end;
    out.marker(CodeEditStyle::Link);
    out.copy(in, int(end - start));
    // The link style was not recorded in `currentStyle`, so that still names the style to return
    // to.
    out.marker(ushort(parser ? parser->currentStyle : 0));
}

void scanCommentTag(const ushort *&in, StyledLineWriter &out)
{
    while (isSpace(*in))
        out.put(*in++);
    const ushort *end = in;
    while (*end && QChar(char16_t(*end)).isLetterOrNumber())
        ++end;
    if (end == in)
        return;
    const QString word = QString::fromUtf16(reinterpret_cast<const char16_t *>(in), end - in);
    const CommentTagLists &lists = commentTagLists();
    // A word in none of the lists returns with `in` still at its start, so the caller can scan it
    // as ordinary text.
    ushort style = 0;
    if (lists.fixme.contains(word))
        style = CodeEditStyle::Fixme;
    else if (lists.attention.contains(word))
        style = CodeEditStyle::Attention;
    else if (lists.lint.contains(word))
        style = CodeEditStyle::Lint;
    else
        return;
    out.marker(style);
    out.copy(in, int(end - in));
    out.marker(CodeEditStyle::Comment);
}

void scanSpelledWord(const ushort *&in, StyledLineWriter &out)
{
    const ushort *end = in;
    while (isWordCharacter(*end))
        ++end;
    const int length = int(end - in);
    bool wrong = false;
    // Words wholly in capitals pass unchecked: "HTTP" is skipped, "Http" is looked up. From 100
    // units on, a word is wrong without a lookup.
    if (inSpellingWindow(in) && spellCheckingOn()) {
        const QString word = QString::fromUtf16(reinterpret_cast<const char16_t *>(in), length);
        if (word.toUpper() != word)
            wrong = length > longestCheckedWord || !installedDictionary->isCorrect(word);
    }
    // Both markers or neither: an underline left on would run to the end
    // of the line.
    const bool underlined = wrong && out.hasRoomForMarkers(2);
    if (underlined)
        out.marker(CodeEditStyle::UnderlineOn);
    out.copy(in, length);
    if (underlined)
        out.marker(CodeEditStyle::UnderlineOff);
}

void scanCommentWord(CodeEditParser *parser, const ushort *&in, StyledLineWriter &out, ushort stopChar)
{
    if (const int prefix = urlPrefixLength(in)) {
        scanLink(parser, in, out, prefix, stopChar);
        return;
    }
    scanSpelledWord(in, out);
}
