#pragma once

// Passwords kept outside the files the IDE writes: in the desktop's Secret
// Service (through libsecret) when one is reachable, nowhere otherwise.
// Items are found by their attributes; the label is what a keyring manager
// shows. Every call returns within a bounded time (a call the service does
// not answer is cancelled) and never shows a prompt of the desktop.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class SecretStore
{
public:
    using Attributes = QList<QPair<QString, QString>>;

    virtual ~SecretStore();

    // Whether a Secret Service can be asked at all.
    virtual bool isAvailable() const = 0;
    // Stores the secret under the attributes (replacing an earlier one);
    // false with `error` set when nothing was stored.
    virtual bool store(const Attributes &attributes, const QString &label, const QString &secret,
                       QString *error) = 0;
    // The secret stored under the attributes; false when there is none or
    // the service could not be asked (then `error` says why).
    virtual bool lookup(const Attributes &attributes, QString *secret, QString *error) = 0;
    // Removes what is stored under the attributes; false when nothing went.
    virtual bool remove(const Attributes &attributes, QString *error) = 0;
};

// Stores nothing and finds nothing.
class NullSecretStore : public SecretStore
{
public:
    bool isAvailable() const override { return false; }
    bool store(const Attributes &, const QString &, const QString &, QString *error) override;
    bool lookup(const Attributes &, QString *, QString *error) override;
    bool remove(const Attributes &, QString *error) override;
};

// The desktop's Secret Service when the environment names a session bus,
// else the null store. Each call asks the service afresh.
std::unique_ptr<SecretStore> makeDesktopSecretStore();

// The store of the process: the desktop's, made on first use, or the one a
// test installs (not owned; null puts the desktop's back).
SecretStore &secretStore();
void setSecretStore(SecretStore *store);
