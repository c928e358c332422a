#pragma once

#include <QString>

class CodeEdit;

// The editor's whole text as one string: its lines joined by "\n", none
// after the last; "" for an editor without lines (or none).
QString codeEditText(CodeEdit *editor);
