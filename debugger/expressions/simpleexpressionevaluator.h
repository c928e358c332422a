#pragma once

#include "settings/macros/expressionevaluator.h"

// Installs, as core's expression evaluator, one that evaluates with a
// SimpleExpressionParser of its own. Programs call it at start-up through
// the installer object they link (see install/).
void installSimpleExpressionEvaluator();
