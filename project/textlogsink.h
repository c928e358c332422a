#pragma once

#include <QString>

// Where plain tool output goes as text: a text log window, or a recorder in
// a test. `appendText` receives pieces that may hold line feeds and ANSI
// escape sequences; the sink splits and keeps them.
class TextLogSink
{
public:
    virtual ~TextLogSink() = default;
    virtual void appendText(const QString &text) = 0;
};
