/*
 * Turns what an expression tree asks of its parser into text that a test can compare. Lookups hand
 * out markers by name, and most operations on those markers end in answer(), which logs one line
 * and returns a string value with the same text, so log and result agree. markerValue() differs:
 * it logs, then gives the marker's own value. The name lists decide how a name is classified, so a
 * test that changes them must do so before parsing.
 */
#pragma once

// A parser of the tests' own: names and registers are markers it owns, some
// names are types or templates, and every callback records what it was asked
// so that a test sees which operation the tree reached with which arguments.

#include "debugger/expressions/declaredtype.h"
#include "debugger/expressions/expressionparser.h"
#include "debugger/expressions/lexer.h"
#include "debugger/expressions/parserexception.h"

#include "tests/expressions/testmarker.h"

#include <QStringList>

#include <map>
#include <memory>

class TestParser : public ExpressionParser
{
public:
    // The base gets a pointer to the lexer member, so the lexer lives exactly as long as this
    // parser.
    TestParser() : ExpressionParser(nullptr, 4) { lexer = &m_lexer; }

    // The marker a name stands for, made on first use.
    TestMarker *markerNamed(const QString &name)
    {
        // operator[] inserts an empty pointer for a new name, filled just below. The same name
        // therefore gives the same marker each time, and a test can prepare a marker before the
        // parser looks it up.
        std::unique_ptr<TestMarker> &marker = m_markers[name];
        if (!marker) {
            marker = std::make_unique<TestMarker>();
            marker->symbol = name;
        }
        return marker.get();
    }
    QString nameOf(MarkerType *marker) const
    {
        // The cast is unchecked, so each marker that reaches this parser must be a TestMarker; a
        // PlainMarker must not be passed in.
        return marker ? static_cast<TestMarker *>(marker)->symbol : QStringLiteral("null");
    }
    DebugValue answer(const QString &call)
    {
        calls.append(call);
        // Size and carried integer are both 0, so an answer used as a number in a later call is
        // logged there as 0.
        return DebugValue(call, 0, 0);
    }

    MarkerType *lookupScopedSymbol(const QStringList &names) override
    {
        // The log joins with | to keep the split visible: the names a and b log as "scoped a|b",
        // while their marker is called a::b.
        calls.append(QLatin1String("scoped ") + names.join(QLatin1Char('|')));
        return markerNamed(names.join(QLatin1String("::")));
    }
    MarkerType *lookupSymbol(const QString &name) override
    {
        // Thrown before anything is logged, so an unknown name leaves no line in calls.
        if (unknownNames.contains(name))
            throw ParserException(name + QLatin1String(" unknown"));
        calls.append(QLatin1String("symbol ") + name);
        return markerNamed(name);
    }
    MarkerType *lookupRegister(const QString &name) override
    {
        calls.append(QLatin1String("register ") + name);
        // The @ keeps a register apart from a symbol of the same name, in the map and in the log.
        return markerNamed(QLatin1Char('@') + name);
    }
    bool isTypeName(const QString &text) override { return typeNames.contains(text); }
    bool isTemplateName(const QString &name) override { return templateNames.contains(name); }
    DebugValue cast(const BaseType &type, const DebugValue &value) override
    {
        // toSigned() sign-extends unsigned values too, so an unsigned byte 0x80 is logged as -128.
        return answer(QLatin1String("cast ") + type.text() + QLatin1Char(' ') + QString::number(value.toSigned()));
    }
    bool isPointer(MarkerType *marker) override { return pointerNames.contains(nameOf(marker)); }
    bool isArray(MarkerType *marker) override { return arrayNames.contains(nameOf(marker)); }
    DebugValue index(MarkerType *marker, qint64 index) override
    {
        return answer(QStringLiteral("index %1 %2").arg(nameOf(marker)).arg(index));
    }
    DebugValue member(MarkerType *marker, const QString &name) override
    {
        return answer(QStringLiteral("member %1 %2").arg(nameOf(marker), name));
    }
    DebugValue scopedMember(MarkerType *marker, const QStringList &names) override
    {
        return answer(QStringLiteral("scopedMember %1 %2").arg(nameOf(marker), names.join(QLatin1Char('|'))));
    }
    DebugValue pointerToMember(MarkerType *object, MarkerType *member) override
    {
        return answer(QStringLiteral("pointerToMember %1 %2").arg(nameOf(object), nameOf(member)));
    }
    DebugValue addressOf(MarkerType *marker) override { return answer(QLatin1String("addressOf ") + nameOf(marker)); }
    DebugValue sizeOfValue(MarkerType *marker) override
    {
        return answer(QLatin1String("sizeOfValue ") + nameOf(marker));
    }
    DebugValue sizeOfType(const BaseType &type) override { return answer(QLatin1String("sizeOfType ") + type.text()); }
    DebugValue addressOfLine(const QString &fileName, int line) override
    {
        return answer(QStringLiteral("addressOfLine %1 %2").arg(fileName).arg(line));
    }
    DebugValue assign(MarkerType *marker, const DebugValue &value) override
    {
        return answer(QStringLiteral("assign %1 %2").arg(nameOf(marker)).arg(value.toSigned()));
    }
    DebugValue markerValue(MarkerType *marker) override
    {
        calls.append(QLatin1String("markerValue ") + nameOf(marker));
        return marker->value();
    }
    DebugValue call(MarkerType *function, const QList<DebugValue> &arguments) override
    {
        QStringList texts;
        // Marker arguments are logged by name and others as signed numbers: f with marker p and 3
        // gives "call f p,3".
        for (const DebugValue &argument : arguments)
            texts.append(argument.kind() == DebugValue::Marker ? nameOf(argument.marker())
                                                               : QString::number(argument.toSigned()));
        return answer(QStringLiteral("call %1 %2").arg(nameOf(function), texts.join(QLatin1Char(','))));
    }
    DebugValue pointerAdd(MarkerType *marker, qint64 count) override
    {
        return answer(QStringLiteral("pointerAdd %1 %2").arg(nameOf(marker)).arg(count));
    }
    DebugValue slice(MarkerType *marker, quint64 first, quint64 last) override
    {
        return answer(QStringLiteral("slice %1 %2 %3").arg(nameOf(marker)).arg(first).arg(last));
    }
    DebugValue symbolAt(MarkerType *marker) override { return answer(QLatin1String("symbolAt ") + nameOf(marker)); }

    // Grows in call order and is not cleared here.
    QStringList calls;
    // Matched as whole text, which is why S and struct S are separate entries.
    QStringList typeNames{QStringLiteral("S"), QStringLiteral("struct S"), QStringLiteral("A<int>"),
                          QStringLiteral("ns")};
    QStringList templateNames{QStringLiteral("A"), QStringLiteral("map"), QStringLiteral("vector")};
    // Compared with nameOf(), so a register must be listed with its @.
    QStringList pointerNames{QStringLiteral("p")};
    QStringList arrayNames{QStringLiteral("arr")};
    QStringList unknownNames;

private:
    CStyleLexer m_lexer;
    // Owns the markers; values and trees that hold pointers to them must not outlive the parser.
    std::map<QString, std::unique_ptr<TestMarker>> m_markers;
};
