/*
 * Builds a question with a message, two or three exclusive radio buttons and a check box below
 * them; the answer is read back through the ids of the button group. Nothing is stored on closing,
 * so the caller reads the result from the dialog while it still exists.
 */
#include "projectexplorer/sourcecontrol/sourcecodecontroldifferentdialog.h"

#include "widgets/controls/studioframe.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int buttonsIndent = 300;

} // namespace

SourceCodeControlDifferentDialog::SourceCodeControlDifferentDialog(QWidget *parent, const QString &title,
                                                                   const QString &message, bool offerMerge)
    : SourceControlDialog(parent, "SourceCodeControlDifferentDialog", "Source Control Different Dialog", title)
{
    m_message = new QLabel(message, mainFrame());
    contentLayout()->addWidget(m_message);

    auto *group = new QFrame(mainFrame());
    group->setFrameStyle(QFrame::NoFrame);
    auto *lines = new QVBoxLayout(group);
    lines->setContentsMargins(0, 0, 0, 0);
    m_choices = new QButtonGroup(group);
    // The group id given to each button is its Choice value, which is why choice() can return the
    // checked id without a lookup.
    const auto addChoice = [&](const QString &text, int id) {
        auto *button = new QRadioButton(text, group);
        m_choices->addButton(button, id);
        lines->addWidget(button);
    };
    addChoice(QStringLiteral("Overwrite"), Overwrite);
    addChoice(QStringLiteral("Leave"), Leave);
    if (offerMerge)
        addChoice(QStringLiteral("Use Provider Merge"), UseProviderMerge);
    // Checking one button here means choice() does not yield -1, the value a QButtonGroup gives
    // when nothing is checked.
    m_choices->button(Overwrite)->setChecked(true);
    contentLayout()->addWidget(group);

    addButtonRow(QString(), QStringLiteral("&Apply to all subsequent files"), false, buttonsIndent);
}

int SourceCodeControlDifferentDialog::choice() const
{
    return m_choices->checkedId();
}
