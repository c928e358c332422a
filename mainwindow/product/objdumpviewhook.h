#pragma once

#include <QString>

#include <functional>

class CodeEdit;
class Path;
class QWidget;

// Where the host window gets the view that shows a program file as objdump
// disassembly. The host window registers the objdump view's factory; without
// one the window shows none (answers null).
using ObjdumpViewFactory =
    std::function<CodeEdit *(QWidget *parent, const Path &program, const QString &objdumpProgram)>;

void setObjdumpViewFactory(ObjdumpViewFactory factory);
// The registered factory (tests put it back after one of their own).
ObjdumpViewFactory objdumpViewFactory();
// A view of the program made by the registered factory (an empty objdump
// program: the tool-chain directory's objdump); null without a factory.
CodeEdit *createObjdumpView(QWidget *parent, const Path &program, const QString &objdumpProgram);
