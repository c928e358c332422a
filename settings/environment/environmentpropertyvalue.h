#pragma once

#include "project/propertyvalue.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The value of one environment setting: reads its text from one of the
// environment settings' stores on first use and keeps it; a change goes
// straight to the store (a text equal to the default removes the key) and is
// announced. A value whose definition names an options page other than
// "(Internal)" registers itself with the global environment settings while it
// is constructed and leaves them again when it is destroyed.
class EnvironmentSettings;

class EnvironmentPropertyValue : public QObject, public PropertyValue
{
    Q_OBJECT
public:
    // store: 0 the shared store, 1 the versioned store, anything else none.
    EnvironmentPropertyValue(const PropertyClass *definition, int store);
    ~EnvironmentPropertyValue() override;

    // Settings values are not copied: null.
    std::unique_ptr<PropertyValue> clone() const override;

    int store() const { return m_store; }
    bool isCached() const { return m_valueCached; }
    // The next read goes to the store again.
    void invalidate() { m_valueCached = false; }
    // Removes the stored text and drops the cached one, so that the next
    // read answers the default; announces nothing (the owner forgets a
    // setting it no longer wants, nobody else should react).
    void forget();

public Q_SLOTS:
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override;

Q_SIGNALS:
    void changed(EnvironmentPropertyValue *value);

private:
    QString key() const;
    QString defaultText() const;

    mutable bool m_valueCached = false;
    mutable QString m_cachedValue;
    int m_store;
    // The settings this value registered with, if any.
    QPointer<EnvironmentSettings> m_registeredWith;
};
