#include "settings/macros/expressionevaluator.h"

#include "support/hexception.h"

ExpressionEvaluator::~ExpressionEvaluator() = default;

namespace {

ExpressionEvaluatorFactory installedFactory = nullptr;

} // namespace

std::unique_ptr<ExpressionEvaluator> createExpressionEvaluator()
{
    if (!installedFactory)
        throw HException("no expression evaluator installed");
    return installedFactory();
}

void setExpressionEvaluatorFactory(ExpressionEvaluatorFactory factory)
{
    installedFactory = factory;
}

ExpressionEvaluatorFactory expressionEvaluatorFactory()
{
    return installedFactory;
}
