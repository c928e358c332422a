#pragma once

// A certificate for 127.0.0.1 that openssl makes for a test, with its key,
// for the scripted server's https; trusted, it is one of the process's TLS
// authorities until the object goes.

#include "tests/testrequire.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace nettest {

class TestCertificate
{
public:
    TestCertificate() = default;
    TestCertificate(const TestCertificate &) = delete;
    TestCertificate &operator=(const TestCertificate &) = delete;
    ~TestCertificate()
    {
        if (m_trusted)
            QSslConfiguration::setDefaultConfiguration(m_original);
    }

    // False, after reporting, when openssl is missing (a failure under CI,
    // else a skip) or fails; the test function returns then.
    bool make()
    {
        const QString openssl = testrequire::requireProgram(QStringLiteral("openssl"), QStringLiteral("openssl"));
        if (openssl.isEmpty() || !m_dir.isValid())
            return false;
        QProcess process;
        process.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key(), "-out",
                                certificate(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                "subjectAltName=IP:127.0.0.1"});
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        QTest::qFail("openssl made no certificate", __FILE__, __LINE__);
        return false;
    }
    QString certificate() const { return m_dir.filePath(QStringLiteral("certificate.pem")); }
    QString key() const { return m_dir.filePath(QStringLiteral("key.pem")); }

    bool trust()
    {
        if (!m_trusted)
            m_original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration configuration = m_original;
        if (!configuration.addCaCertificates(certificate()))
            return false;
        QSslConfiguration::setDefaultConfiguration(configuration);
        m_trusted = true;
        return true;
    }

private:
    QTemporaryDir m_dir;
    QSslConfiguration m_original;
    bool m_trusted = false;
};

} // namespace nettest
