#pragma once

#include "script/esclass.h"

#include <QStringList>
#include <QtGlobal>

// The class of String wrapper objects, of the String constructor and of the
// string methods. A String object's "length" is a read-only view of its
// text; the constructor and the functions keep the "length" stored on them.
// Texts are sequences of 16-bit code units; there is no regular-expression
// support: match answers undefined, search and replace take plain text.
class ESNativeString : public ESClass
{
public:
    // split refuses to make more parts than this with a RangeError: every
    // part is an interned text under an interned index name (a few
    // microseconds each), and elements are found by a linear search, so a
    // long text cut at every unit would stall the engine for seconds.
    static constexpr qsizetype MaximumSplitParts = qsizetype(1) << 16;

    ESNativeString() : ESClass("String") {}

    // The constructor ("String", one argument) with fromCharCode, and the
    // methods of String.prototype, whose primitive value is "".
    void install(ESContext *context);

    ESValue get(ESContext *context, ESObject *object, ESName *name) override;
    void put(ESContext *context, ESObject *object, ESName *name, const ESValue &value) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

    // The text operations, on a text already converted.
    // Every occurrence of `search` replaced, left to right; an empty search
    // text matches once before each code unit and once at the end.
    static QString replaceAll(ESContext *context, const QString &text, const QString &search,
                              const QString &replacement);
    // Parts between the occurrences of the separator; an empty separator
    // gives one part per code unit (none for the empty text).
    static QStringList splitText(ESContext *context, const QString &text, const QString &separator);

private:
    QString thisText(ESContext *context, ESObject *thisObject);
    ESValue method(ESContext *context, int methodId, ESObject *thisObject, int argumentCount,
                   const ESValue *arguments);
    ESValue fromCharCode(ESContext *context, int argumentCount, const ESValue *arguments);
    ESValue primitiveOf(ESContext *context, ESObject *thisObject, const char *methodName);

    ESObject *m_valueOf = nullptr;  // String.prototype.valueOf as installed
};
