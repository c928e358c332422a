#pragma once

// Where a part of a code editor reports the outcome of a command: the
// editor's status line (a message, a note or an error). The editor
// implements it; a part built on it needs no editor.

class QString;

class CodeEditStatusLine
{
public:
    enum class Kind { Message, Note, Error };
    virtual void showStatus(Kind kind, const QString &text) = 0;

protected:
    ~CodeEditStatusLine() = default;
};
