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
    // The live editors in the order they were made.
    QList<CodeEdit *> editors;
    // The live editors, the most recently focused (or, not yet focused, the
    // most recently made) first.
    QList<CodeEdit *> recentEditors;
    // The editor that has the keyboard focus, or null.
    CodeEdit *current = nullptr;
    // The spelling dictionary, made by the first editor.
    std::unique_ptr<Hunspell> dictionary;
    // The parsers' view of `dictionary`, installed with it.
    std::unique_ptr<SpellingDictionary> spelling;
    // Called each time the dictionary is made, with its two files.
    std::function<void(const QByteArray &affix, const QByteArray &words)> dictionaryLoadHook;
    // The dictionary is due after the first paint (scheduleSpellingDictionary).
    bool dictionaryDue = false;
    std::optional<QColor> fillColors[2];
    bool dragDropEditing = true;
    int cutAction = 1;
    int copyAction = 1;
    int undoMode = 1;
    bool overwrite = false;
    // The scroll margins kept around the caret.
    bool marginsEnabled = false;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 10;

    ~CodeEditShared();
    // The fill colour 0 or 1 of painting, invalid until the first editor
    // made it.
    QColor fillColor(int index) const;
};

CodeEditShared &codeEditShared();

// Makes the dictionary unless it exists: from the installation's
// "bin/en_us.aff" and ".dic" when both exist, else from the system's
// hunspell files. It is kept even when neither pair exists.
void ensureSpellingDictionary();
// Makes the dictionary after the first paint of a code editor (reading it takes
// a noticeable moment at start-up), or at the latest a second from now when
// nothing is painted, then colours the live editors' lines again so that
// their misspelled words show. Nothing when the dictionary exists or is
// already due.
void scheduleSpellingDictionary();
