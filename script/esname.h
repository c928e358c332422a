#pragma once

#include <QString>

// An interned text: one record per distinct text for the life of the
// process. Two names are the same name exactly when they are the same record,
// so property look-up compares pointers, never texts.
class ESName
{
public:
    ESName(int index, const QString &text) : index(index), text(text) {}
    ESName(const ESName &) = delete;
    ESName &operator=(const ESName &) = delete;

    // Position in the process-wide table, in order of interning from 0.
    const int index;
    const QString text;
};

// The process-wide name table. It is filled by static initialisation with the
// decimal texts "0" to "1023" (indices 0 to 1023, in that order) and only
// grows afterwards. It takes no lock: contexts that intern names must not run
// on two threads at once.

// The name of the text: the existing record, or a new one appended to the
// table. Texts compare exactly ("a" and "A", "1" and "01" are different).
ESName *esIntern(const QString &text);
// The name of the text when it has been interned, else null; interns nothing.
ESName *esFindName(const QString &text);
// The name of a non-negative array index: from the prefilled table up to
// 1023, else the interned decimal text.
ESName *esIndexName(quint32 index);
// The name of an index when it has been interned, else null (no object can
// have that property); interns nothing.
ESName *esFindIndexName(quint32 index);
// The name at a table index; an index outside the table raises ESFatalError.
ESName *esNameAt(int index);
// Names in the table.
int esNameCount();
// Bytes the table holds (records, texts, look-up): it only grows, so a
// context charges the growth during its runs to its memory budget.
quint64 esNameBytes();

// Names the engine uses itself, interned once and kept for the process.
struct ESWellKnownNames
{
    ESName *length;
    ESName *prototype;
    ESName *null;
    ESName *trueName;
    ESName *falseName;
    ESName *eval;
    ESName *arguments;
    ESName *callee;
    ESName *constructor;
    ESName *index;
};
const ESWellKnownNames &esNames();
