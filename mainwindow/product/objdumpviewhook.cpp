#include "mainwindow/product/objdumpviewhook.h"

namespace {

ObjdumpViewFactory &registeredFactory()
{
    static ObjdumpViewFactory factory;
    return factory;
}

} // namespace

void setObjdumpViewFactory(ObjdumpViewFactory factory)
{
    registeredFactory() = std::move(factory);
}

CodeEdit *createObjdumpView(QWidget *parent, const Path &program, const QString &objdumpProgram)
{
    const ObjdumpViewFactory &factory = registeredFactory();
    return factory ? factory(parent, program, objdumpProgram) : nullptr;
}
