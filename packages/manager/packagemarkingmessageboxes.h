#pragma once

// The marking rules' questions as the IDE's warning boxes ("Package
// Manager", "Removing required package", Yes the default, No on Escape).
// Titles come from downloaded package lists, so every text is shown as
// plain text: markup in a title is shown as written.

#include "packages/model/packagemarking.h"

class QWidget;

class PackageMarkingMessageBoxes : public PackageMarkingQuestions
{
public:
    // The cancelled-removal question is shown over `list`; the others have
    // no parent window.
    explicit PackageMarkingMessageBoxes(QWidget *list) : m_list(list) {}

    bool ask(int kind, const QString &title, const QStringList &titles) override;

private:
    QWidget *m_list;
};

// Plain text in the rich-text form the message box shows as written.
QString packageBoxText(const QString &plain);
