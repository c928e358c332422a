#include "properties/propertyeditorhost.h"

namespace {

PropertyEditorHost *installedPropertyEditorHost = nullptr;

} // namespace

PropertyEditorHost::PropertyEditorHost(QObject *parent)
    : QObject(parent)
{
}

PropertyEditorHost::~PropertyEditorHost()
{
    if (installedPropertyEditorHost == this)
        installedPropertyEditorHost = nullptr;
}

PropertyEditorHost *propertyEditorHost()
{
    if (installedPropertyEditorHost)
        return installedPropertyEditorHost;
    static PropertyEditorHost standIn;
    return &standIn;
}

void setPropertyEditorHost(PropertyEditorHost *host)
{
    installedPropertyEditorHost = host;
}
