#pragma once

#include "languageserver/server.h"

#include <vector>

// The main window's attachment to each language server: the semantic-token
// legend turned into the indexes and modifier masks the code editor colours
// by. Headless, so that it lives beside the connection.
namespace StudioLanguageServer {

class UserData : public LanguageServer::UserData
{
public:
    ~UserData() override;

    // Fills every field from the server's legend: an index is -1 when the
    // name is not in the legend; a mask is 1 shifted by the modifier's index
    // modulo 32, so a missing modifier gives bit 31.
    void readLegend(const LanguageServer::Server &server);

    int classType = -1;
    int commentType = -1;
    int enumMemberType = -1;
    int enumType = -1;
    std::vector<int> functionTypes;
    int macroType = -1;
    int methodType = -1;
    int parameterType = -1;
    int propertyType = -1;
    std::vector<int> typeTypes;
    std::vector<int> variableTypes;
    quint32 definitionModifier = 0;
    quint32 constructorOrDestructorModifier = 0;
};

} // namespace StudioLanguageServer
