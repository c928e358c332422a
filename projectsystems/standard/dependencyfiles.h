#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// Reading the make-style dependency files that compilers write beside their
// object files ("obj/main.o: main.c main.h", continued with '\' at line
// ends, a blank inside a name written "\ ", '$' as "$$").

// Splits one logical line (continuations already joined) at its first ": "
// into targets and prerequisites, each word with its escapes removed. A
// line without ": " is all prerequisites and has no targets. Target words
// may be empty (a blank before the ": " ends one); prerequisite words never
// are. Both lists are appended to.
void parseMakeRule(const QString &line, QStringList &targets, QStringList &prerequisites);

// The prerequisites that a dependency file's text lists for the target:
// those of every rule one of whose targets `isTarget` accepts, once per
// accepted target. A line without targets gives the answer when nothing
// was found before it (a bare prerequisite list). A last line ending in '\' with no line end after it is
// incomplete and left out.
QStringList makeRulePrerequisites(const QString &text, const std::function<bool(const QString &)> &isTarget);

// Whether every byte is below 0x80.
bool isAscii(QByteArrayView text);

// The same reading over the bytes of a dependency file that holds ASCII only
// ("\r\n" already turned into "\n"), without making a text of the whole
// file: the words go to `isTarget` as bytes with their escapes removed, and
// each prerequisite becomes a text through `word`, which may hand out one
// shared text for a name that many files list. False, and the answer left
// alone, when a byte is not ASCII: such a file is read as text instead.
bool asciiMakeRulePrerequisites(QByteArrayView text, const std::function<bool(QByteArrayView)> &isTarget,
                                const std::function<QString(QByteArrayView)> &word, QStringList &answer);
