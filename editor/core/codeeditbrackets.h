#pragma once

// What a part of a code editor that changes only what the views show (the
// folds, the painted options) asks of the editor: the edit brackets, whose
// outermost pair forms one undo step and runs the deferred effects once, and
// a repaint, deferred to the end of an open bracket. The editor implements
// it; a part built on it needs no editor.

class CodeEditBrackets
{
public:
    virtual void beginTransaction(int flags, int kind) = 0;
    virtual void endTransaction(int flags = 0) = 0;
    virtual void requestRepaint() = 0;

protected:
    ~CodeEditBrackets() = default;
};
