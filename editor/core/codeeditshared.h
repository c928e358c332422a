#pragma once

// The state that all code editors share: the live editors, the focused one,
// the spelling dictionary, the fill colours and the settings mirrored
// process-wide. One value for the whole process, used on the user-interface
// thread only.

#include <QByteArray>
#include <QColor>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class CodeEdit;
class Hunspell;
class SpellingDictionary;

struct CodeEditShared
{
    QList<CodeEdit *> editors;
    CodeEdit *current = nullptr;
    std::unique_ptr<Hunspell> dictionary;
    // The parsers' view of `dictionary`, installed with it.
    std::unique_ptr<SpellingDictionary> spelling;
    std::function<void(const QByteArray &, const QByteArray &)> dictionaryLoadHook;
    std::optional<QColor> fillColors[2];
    bool dragDropEditing = true;
    int cutAction = 0;
    int copyAction = 0;
    int undoMode = 1;
    bool overwrite = false;
    // The scroll margins kept around the caret.
    bool marginsEnabled = false;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 10;

    ~CodeEditShared();
};

CodeEditShared &codeEditShared();

// Makes the dictionary unless it exists: from the installation's
// "bin/en_us.aff" and ".dic" when both exist, else from the system's
// hunspell files. It is kept even when neither pair exists.
void ensureSpellingDictionary();
