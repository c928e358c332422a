/*
 * Each question opens a Qt dialog or menu and blocks in a nested event loop until the user has
 * answered.
 */
#include "editor/core/codeeditquestions.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>

CodeEditQuestions::~CodeEditQuestions() = default;

QString CodeEditQuestions::askSaveFileName(const QString &title, const QString &start, bool confirmReplace)
{
    return QFileDialog::getSaveFileName(m_parent, title, start, QString(), nullptr,
                                        confirmReplace ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString CodeEditQuestions::askOpenFileName(const QString &title)
{
    return QFileDialog::getOpenFileName(m_parent, title);
}

std::optional<int> CodeEditQuestions::askInteger(const QString &title, const QString &label, int value,
                                                 int minimum, int maximum)
{
    bool accepted = false;
    // On cancel getInt returns the starting value, so only the flag tells a cancelled dialog from
    // an unchanged answer: starting at 12, both give 12.
    const int answer = QInputDialog::getInt(m_parent, title, label, value, minimum, maximum, 1, &accepted,
                                            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    return accepted ? std::optional<int>(answer) : std::nullopt;
}

void CodeEditQuestions::runCompareDialog(QDialog &dialog)
{
    dialog.exec();
}

void CodeEditQuestions::runMenu(QMenu *menu, const QPoint &globalPosition)
{
    // The chosen action is not returned, so the menu's actions must do their work through their
    // own signals.
    menu->exec(globalPosition);
}
