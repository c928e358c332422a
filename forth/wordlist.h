#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ForthInterpreter;
class PCFA;

// A word list: one definition per name, in ascending name order. Names match
// exactly (case-sensitively); the parser upper-cases what it reads.
class WordList
{
public:
    PCFA *find(const QString &name) const;
    QStringList names() const;
    // The name of the vocabulary word, or "ANON-WORDLIST".
    QString displayName() const;
    // Enters a definition under its name, warning through the interpreter's
    // messages when it replaces one; nameless definitions are never entered.
    void add(ForthInterpreter &interpreter, PCFA *definition);

    PCFA *vocabulary = nullptr;
    qint64 number = 0;
    QMap<QString, PCFA *> words;
};
