#include "editor/core/codeedittoolcommands.h"

#include "editor/core/codeedit.h"

CodeEdit &CodeEditToolCommands::self()
{
    return static_cast<CodeEdit &>(*this);
}

const CodeEdit &CodeEditToolCommands::self() const
{
    return static_cast<const CodeEdit &>(*this);
}
