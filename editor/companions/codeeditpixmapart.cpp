// The drawings of the margin images that are SVG texts: each with its view
// box and an empty <style/> element, where the icon style sheet goes. The
// chevron takes the icon accent colour.

#include "editor/companions/codeeditpixmaps.h"

namespace {

// Error: a red disc with a white cross.
const char ErrorArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"192\" viewBox=\"0 0 192 192\"><style/>"
    "<circle cx=\"96\" cy=\"96\" r=\"80\" fill=\"#d83a3a\"/>"
    "<path d=\"M64 64 L128 128 M128 64 L64 128\" stroke=\"#ffffff\" stroke-width=\"20\" stroke-linecap=\"round\"/>"
    "</svg>";

// Warning: a yellow rounded triangle with an exclamation mark.
const char WarningArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"192\" viewBox=\"0 0 192 192\"><style/>"
    "<path d=\"M96 20 L176 164 L16 164 Z\" fill=\"#f2c200\" stroke=\"#f2c200\" stroke-width=\"16\""
    " stroke-linejoin=\"round\"/>"
    "<path d=\"M96 70 L96 118\" stroke=\"#202020\" stroke-width=\"16\" stroke-linecap=\"round\"/>"
    "<circle cx=\"96\" cy=\"142\" r=\"9\" fill=\"#202020\"/>"
    "</svg>";

// Note: a white speech bubble with an "i".
const char NoteArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"192\" viewBox=\"0 0 192 192\"><style/>"
    "<path d=\"M40 28 H152 A20 20 0 0 1 172 48 V124 A20 20 0 0 1 152 144 H84 L52 172 V144 H40"
    " A20 20 0 0 1 20 124 V48 A20 20 0 0 1 40 28 Z\" fill=\"#ffffff\" stroke=\"#5078c8\" stroke-width=\"10\"/>"
    "<circle cx=\"96\" cy=\"56\" r=\"10\" fill=\"#5078c8\"/>"
    "<path d=\"M96 80 V122\" stroke=\"#5078c8\" stroke-width=\"16\" stroke-linecap=\"round\"/>"
    "</svg>";

// Any other suggestion: a small centred dot.
const char DotArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\"><style/>"
    "<circle cx=\"50\" cy=\"50\" r=\"14\" fill=\"#787878\"/>"
    "</svg>";

// Module: a pair of curly braces.
const char BracesArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\"><style/>"
    "<path d=\"M38 18 C26 18 28 30 28 40 C28 46 24 50 18 50 C24 50 28 54 28 60 C28 70 26 82 38 82"
    " M62 18 C74 18 72 30 72 40 C72 46 76 50 82 50 C76 50 72 54 72 60 C72 70 74 82 62 82\""
    " fill=\"none\" stroke=\"#5878c8\" stroke-width=\"7\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
    "</svg>";

// Template: a document with a plus sign.
const char TemplateArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\"><style/>"
    "<path d=\"M24 12 H62 L78 28 V88 H24 Z\" fill=\"#ffffff\" stroke=\"#5a5a5a\" stroke-width=\"6\""
    " stroke-linejoin=\"round\"/>"
    "<path d=\"M51 40 V72 M35 56 H67\" stroke=\"#3c9a3c\" stroke-width=\"8\" stroke-linecap=\"round\"/>"
    "</svg>";

// Tool: a hammer, drawn in the middle of its 100-unit canvas.
const char HammerArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"20 20 60 60\"><style/>"
    "<path d=\"M46 44 L30 74 L36 78 L52 48 Z\" fill=\"#a0703c\"/>"
    "<path d=\"M38 30 L66 30 L74 38 L70 44 L62 40 L56 52 L44 46 L48 38 L40 36 Z\" fill=\"#6a6a6a\"/>"
    "</svg>";

// Command: a bold chevron in the accent colour.
const char ChevronArt[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"192\" viewBox=\"0 0 192 192\"><style/>"
    "<path d=\"M64 36 L124 96 L64 156\" fill=\"none\" stroke=\"$(IconAccent1)\" stroke-width=\"34\""
    " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
    "</svg>";

} // namespace

const char *CodeEditPixmaps::svgText(int kind)
{
    switch (kind) {
    case 8: return ErrorArt;
    case 9: return WarningArt;
    case 10: return NoteArt;
    case 11: return DotArt;
    case 14: return BracesArt;
    case 16: return TemplateArt;
    case 17: return HammerArt;
    case 18: return ChevronArt;
    default: return nullptr;
    }
}

QRectF CodeEditPixmaps::svgViewBox(int kind)
{
    switch (kind) {
    case 8: case 9: case 10: case 18: return {0, 0, 192, 192};
    case 11: case 14: case 16: return {0, 0, 100, 100};
    case 17: return {20, 20, 60, 60};
    default: return {};
    }
}
