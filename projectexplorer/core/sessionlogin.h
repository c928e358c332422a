#pragma once

// The source-control login as the Project window keeps it in the session
// file: the element "SourceCodeControlLogin" holds the user name only; the
// password goes to the secret store under the attributes kind
// "source-control-login", the solution file's absolute path and the user
// name. Without a reachable store the password lives in memory for the
// session and one line for the "Version Control" log says so.
//
// Sessions written earlier may hold a "password" attribute, enciphered
// under a legacy key setting; it is read once (when the key is 16
// hexadecimal digits), moved to the store, and never written again.

#include <QString>
#include <QStringList>

class QDomDocument;
class QDomElement;
class SecretStore;

// The login's texts, owned, with the 8-bit view a provider is handed.
class SourceControlLoginTexts
{
public:
    QString user() const { return QString::fromLatin1(m_user); }
    QString password() const { return QString::fromLatin1(m_password); }
    void set(const QString &user, const QString &password);
    void clear() { set(QString(), QString()); }
    // Valid until the next set or clear.
    const char *userName() const { return m_user.constData(); }
    const char *passwordText() const { return m_password.constData(); }

private:
    QByteArray m_user;
    QByteArray m_password;
};

class SessionLogin
{
public:
    static const char elementName[];
    static const char kind[];

    // What reading found: whether there was an element with "user", the
    // texts, and whether the password is known.
    struct Read {
        bool present = false;
        QString user;
        QString password;
        bool known = false;
    };

    explicit SessionLogin(SecretStore &store) : m_store(store) {}

    // Appends the element (user only) to `parent` and stores the password
    // when it is not empty and the store does not hold it already; a failure
    // to store leaves a log line.
    void write(QDomDocument &document, QDomElement &parent, const QString &solutionPath, const QString &user,
               const QString &password);
    // The login of the session element `parent`; `legacyKey` is the text
    // of the legacy key setting.
    Read read(const QDomElement &parent, const QString &solutionPath, const QString &legacyKey);

    // Lines for the "Version Control" log since the last take.
    QStringList takeLogLines();
    // The legacy key's 8 bytes; empty unless the text is 16 hex digits.
    static QByteArray legacyKeyBytes(const QString &text);

private:
    bool storePassword(const QString &solutionPath, const QString &user, const QString &password);

    SecretStore &m_store;
    QStringList m_log;
};
