#pragma once

#include <QString>
#include <QtGlobal>

// The style word of a text log: what the ANSI SGR sequences of program
// output select. Lines record the style in effect at their start; painting
// carries it along the line.
//
// Bits 0-23 foreground (colour index 0-7, 8 the default foreground, or a
// 24-bit RGB value with ForegroundRgb), bits 24-47 background (index 0-7, 9
// the default background, or RGB with BackgroundRgb), then the attributes.
using TextLogStyle = quint64;

namespace textlogstyle {

constexpr TextLogStyle ColorMask = 0xFFFFFF;
constexpr int BackgroundShift = 24;
constexpr TextLogStyle Bold = 1ull << 48;
constexpr TextLogStyle Underline = 1ull << 49;
constexpr TextLogStyle BrightForeground = 1ull << 50;
constexpr TextLogStyle BrightBackground = 1ull << 51;
constexpr TextLogStyle ForegroundRgb = 1ull << 52;
constexpr TextLogStyle BackgroundRgb = 1ull << 53;
constexpr TextLogStyle Italic = 1ull << 54;
constexpr TextLogStyle AttributeMask = Bold | Underline | BrightForeground | BrightBackground | ForegroundRgb
    | BackgroundRgb | Italic;
constexpr int DefaultForeground = 8;
constexpr int DefaultBackground = 9;
constexpr TextLogStyle Default = TextLogStyle(DefaultForeground) | (TextLogStyle(DefaultBackground) << BackgroundShift);

inline int foreground(TextLogStyle style) { return int(style & ColorMask); }
inline int background(TextLogStyle style) { return int((style >> BackgroundShift) & ColorMask); }

} // namespace textlogstyle

// Applies one parameter of an SGR sequence (ESC '[' ... 'm') to the style.
// `state` carries the extended colour forms (38;5;n, 38;2;r;g;b and the
// background's 48 forms) across parameters; a sequence starts with state 0.
// Non-zero when the parameter changed the style (of the three RGB
// components only the first reports it).
int applySgrParameter(TextLogStyle &style, int parameter, int &state);
int applySgrParameter(TextLogStyle &style, const QString &parameter, int &state);

// Applies every SGR sequence of an 8-bit text in order; other sequences are
// skipped. The text ends at its first NUL.
void applyEscapes(const char *text, TextLogStyle &style);
// The same over a text's first `length` characters (all for -1).
void applyEscapes(const QString &text, TextLogStyle &style, int length = -1);

// Whether `text` holds ESC '[' at `index`; `end` receives the index after
// the digits and ';' that follow (the index of the final character, which
// may equal the length when the sequence runs to the end).
bool escapeSequenceAt(const QString &text, int index, int &end);

// The text without its ESC '[' digits/';' final-character sequences; a
// sequence cut off by the end of the text is dropped whole; an ESC not
// followed by '[' stays.
QString stripEscapes(const QString &text);
