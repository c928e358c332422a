#pragma once

#include "editor/core/codeeditparserregistry.h"

#include <QString>

// Registers the colouring parsers of the main window in order: every row of
// the parser table that is not the product layer's, each with its own new
// parser, and the XML checker after the VHDL row. Languages whose parser is
// not built yet colour nothing (the table's plain stand-in).
void registerCodeEditParsers();
