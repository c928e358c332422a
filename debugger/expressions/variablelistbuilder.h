#pragma once

#include <QString>
#include <QtGlobal>

class DebugValue;
class XMLElement;
struct DebugContext;

// Receives a displayed variable line by line: a line without children, or a
// group or array line whose children follow until its end. The debug windows
// build rows from the lines, text formatters build text; the builder also
// decides how pointers and arrays are shown.
class VariableListBuilder
{
public:
    enum DisplayKind : int {
        Plain = 0,    // one line with the value
        Expand = 1,   // the pointed-to object below the pointer
        Elements = 2, // one child line per element
        Text = 3,     // the characters as a string
    };
    // Whatever the builder needs to find an open group or array again.
    using Handle = void *;

    virtual ~VariableListBuilder();

    // Where the values that follow were evaluated: an evaluation of one
    // expression hands its context over before it delivers the value; the
    // listings of locals, globals and arguments do not, so a builder keeps
    // the context it was made for. Ignored by default.
    virtual void setContext(const DebugContext &context);
    // How to show what a pointer points to; Elements takes `count` elements.
    virtual int pointerDisplay(const QString &expression, const QString &pointeeTypeText, quint64 pointerValue,
                               qint64 &count) = 0;
    // How to show an array; may move the first index `start` and change the
    // element `count`.
    virtual int arrayDisplay(const QString &expression, const QString &typeText, qint64 &start, qint64 &count) = 0;
    virtual void addValue(const QString &name, const QString &expression, const DebugValue &value,
                          const QString &typeText, const QString &addressText) = 0;
    virtual Handle beginGroup(const QString &name, const QString &expression, const DebugValue &value,
                              const QString &typeText, const QString &addressText, qint64 size) = 0;
    virtual void endGroup(Handle handle) = 0;
    virtual Handle beginArray(const QString &name, const QString &expression, const DebugValue &value,
                              const QString &typeText, const QString &addressText, qint64 size) = 0;
    virtual void endArray(Handle handle) = 0;
    // Drops the top-level line whose display failed, with its children; an
    // error line for it follows.
    virtual void discardItem() = 0;
    // A display template the window chose for the expression, or null.
    virtual const XMLElement *templateFor(const QString &expression);
    // Whether objects list their member functions.
    virtual bool showsMemberFunctions(const QString &expression);
};

// Ends a group or array line when it goes out of scope, also when an
// exception passes, so that the builder's tree stays well formed.
class ScopedListGroup
{
public:
    ScopedListGroup(VariableListBuilder *builder, VariableListBuilder::Handle handle, bool isArray)
        : m_builder(builder), m_handle(handle), m_isArray(isArray)
    {
    }
    ~ScopedListGroup();
    ScopedListGroup(const ScopedListGroup &) = delete;
    ScopedListGroup &operator=(const ScopedListGroup &) = delete;

private:
    VariableListBuilder *m_builder;
    VariableListBuilder::Handle m_handle;
    bool m_isArray;
};
