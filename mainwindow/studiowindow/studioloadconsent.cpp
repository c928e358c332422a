/*
 * Decides whether the commands of a solution file may run, asking the user unless the same file
 * with the same commands was approved before. approveLoadCommands builds one entry from the digest
 * of the commands and the file's real path, looks it up among the stored approvals, and on a miss
 * asks and stores the entry if the answer is Yes. The approvals are held in one internal setting,
 * which is invalidated before each use.
 */
#include "mainwindow/studiowindow/studioloadconsent.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>

#include <memory>

namespace {

constexpr int loadConsentVersionedStore = 1;

// The approvals: one "<digest> <real path>" per approved file and command list.
EnvironmentPropertyValue &loadConsentSetting()
{
    const QString internal = QStringLiteral("(Internal)");
    // The value is made from a raw pointer to the definition, so the definition is declared first
    // and is therefore destroyed last.
    static const std::unique_ptr<PropertyClass> definition = std::make_unique<PropertyClass>(
        QStringLiteral("Environment/Approved Solution Load Commands"), PropertyClass::StringList, internal, internal,
        internal, internal, QString(), 0);
    static EnvironmentPropertyValue value(definition.get(), loadConsentVersionedStore);
    // A new settings store may have come since the last use.
    value.invalidate();
    return value;
}

// Each command as a user would type it: arguments holding blanks or quotes
// are quoted.
QString loadCommandText(const QStringList &command)
{
    QStringList words;
    for (const QString &word : command) {
        // An empty argument is quoted too, or it would vanish from the question: copy, my file and
        // an empty word read copy "my file" "". This text is for display; the digest is taken of
        // the list itself.
        const bool plain = !word.isEmpty() && !word.contains(QLatin1Char(' ')) && !word.contains(QLatin1Char('"'))
                           && !word.contains(QLatin1Char('\''));
        words.append(plain ? word : QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QLatin1String("\\\""))
                                        + QLatin1Char('"'));
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString StudioLoadConsent::approvalEntry(const QString &solutionPath, const QList<QStringList> &commands)
{
    // The digest is taken of the commands as they would run, each argument
    // with its length, so that no two different command lists share it.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Plain joining would make ["ab", "c"] and ["a", "bc"] the same bytes; the written lengths
    // keep them apart. A change in this format would make stored entries stop matching, and the
    // user would be asked again.
    stream << commands;
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // Symbolic links are resolved, so two links to one file share an approval. The result is empty
    // when the file does not exist, and the path as given is used then.
    const QString real = QFileInfo(solutionPath).canonicalFilePath();
    return QString::fromLatin1(digest) + QLatin1Char(' ') + (real.isEmpty() ? solutionPath : real);
}

QString StudioLoadConsent::questionText(const QString &solutionPath, const QList<QStringList> &commands)
{
    QString text = QStringLiteral("<p>The solution file <b>%1</b> runs these commands when it loads:</p><ul>")
                       .arg(solutionPath.toHtmlEscaped());
    for (const QStringList &command : commands)
        text += QStringLiteral("<li><tt>%1</tt></li>").arg(loadCommandText(command).toHtmlEscaped());
    text += QStringLiteral("</ul><p>Run them only when you trust this solution. Do you want to run them?</p>");
    return text;
}

QStringList StudioLoadConsent::approvals()
{
    return loadConsentSetting().listValue();
}

bool StudioLoadConsent::approveLoadCommands(const QString &solutionPath, const QList<QStringList> &commands)
{
    const QString entry = approvalEntry(solutionPath, commands);
    QStringList approved = approvals();
    if (approved.contains(entry))
        return true;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_parent, QString(), QStringLiteral("Run the solution's load commands?"),
        questionText(solutionPath, commands), int(StudioDialog::Yes),
        int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
    // Button values can carry flags beside their code, as the No button above does, so just the
    // code is compared. An answer other than Yes stores nothing.
    if ((answer & int(StudioDialog::CodeMask)) != StudioDialog::Yes)
        return false;
    approved.append(entry);
    loadConsentSetting().setStringList(approved);
    return true;
}
