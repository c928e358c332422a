/*
 * Holds one process-wide factory that a setter replaces and createObjdumpView calls, so callers
 * get a view without knowing its class.
 */
#include "mainwindow/product/objdumpviewhook.h"

namespace {

ObjdumpViewFactory &registeredObjdumpViewFactory()
{
    // Built on the first call, so a registration during static initialisation also finds it
    // constructed.
    static ObjdumpViewFactory factory;
    return factory;
}

} // namespace

void setObjdumpViewFactory(ObjdumpViewFactory factory)
{
    registeredObjdumpViewFactory() = std::move(factory);
}

ObjdumpViewFactory objdumpViewFactory()
{
    return registeredObjdumpViewFactory();
}

CodeEdit *createObjdumpView(QWidget *parent, const Path &program, const QString &objdumpProgram)
{
    const ObjdumpViewFactory &factory = registeredObjdumpViewFactory();
    return factory ? factory(parent, program, objdumpProgram) : nullptr;
}
