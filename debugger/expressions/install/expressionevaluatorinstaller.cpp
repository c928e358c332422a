// Linked as an object into every program and test: installs the
// constant-expression evaluator before main runs, so that memory maps and
// the XML preprocessor can evaluate from the first load on.

#include "debugger/expressions/simpleexpressionevaluator.h"

namespace {

const bool installed = [] {
    installSimpleExpressionEvaluator();
    return true;
}();

} // namespace
