/*
 * Accepts drops from construction on and reaches the full editor by an unchecked downcast, valid
 * only when the object is a CodeEdit.
 */
#include "editor/core/codeeditpointeroperations.h"

#include "editor/core/codeedit.h"

CodeEditPointerOperations::CodeEditPointerOperations(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setAcceptDrops(true);
}

CodeEdit &CodeEditPointerOperations::self()
{
    return static_cast<CodeEdit &>(*this);
}

const CodeEdit &CodeEditPointerOperations::self() const
{
    return static_cast<const CodeEdit &>(*this);
}
