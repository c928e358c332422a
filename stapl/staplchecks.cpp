// The semantic checks of STAPLParser: every procedure's and data block's
// context is filled with the names the interpreter looks up, and duplicate
// and undeclared names are reported.
#include "stapl/staplparser.h"

#include "stapl/stapllog.h"
#include "stapl/stapltokens.h"

using namespace STAPLToken;

// Enters a node in the one of four tables that its kind selects. Kinds without a table are
// ignored, so callers may pass mixed children, such as the initial assignments of a data block. On
// a duplicate the first node stays.
void STAPLParser::declare(STAPLContext &context, STAPLTree *node)
{
    QHash<QString, STAPLTree *> *names = nullptr;
    const char *what = nullptr;
    switch (node->kind) {
    case Label:
        names = &context.labels;
        what = "label";
        break;
    case Boolean:
    case Integer:
        names = &context.variables;
        what = "variable";
        break;
    case Data:
        names = &context.dataBlocks;
        what = "data block";
        break;
    case Procedure:
        names = &context.procedures;
        what = "procedure";
        break;
    default:
        return;
    }
    if (names->value(node->name)) {
        reportError(QLatin1String(what) + QStringLiteral(" '") + node->name + QStringLiteral("' already defined"));
        return;
    }
    names->insert(node->name, node);
}

void STAPLParser::collectDeclarations(STAPLTree *node, STAPLContext &context, int depth)
{
    if (!node || depth > maximumCheckDepth)
        return;
    // A declaration ends the descent, since its size expression can declare nothing. Nested
    // declarations, say within IF or FOR, land in the same context: a procedure has one flat
    // scope.
    if (node->kind == Label || node->kind == Boolean || node->kind == Integer) {
        declare(context, node);
        return;
    }
    for (STAPLTree *child : std::as_const(node->children))
        collectDeclarations(child, context, depth + 1);
}

// Builds the lookup tables for findDataBlock and findProcedure on first use.
void STAPLParser::indexProgram()
{
    if (m_indexed)
        return;
    // Set even without a program, so a lookup made before parsing would leave the tables empty for
    // good.
    m_indexed = true;
    if (!m_program)
        return;
    for (STAPLTree *item : std::as_const(m_program->children)) {
        QHash<QString, STAPLTree *> *first =
            item->kind == Data ? &m_firstDataBlocks : item->kind == Procedure ? &m_firstProcedures : nullptr;
        // The first item of a name wins, as in declare().
        if (first && !first->contains(item->name))
            first->insert(item->name, item);
    }
}

STAPLTree *STAPLParser::findDataBlock(const QString &name)
{
    indexProgram();
    return m_firstDataBlocks.value(name);
}

STAPLTree *STAPLParser::findProcedure(const QString &name)
{
    indexProgram();
    return m_firstProcedures.value(name);
}

void STAPLParser::resolveUses(STAPLTree *lastUse, STAPLContext &context)
{
    // The chain runs from the last USES name to the first through child 0, so errors come in
    // reverse order of the text.
    for (STAPLTree *use = lastUse; use; use = use->child(0)) {
        if (STAPLTree *block = findDataBlock(use->name)) {
            declare(context, block);
            // The block's variables become visible by their bare names; its Assign children fall
            // through declare() unnoticed.
            for (STAPLTree *child : std::as_const(block->children)) {
                if (child)
                    declare(context, child);
            }
        } else if (STAPLTree *procedure = findProcedure(use->name)) {
            declare(context, procedure);
        } else {
            reportError(QStringLiteral("using undeclared procedure or data block '") + use->name + QLatin1Char('\''));
        }
    }
}

// Needs a context already filled by resolveUses and collectDeclarations; a forward GOTO is then no
// error.
void STAPLParser::checkUndeclared(STAPLTree *node, STAPLContext &context, int depth)
{
    if (!node || depth > maximumCheckDepth)
        return;
    const QString &name = node->name;
    switch (node->kind) {
    case Identifier:
        if (!context.variables.value(name)) {
            reportError(QStringLiteral("undeclared variable '%1', assuming 'BOOLEAN %2;'").arg(name, name));
            // The placeholder makes later uses of the name resolve, so each missing name is
            // reported once per context. Its null child stands for the absent array size.
            context.variables.insert(name, new STAPLTree(Boolean, name, QList<STAPLTree *>{nullptr}));
        }
        return;
    case Call:
        if (!context.procedures.value(name)) {
            reportError(QStringLiteral("undeclared procedure '%1', assuming 'PROCEDURE %2;'").arg(name, name));
            context.procedures.insert(name, new STAPLTree(Procedure, name));
        }
        return;
    case Goto:
        if (!context.labels.value(name)) {
            reportError(QStringLiteral("undeclared label '%1', assuming '%2:'").arg(name, name));
            context.labels.insert(name, new STAPLTree(Label, name));
        }
        return;
    default:
        // Declarations come through here too, which checks the names in their size expressions.
        for (STAPLTree *child : std::as_const(node->children))
            checkUndeclared(child, context, depth + 1);
    }
}

void STAPLParser::checkProgram()
{
    if (!m_program)
        return;
    // Serves only to detect procedures of the same name; lookups use each procedure's own context.
    STAPLContext compilation;
    for (STAPLTree *item : std::as_const(m_program->children)) {
        if (auto *procedure = dynamic_cast<STAPLProcedure *>(item)) {
            declare(compilation, procedure);
            m_log.addMessage(QStringLiteral("Checking procedure ") + procedure->name);
            // Used names go in first, so a local declaration that clashes with one is the one
            // reported. Checking must come last.
            resolveUses(procedure->child(0), procedure->context);
            collectDeclarations(procedure->child(1), procedure->context);
            checkUndeclared(procedure->child(1), procedure->context);
        } else if (auto *block = dynamic_cast<STAPLDataBlock *>(item)) {
            collectDeclarations(block, block->context);
        }
    }
}
