/*
 * Puts a marking question to the user as a warning box and turns the answer into a bool.
 */
#include "packages/manager/packagemarkingmessageboxes.h"

#include "widgets/dialogs/studiomessagebox.h"

#include <QTextDocument>

namespace {

constexpr int yesButton = 0x503; // the default
constexpr int noButton = 0x204;  // also Escape
constexpr int yesAnswer = 3;

} // namespace

QString packageBoxText(const QString &plain)
{
    // Escapes markup, so "<b>" reaches the box as "&lt;b&gt;", and keeps runs of spaces and line
    // breaks.
    return Qt::convertFromPlainText(plain, Qt::WhiteSpacePre);
}

bool PackageMarkingMessageBoxes::ask(int kind, const QString &title, const QStringList &titles)
{
    QWidget *parent = kind == CancelDependencyRemovals ? m_list : nullptr;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, parent, QStringLiteral("Package Manager"), QStringLiteral("Removing required package"),
        packageBoxText(packageMarkingQuestionText(kind, title, titles)), yesButton, noButton);
    // Whatever is not Yes counts as a refusal.
    return answer == yesAnswer;
}
