#pragma once

#include "script/esclass.h"

// The Error constructor and prototype, and the base of the five kinds.
// Every error object, whatever its kind, has the context's ESNativeError as
// class and its kind's prototype as prototype; "name" comes from the
// prototype. There is no Error.prototype.toString.
class ESNativeError : public ESClass
{
public:
    ESNativeError() : ESClass("Error") {}

    // Makes Error.prototype ("name", "message") and the Error constructor,
    // records both, then calls afterInstall.
    virtual void install(ESContext *context);
    // Called once at the end of install; does nothing.
    virtual void afterInstall(ESContext *context);

    ESObject *prototype() const { return m_prototype; }
    ESObject *constructor() const { return m_constructor; }

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

protected:
    // A kind's prototype (inheriting from Error.prototype) and constructor.
    void installKind(ESContext *context, const char *kindName);

private:
    ESObject *makeError(ESContext *context, int argumentCount, const ESValue *arguments);

    ESObject *m_prototype = nullptr;
    ESObject *m_constructor = nullptr;
};

// The five kinds: EvalError, RangeError, ReferenceError, SyntaxError and
// TypeError. Each installs after the context's Error class.
class ESNativeEvalError : public ESNativeError
{
public:
    void install(ESContext *context) override { installKind(context, "EvalError"); }
};

class ESNativeRangeError : public ESNativeError
{
public:
    void install(ESContext *context) override { installKind(context, "RangeError"); }
};

class ESNativeReferenceError : public ESNativeError
{
public:
    void install(ESContext *context) override { installKind(context, "ReferenceError"); }
};

class ESNativeSyntaxError : public ESNativeError
{
public:
    void install(ESContext *context) override { installKind(context, "SyntaxError"); }
};

class ESNativeTypeError : public ESNativeError
{
public:
    void install(ESContext *context) override { installKind(context, "TypeError"); }
};
