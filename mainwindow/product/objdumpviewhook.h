#pragma once

#include <QString>

#include <functional>

class CodeEdit;
class Path;
class QWidget;

// Where the host window gets the view that shows a program file as objdump
// disassembly. The view comes with the editor's disassembly views; until one
// registers its factory the window shows none (answers null).
using ObjdumpViewFactory =
    std::function<CodeEdit *(QWidget *parent, const Path &program, const QString &objdumpProgram)>;

void setObjdumpViewFactory(ObjdumpViewFactory factory);
// A view of the program made by the registered factory (an empty objdump
// program: the tool-chain directory's objdump); null without a factory.
CodeEdit *createObjdumpView(QWidget *parent, const Path &program, const QString &objdumpProgram);
