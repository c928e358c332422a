/*
 * Sets up the inherited standard parser for Java by adding the language's words, with the literals
 * true, false and null among them.
 */
#include "editor/parsers/codeeditjavaparser.h"

CodeEditJavaParser::CodeEditJavaParser() : CodeEditStandardParser(true, true)
{
    // Appended, so words the base constructor put in the list stay.
    keywords += QStringList{
        "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
        "default", "do", "double", "else", "extends", "final", "finally", "float", "for", "goto", "if",
        "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "package",
        "private", "protected", "public", "return", "short", "static", "super", "switch", "synchronized",
        "this", "throw", "throws", "transient", "try", "void", "volatile", "while", "true", "false", "null"};
}
