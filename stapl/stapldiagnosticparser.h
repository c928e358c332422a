#pragma once

// Takes apart the player's error lines "<file>(<line>): error: <message>".

#include <QString>

struct STAPLDiagnostic
{
    QString file;
    int line = 0; // 0 when the parentheses hold no digits
    QString message;
};

class STAPLDiagnosticParser
{
public:
    // True and the parts when the line is an error line from its first character.
    static bool parse(const QString &line, STAPLDiagnostic *diagnostic);
};
