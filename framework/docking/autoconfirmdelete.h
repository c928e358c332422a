#pragma once

// The Boolean setting of a window's delete-all question: "Windows/" + the
// title without its "&" marks + "/Autoconfirm Delete", default "Yes", bound
// to the question's "Show this dialog next time" box. Two titles that differ
// only in their "&" share it.

#include <QString>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;

class AutoconfirmDeleteSetting
{
public:
    explicit AutoconfirmDeleteSetting(const QString &title);
    ~AutoconfirmDeleteSetting();

    static QString keyFor(const QString &title);
    QString key() const;
    EnvironmentPropertyValue *value() const { return m_value.get(); }

private:
    std::unique_ptr<PropertyClass> m_definition;
    std::unique_ptr<EnvironmentPropertyValue> m_value;
};
