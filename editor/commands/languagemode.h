#pragma once

class Path;

// The language mode of a file, from its last suffix (compared in lower
// case): 1 Java, 5 JavaScript, 6 JSON, 2 C and C++, 3 assembly language,
// 4 XML and the solution files, 0 anything else. The mode's name is
// indentLanguageName(mode).
int languageModeIndex(const Path &path);
