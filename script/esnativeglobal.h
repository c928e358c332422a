#pragma once

#include "script/esclass.h"

#include <QStringList>

struct ESCompletion;

// The class of the global object: the values NaN, Infinity and undefined and
// the global functions eval, parseInt, parseFloat, isNaN, isFinite and load.
// load looks for a script file as named, then in the load paths in order.
class ESNativeGlobal : public ESClass
{
public:
    ESNativeGlobal() : ESClass("global") {}

    void install(ESContext *context);

    // Directories load searches after the name itself, in the order added.
    void addLoadPath(const QString &directory) { m_loadPaths.append(directory); }
    const QStringList &loadPaths() const { return m_loadPaths; }

    // load's search: the name itself, then each load path + "/" + name;
    // false when no candidate opens. The completion is the loaded file's.
    bool loadFile(ESContext *context, const QString &path, ESCompletion *completion);
    // One candidate: false when it cannot be opened; otherwise its bytes up
    // to the first NUL, as Latin-1, are evaluated under its name.
    bool tryLoad(ESContext *context, const QString &path, ESCompletion *completion);

    // The conversions of parseInt and parseFloat: the first blank-separated
    // part of the text, converted whole; NaN when that fails.
    static double parseInteger(const QString &text, bool radixGiven, quint32 radix);
    static double parseNumber(const QString &text);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

private:
    QStringList m_loadPaths;
};
