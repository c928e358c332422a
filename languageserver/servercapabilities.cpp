// What the connection keeps of the initialize reply, and the legend queries.

#include "languageserver/server.h"
#include "support/json.h"

namespace LanguageServer {

namespace {

// The character of a one-character text; null for anything else.
QChar singleCharacter(const JSON::Value *value)
{
    // The size counts UTF-16 units, so a character stored as a surrogate pair (size 2) gives null
    // too. A null pointer is accepted so that the result of a member lookup can be passed straight
    // in.
    if (value && value->isString() && value->toString().size() == 1)
        return value->toString().at(0);
    return QChar();
}

void appendSingleCharacters(const JSON::Array &array, std::vector<QChar> &characters)
{
    for (const auto &element : array) {
        const QChar c = singleCharacter(element.get());
        if (!c.isNull())
            characters.push_back(c);
    }
}

void readNames(const JSON::Array &array, std::vector<QString> &names)
{
    names.clear();
    // An element that is not a string still takes its place as an empty name, because a token type
    // is referred to by its position. With ["class", 5, "enum"], "enum" must stay at index 2;
    // skipping the 5 would move it to 1.
    for (const auto &element : array)
        names.push_back(element->isString() ? element->toString() : QString());
}

} // namespace

void Server::readCapabilities(const JSON::Value &result)
{
    const JSON::Value *capabilities = result.member(QStringLiteral("capabilities"));
    if (!capabilities)
        return;
    if (const JSON::Value *legend = capabilities->member(QStringLiteral("semanticTokensProvider.legend"))) {
        readNames(legend->arrayAt(QStringLiteral("tokenTypes")), m_tokenTypes);
        readNames(legend->arrayAt(QStringLiteral("tokenModifiers")), m_tokenModifiers);
    }
    m_completionTriggerCharacters.clear();
    appendSingleCharacters(capabilities->arrayAt(QStringLiteral("completionProvider.triggerCharacters")),
                           m_completionTriggerCharacters);
    m_onTypeFormattingMoreTriggers.clear();
    const JSON::Value *onType = capabilities->member(QStringLiteral("documentOnTypeFormattingProvider"));
    if (onType && onType->isObject()) {
        m_onTypeFormattingFirstTrigger = singleCharacter(onType->member(QStringLiteral("firstTriggerCharacter")));
        appendSingleCharacters(onType->arrayAt(QStringLiteral("moreTriggerCharacter")),
                               m_onTypeFormattingMoreTriggers);
    }
}

QString Server::tokenType(int index) const
{
    if (index < 0 || size_t(index) >= m_tokenTypes.size())
        return QString();
    return m_tokenTypes[size_t(index)];
}

int Server::tokenTypeIndex(const QString &name) const
{
    // The first of several equal names wins. With ["type", "class", "type"], "type" gives 0 here,
    // while tokenTypeIndexes gives 0 and 2.
    for (size_t i = 0; i < m_tokenTypes.size(); ++i)
        if (m_tokenTypes[i] == name)
            return int(i);
    return -1;
}

std::vector<int> Server::tokenTypeIndexes(const QString &name) const
{
    std::vector<int> indexes;
    for (size_t i = 0; i < m_tokenTypes.size(); ++i)
        if (m_tokenTypes[i] == name)
            indexes.push_back(int(i));
    return indexes;
}

int Server::tokenModifierIndex(const QString &name) const
{
    for (size_t i = 0; i < m_tokenModifiers.size(); ++i)
        if (m_tokenModifiers[i] == name)
            return int(i);
    return -1;
}

QStringList Server::tokenModifierNames(quint32 mask) const
{
    QStringList names;
    // The shift wraps at 32 because shifting a 32-bit value by 32 or more is undefined. Modifiers
    // 0 and 32 therefore share bit 0, and a mask with that bit names both. Mask 5 has bits 0 and 2
    // set and gives the names at 0 and 2, in legend order; bits beyond the legend add nothing.
    for (size_t i = 0; i < m_tokenModifiers.size(); ++i)
        if (mask & (1u << (i % 32)))
            names.append(m_tokenModifiers[i]);
    return names;
}

} // namespace LanguageServer
