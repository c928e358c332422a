/*
 * Picks the store the process talks to, an installed one before the desktop's, and answers for the
 * null store by failing with a reason.
 */
#include "projectexplorer/core/secretstore.h"

SecretStore::~SecretStore() = default;

namespace {

const char noService[] = "No Secret Service is reachable";

SecretStore *installedStore = nullptr;

} // namespace

bool NullSecretStore::store(const Attributes &, const QString &, const QString &, QString *error)
{
    if (error)
        *error = QString::fromLatin1(noService);
    return false;
}

bool NullSecretStore::lookup(const Attributes &, QString *, QString *error)
{
    if (error)
        *error = QString::fromLatin1(noService);
    return false;
}

bool NullSecretStore::remove(const Attributes &, QString *error)
{
    if (error)
        *error = QString::fromLatin1(noService);
    return false;
}

SecretStore &secretStore()
{
    if (installedStore)
        return *installedStore;
    // Made only when no store is installed at the time of a call, then kept until exit, so taking
    // an installed store out brings the same object back.
    static const std::unique_ptr<SecretStore> desktop = makeDesktopSecretStore();
    return *desktop;
}

void setSecretStore(SecretStore *store)
{
    installedStore = store;
}
