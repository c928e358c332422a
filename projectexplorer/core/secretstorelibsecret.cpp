// The Secret Service through libsecret. GLib's headers come first: Qt's
// keyword macros (signals, slots) would clash with their member names; a
// precompiled Qt header may have defined them already.
#undef signals
#undef slots
#include <libsecret/secret.h>

#include "projectexplorer/core/secretstore.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One schema for every item the IDE stores; the attributes say which.
const SecretSchema *schema()
{
    static const SecretSchema tessarySchema = {"org.tessary.Password",
                                               SECRET_SCHEMA_NONE,
                                               {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {"solution", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                               0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &tessarySchema;
}

// A cancellable that a watchdog thread cancels when the call it guards has
// not returned within the limit: a service that never answers cannot block
// the user-interface thread for longer.
class BoundedCall
{
public:
    explicit BoundedCall(std::chrono::milliseconds limit) : m_cancellable(g_cancellable_new())
    {
        m_watchdog = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable);
        });
    }
    ~BoundedCall()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watchdog.join();
        g_object_unref(m_cancellable);
    }
    BoundedCall(const BoundedCall &) = delete;
    BoundedCall &operator=(const BoundedCall &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }

private:
    GCancellable *m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watchdog;
};

constexpr std::chrono::milliseconds callLimit{5000};

// The attributes as libsecret's table; the byte arrays own the texts.
class AttributeTable
{
public:
    explicit AttributeTable(const SecretStore::Attributes &attributes)
        : m_table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        for (const auto &attribute : attributes) {
            m_texts.append(attribute.first.toUtf8());
            m_texts.append(attribute.second.toUtf8());
        }
        for (int i = 0; i + 1 < m_texts.size(); i += 2)
            g_hash_table_insert(m_table, m_texts[i].data(), m_texts[i + 1].data());
    }
    ~AttributeTable() { g_hash_table_unref(m_table); }
    AttributeTable(const AttributeTable &) = delete;
    AttributeTable &operator=(const AttributeTable &) = delete;
    GHashTable *table() const { return m_table; }

private:
    QList<QByteArray> m_texts;
    GHashTable *m_table;
};

bool report(GError *failure, QString *error)
{
    if (!failure)
        return true;
    if (error)
        *error = QString::fromUtf8(failure->message);
    g_error_free(failure);
    return false;
}

class LibsecretStore : public SecretStore
{
public:
    // The service is asked only when the environment names a session bus:
    // without one GLib would try to start a bus of its own.
    bool isAvailable() const override { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

    bool store(const Attributes &attributes, const QString &label, const QString &secret, QString *error) override
    {
        if (!available(error))
            return false;
        const AttributeTable table(attributes);
        const QByteArray labelText = label.toUtf8();
        const QByteArray secretText = secret.toUtf8();
        const BoundedCall call(callLimit);
        GError *failure = nullptr;
        secret_password_storev_sync(schema(), table.table(), SECRET_COLLECTION_DEFAULT, labelText.constData(),
                                    secretText.constData(), call.cancellable(), &failure);
        return report(failure, error);
    }

    bool lookup(const Attributes &attributes, QString *secret, QString *error) override
    {
        if (!available(error))
            return false;
        const AttributeTable table(attributes);
        const BoundedCall call(callLimit);
        GError *failure = nullptr;
        gchar *found = secret_password_lookupv_sync(schema(), table.table(), call.cancellable(), &failure);
        if (!report(failure, error))
            return false;
        if (!found)
            return false;
        if (secret)
            *secret = QString::fromUtf8(found);
        secret_password_free(found);
        return true;
    }

    bool remove(const Attributes &attributes, QString *error) override
    {
        if (!available(error))
            return false;
        const AttributeTable table(attributes);
        const BoundedCall call(callLimit);
        GError *failure = nullptr;
        const gboolean removed = secret_password_clearv_sync(schema(), table.table(), call.cancellable(), &failure);
        return report(failure, error) && removed;
    }

private:
    bool available(QString *error) const
    {
        if (isAvailable())
            return true;
        if (error)
            *error = QStringLiteral("No session bus is named in the environment");
        return false;
    }
};

} // namespace

std::unique_ptr<SecretStore> makeDesktopSecretStore()
{
    return std::make_unique<LibsecretStore>();
}
