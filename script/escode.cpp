#include "script/escode.h"

void ESCode::clear()
{
    *this = ESCode();
}

void ESCode::emit(quint8 byte, int line)
{
    code.push_back(byte);
    lines.push_back(line);
}

int ESCode::nameOperand(ESName *name)
{
    auto &map = m_nameLookup.map;
    if (map.size() != names.size()) {
        map.clear();
        for (size_t i = 0; i < names.size(); ++i)
            map.emplace(names[i], int(i));
    }
    const auto [entry, added] = map.emplace(name, int(names.size()));
    if (added)
        names.push_back(name);
    return entry->second;
}
