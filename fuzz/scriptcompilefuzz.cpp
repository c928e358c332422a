/*
 * Compiles the input with a context shared between inputs and lists the code that results. A NUL
 * byte selects the Function constructor's route, otherwise the text is a whole program. Both
 * script exception types count as normal ends.
 */
#include "fuzz/scriptcompilefuzz.h"

#include "script/escode.h"
#include "script/escompiler.h"
#include "script/escontext.h"
#include "script/esdisassembler.h"
#include "script/esexception.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace {

// Lists the given code, if there is one, and the codes the context gained from index firstCode on.
// The text is thrown away; producing it is the exercise.
void listAll(ESContext *context, int firstCode, const ESCode *program)
{
    QString listing;
    if (program)
        listing += esListing(context->globalObject(), *program);
    for (int i = firstCode; i < context->codeCount(); ++i)
        listing += esListing(context->globalObject(), *context->code(i));
    (void)listing;
}

// Making a context costs far more than a compilation: one serves a few
// hundred inputs, then a fresh one drops the globals and codes they left.
ESContext *sharedContext()
{
    static std::unique_ptr<ESContext> context;
    static int uses = 0;
    // The counter rises only when a context exists, so one context serves 501 inputs: the one that
    // made it and 500 more.
    if (!context || ++uses > 500) {
        context.reset(ESContext::create());
        uses = 0;
    }
    return context.get();
}

} // namespace

int fuzzScriptCompile(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ESContext *const context = sharedContext();
    // Taken before compiling, because the shared context still holds the codes of earlier inputs.
    const int firstCode = context->codeCount();
    const qsizetype nul = bytes.indexOf('\0');
    try {
        ESCompiler compiler(context);
        if (nul < 0) {
            const QString source = QString::fromUtf8(bytes);
            context->setSource(QStringLiteral("fuzz.js"), source);
            compiler.setSource(source);
            const std::unique_ptr<ESCode> program = compiler.compileProgram();
            listAll(context, firstCode, program.get());
        } else {
            // The first NUL splits the text: "a,b", NUL, "return a" gives the parameters "a,b" and
            // the body "return a". Later NULs stay in the body.
            const QString body = QString::fromUtf8(bytes.mid(nul + 1));
            context->setSource(QString(), body);
            ESObject *function = compiler.compileFunction(QString::fromUtf8(bytes.left(nul)), body);
            listAll(context, firstCode, function->call->code);
        }
    } catch (const ESException &) {
    } catch (const ESFatalError &) {
    }
    return 0;
}
