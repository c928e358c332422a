/*
 * Holds the one global pointer to the installed host and gives the base class its default answers,
 * so that callers of propertyEditorHost() need no null check.
 */
#include "properties/propertyeditorhost.h"

#include "properties/propertyeditor.h"
#include "properties/propertyeditorfactory.h"
#include "support/gui/guihost.h"

namespace {

PropertyEditorHost *installedPropertyEditorHost = nullptr;

} // namespace

PropertyEditorHost::PropertyEditorHost(QObject *parent)
    : QObject(parent)
{
}

PropertyEditorHost::~PropertyEditorHost()
{
    // A host that was replaced earlier must not uninstall its successor.
    if (installedPropertyEditorHost == this)
        installedPropertyEditorHost = nullptr;
}

// The leading :: names the free function; without it the call would find this method again.
void PropertyEditorHost::editPropertyValue(PropertyValue *value, QString *text, bool *accepted)
{
    ::editPropertyValue(value, text, accepted);
}

std::unique_ptr<PropertyEditor> PropertyEditorHost::createPropertyEditor(PropertyValue *value, QWidget *parent)
{
    Q_UNUSED(value);
    Q_UNUSED(parent);
    return nullptr;
}

int PropertyEditorHost::windowState() const
{
    return guiHost() ? guiHost()->mainWindowState() : 0;
}

void PropertyEditorHost::configurationsChanged()
{
    if (GuiHost *host = guiHost())
        host->setBuildConfiguration(host->buildConfiguration());
}

PropertyEditorHost *propertyEditorHost()
{
    if (installedPropertyEditorHost)
        return installedPropertyEditorHost;
    // Made on the first call that finds no host installed, then reused.
    static PropertyEditorHost standIn;
    return &standIn;
}

void setPropertyEditorHost(PropertyEditorHost *host)
{
    installedPropertyEditorHost = host;
}
