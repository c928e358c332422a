#pragma once

// The object behind a favourite-property entry of the Project window's
// context menu: it keeps its own copy of the value and, when the entry is
// chosen, runs the value's editor and writes the accepted text. It is a
// child of the menu it serves, so a closed menu leaves nothing behind.

#include <QObject>

#include <functional>
#include <memory>

class ProjectWindow;
class PropertyValue;
class QString;

class PropertyEditorDelegate : public QObject
{
    Q_OBJECT

public:
    // Runs an editor for the value: the text to write and whether it was accepted.
    using EditorRunner = std::function<void(PropertyValue *value, QString &text, bool &accepted)>;

    // The copy is made here, with the value's own copy operation.
    PropertyEditorDelegate(const PropertyValue &value, ProjectWindow *window, QObject *parent);
    ~PropertyEditorDelegate() override;

    PropertyValue *value() const { return m_value.get(); }

    // Replaces the window's editor choice for every delegate (null restores
    // it): for hosts that edit values their own way, and for tests.
    static void setEditorRunner(EditorRunner runner);

public Q_SLOTS:
    void editProperty();

private:
    std::unique_ptr<PropertyValue> m_value;
    ProjectWindow *m_window;
};
