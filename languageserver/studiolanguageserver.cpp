/*
 * Looks up a fixed set of token type and modifier names in a server's legend and keeps the answers
 * as indexes and bit masks. The fields are copies, so readLegend has to run after
 * Server::readCapabilities has stored the legend, and again if the legend changes.
 */
#include "languageserver/studiolanguageserver.h"

namespace StudioLanguageServer {

UserData::~UserData() = default;

namespace {

// Index 2 gives mask 4. The conversion to unsigned comes before the modulo because -1 % 32 is -1
// in signed arithmetic, which is no valid shift.
quint32 modifierMask(const LanguageServer::Server &server, const QString &name)
{
    // -1 for a missing name: modulo 32 that is bit 31.
    return 1u << (unsigned(server.tokenModifierIndex(name)) % 32u);
}

} // namespace

void UserData::readLegend(const LanguageServer::Server &server)
{
    classType = server.tokenTypeIndex(QStringLiteral("class"));
    commentType = server.tokenTypeIndex(QStringLiteral("comment"));
    enumMemberType = server.tokenTypeIndex(QStringLiteral("enumMember"));
    enumType = server.tokenTypeIndex(QStringLiteral("enum"));
    functionTypes = server.tokenTypeIndexes(QStringLiteral("function"));
    macroType = server.tokenTypeIndex(QStringLiteral("macro"));
    methodType = server.tokenTypeIndex(QStringLiteral("method"));
    parameterType = server.tokenTypeIndex(QStringLiteral("parameter"));
    propertyType = server.tokenTypeIndex(QStringLiteral("property"));
    typeTypes = server.tokenTypeIndexes(QStringLiteral("type"));
    variableTypes = server.tokenTypeIndexes(QStringLiteral("variable"));
    definitionModifier = modifierMask(server, QStringLiteral("definition"));
    constructorOrDestructorModifier = modifierMask(server, QStringLiteral("constructorOrDestructor"));
}

} // namespace StudioLanguageServer
