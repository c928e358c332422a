#include "editor/parsers/codeeditparser.h"

CodeEditParser::~CodeEditParser() = default;
