#pragma once

// One undo step of a code editor. The editor owns the transactions on its
// undo and redo stacks.
class CodeEditTransaction
{
public:
    virtual ~CodeEditTransaction();
};
