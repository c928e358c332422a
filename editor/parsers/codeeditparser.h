#pragma once

// The colouring parser of a code editor's language: it turns a line into
// styled text and carries its state from line to line. The editor and its
// buffer hold the same parser; null stands for plain text.
class CodeEditParser
{
public:
    virtual ~CodeEditParser();

    // Whether the parser marks fold regions (the editor then shows a fold
    // gutter).
    virtual bool supportsFolding() const { return false; }
};
