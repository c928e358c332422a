#pragma once

// Compiling script texts in a fresh context and reading back the listings.

#include "script/escode.h"
#include "script/escompiler.h"
#include "script/escontext.h"
#include "script/esdisassembler.h"
#include "scripttestutil.h"

#include <QRegularExpression>
#include <QString>

// The global object of a context already holds the natives: a listing names
// the slots that the compilation added relative to the first of them
// ("[idx=+0]"), so that new natives leave the expected texts alone.
inline QString relativeSlots(const QString &listing, int firstNewSlot)
{
    static const QRegularExpression slot(QStringLiteral("\\[idx=(\\d+)\\]"));
    QString result;
    qsizetype done = 0;
    for (auto it = slot.globalMatch(listing); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int index = match.captured(1).toInt();
        result += listing.mid(done, match.capturedStart() - done);
        result += index >= firstNewSlot ? QStringLiteral("[idx=+%1]").arg(index - firstNewSlot)
                                        : match.captured(0);
        done = match.capturedEnd();
    }
    return result + listing.mid(done);
}

// The program's listing, then each function compiled with it under
// "function N:" in the order of their definitions. A SyntaxError gives
// "SyntaxError: message (line N)", a fatal error "fatal: text".
inline QString compileListing(const QString &source)
{
    auto context = newContext();
    context->setSource(QStringLiteral("test.js"), source);
    const int firstSlot = context->globalObject()->properties.size();
    const int firstCode = context->codeCount();
    QString listing;
    try {
        ESCompiler compiler(context.get());
        compiler.setSource(source);
        std::unique_ptr<ESCode> program = compiler.compileProgram();
        listing = esListing(context->globalObject(), *program);
        for (int i = firstCode; i < context->codeCount(); ++i)
            listing += QStringLiteral("function %1:\n").arg(i - firstCode)
                       + esListing(context->globalObject(), *context->code(i));
    } catch (const ESException &exception) {
        ESObject *error = exception.value.objectValue();
        return QStringLiteral("%1: %2 (line %3)")
            .arg(context->toString(propertyOf(context.get(), error, "name")),
                 context->toString(propertyOf(context.get(), error, "message")),
                 context->toString(propertyOf(context.get(), error, "lineNumber")));
    } catch (const ESFatalError &error) {
        return QStringLiteral("fatal: ") + error.message;
    }
    // Hidden variables are numbered process-wide: their numbers depend on
    // what the process compiled before.
    static const QRegularExpression hidden(QStringLiteral("\\bCG\\d+\\b"));
    return relativeSlots(listing, firstSlot).replace(hidden, QStringLiteral("CG#"));
}
