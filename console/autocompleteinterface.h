#pragma once

#include <QString>
#include <QStringList>

// What a console asks for the candidates of Tab completion: the words that
// may complete the word before the cursor.
class AutocompleteInterface
{
public:
    virtual ~AutocompleteInterface() = default;
    virtual QStringList completions(const QString &prefix) = 0;
};
