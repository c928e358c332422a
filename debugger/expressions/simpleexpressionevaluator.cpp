#include "debugger/expressions/simpleexpressionevaluator.h"

#include "debugger/expressions/simpleexpressionparser.h"

namespace {

class SimpleExpressionEvaluator : public ExpressionEvaluator
{
public:
    quint64 evaluateInteger(const QString &expression, bool *ok) override
    {
        return m_parser.evaluateInteger(expression, ok);
    }
    qint64 evaluateSignedInteger(const QString &expression, bool *ok) override
    {
        return m_parser.evaluateSignedInteger(expression, ok);
    }
    bool evaluateBoolean(const QString &expression, bool *ok) override
    {
        return m_parser.evaluateBoolean(expression, ok);
    }

private:
    SimpleExpressionParser m_parser;
};

std::unique_ptr<ExpressionEvaluator> makeSimpleExpressionEvaluator()
{
    return std::make_unique<SimpleExpressionEvaluator>();
}

} // namespace

void installSimpleExpressionEvaluator()
{
    setExpressionEvaluatorFactory(&makeSimpleExpressionEvaluator);
}
