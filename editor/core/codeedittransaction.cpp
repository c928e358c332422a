#include "editor/core/codeedittransaction.h"

CodeEditTransaction::~CodeEditTransaction() = default;
