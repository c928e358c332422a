/*
 * Moves a source-control login between the session's XML and the secret store. Writing puts the
 * user name in an element and hands the password to storePassword; reading takes the user from
 * that element and the password from a legacy attribute or else from the store. Both ways use
 * loginAttributes, so a password is found again only under the same solution path and user. Lines
 * about passwords that could not be stored or read gather in m_log until takeLogLines hands them
 * over.
 */
#include "projectexplorer/core/sessionlogin.h"

#include "projectexplorer/core/secretstore.h"
#include "support/scramble.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

const char SessionLogin::elementName[] = "SourceCodeControlLogin";
const char SessionLogin::kind[] = "source-control-login";

void SourceControlLoginTexts::set(const QString &user, const QString &password)
{
    // Only texts within Latin-1 come back unchanged from user and password.
    m_user = user.toLatin1();
    m_password = password.toLatin1();
}

namespace {

SecretStore::Attributes loginAttributes(const QString &solutionPath, const QString &user)
{
    return {{QStringLiteral("kind"), QString::fromLatin1(SessionLogin::kind)},
            {QStringLiteral("solution"), solutionPath},
            {QStringLiteral("user"), user}};
}

} // namespace

bool SessionLogin::storePassword(const QString &solutionPath, const QString &user, const QString &password)
{
    QString error;
    // An empty password is no password to keep: the stored one stays.
    if (password.isEmpty())
        return false;
    if (!m_store.isAvailable()) {
        m_log.append(QStringLiteral("No Secret Service: the password of %1 is kept for this session only").arg(user));
        return false;
    }
    // The store is written only for a password it does not hold already,
    // not again at every save of the session.
    QString stored;
    if (m_store.lookup(loginAttributes(solutionPath, user), &stored, &error) && stored == password)
        return true;
    // A failed lookup counts as not held: its error is dropped, so that the log line below carries
    // the reason storing failed.
    error.clear();
    if (!m_store.store(loginAttributes(solutionPath, user), QStringLiteral("Source control login %1").arg(user),
                       password, &error)) {
        m_log.append(QStringLiteral("The password of %1 is kept for this session only: %2").arg(user, error));
        return false;
    }
    return true;
}

void SessionLogin::write(QDomDocument &document, QDomElement &parent, const QString &solutionPath,
                         const QString &user, const QString &password)
{
    QDomElement element = document.createElement(QString::fromLatin1(elementName));
    element.setAttribute(QStringLiteral("user"), user);
    parent.appendChild(element);
    // The result is not needed: the element is already in place, and a failure to store has left
    // its log line.
    storePassword(solutionPath, user, password);
}

SessionLogin::Read SessionLogin::read(const QDomElement &parent, const QString &solutionPath,
                                      const QString &legacyKey)
{
    Read result;
    const QDomElement element = parent.firstChildElement(QString::fromLatin1(elementName));
    if (element.isNull() || !element.hasAttribute(QStringLiteral("user")))
        return result;
    result.present = true;
    result.user = element.attribute(QStringLiteral("user"));
    // Without a usable key the old attribute is passed over and the store is asked instead.
    const QByteArray key = legacyKeyBytes(legacyKey);
    if (element.hasAttribute(QStringLiteral("password")) && !key.isEmpty()) {
        // A session of an earlier version: its password moves to the store
        // (or stays in memory) and the next write leaves the attribute out.
        result.password = unscrambleFromHex(element.attribute(QStringLiteral("password")), key);
        // Known even if storing fails below, since the caller has the password in memory either
        // way.
        result.known = true;
        storePassword(solutionPath, result.user, result.password);
        return result;
    }
    QString error;
    if (m_store.isAvailable()) {
        result.known = m_store.lookup(loginAttributes(solutionPath, result.user), &result.password, &error);
        // A lookup that finds nothing returns false without an error, so a password that was never
        // stored leaves no log line.
        if (!error.isEmpty())
            m_log.append(QStringLiteral("The password of %1 could not be read: %2").arg(result.user, error));
    }
    if (!result.known)
        result.password.clear();
    return result;
}

QStringList SessionLogin::takeLogLines()
{
    QStringList lines;
    // The swap empties m_log, so a line is handed out once.
    lines.swap(m_log);
    return lines;
}

QByteArray SessionLogin::legacyKeyBytes(const QString &text)
{
    // The anchors bind the whole text, so 15 digits or a trailing line break give no key;
    // "0011223344556677" gives the 8 bytes 00, 11 and so on to 77.
    static const QRegularExpression sixteenDigits(QStringLiteral("\\A[0-9A-Fa-f]{16}\\z"));
    if (!sixteenDigits.match(text).hasMatch())
        return QByteArray();
    return QByteArray::fromHex(text.toLatin1());
}
