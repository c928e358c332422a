#include "debugger/symbolic/elfdwarfframe.h"

ElfDwarfFrame::~ElfDwarfFrame() = default;
