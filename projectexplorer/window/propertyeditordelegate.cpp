#include "projectexplorer/window/propertyeditordelegate.h"

#include "project/propertyvalue.h"
#include "projectexplorer/window/projectwindow.h"


namespace {

PropertyEditorDelegate::EditorRunner &installedRunner()
{
    static PropertyEditorDelegate::EditorRunner runner;
    return runner;
}

} // namespace

PropertyEditorDelegate::PropertyEditorDelegate(const PropertyValue &value, ProjectWindow *window, QObject *parent)
    : QObject(parent), m_value(value.clone()), m_window(window)
{
}

PropertyEditorDelegate::~PropertyEditorDelegate() = default;

void PropertyEditorDelegate::setEditorRunner(EditorRunner runner)
{
    installedRunner() = std::move(runner);
}

void PropertyEditorDelegate::editProperty()
{
    if (!m_value)
        return;
    QString text;
    bool accepted = false;
    if (installedRunner())
        installedRunner()(m_value.get(), text, accepted);
    else if (m_window)
        m_window->runPropertyEditor(m_value.get(), text, accepted);
    // For a project property this sets the element's own value in the
    // value's configuration.
    if (accepted)
        m_value->setPropertyValue(text);
}
