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
