#include "widgets/dialogs/messageboxanswerrow.h"

#include "widgets/dialogs/studiomessagebox.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

// Named: the library is compiled in unity batches.
namespace messageboxanswerrow {

struct AnswerText
{
    int answer;
    const char *text;
};

constexpr AnswerText answerTexts[] = {
    {StudioCheckMessageBox::Yes, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&Yes")},
    {StudioCheckMessageBox::YesToAll, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "Yes to &All")},
    {StudioCheckMessageBox::Ok, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&OK")},
    {StudioCheckMessageBox::Retry, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&Retry")},
    {StudioCheckMessageBox::No, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&No")},
    {StudioCheckMessageBox::NoToAll, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "No to A&ll")},
    {StudioCheckMessageBox::Ignore, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&Ignore")},
    {StudioCheckMessageBox::IgnoreAll, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "I&gnore All")},
    {StudioCheckMessageBox::Cancel, QT_TRANSLATE_NOOP("StudioCheckMessageBox", "&Cancel")},
};

// Refusals, mildest first: what Escape answers when no Cancel is offered.
constexpr int escapeOrder[] = {StudioCheckMessageBox::Cancel, StudioCheckMessageBox::No,
                               StudioCheckMessageBox::Ignore, StudioCheckMessageBox::Ok};

} // namespace messageboxanswerrow

MessageBoxAnswerRow::MessageBoxAnswerRow(QBoxLayout *layout, QWidget *parent, int answers, int defaultAnswer,
                                         std::function<void(int answer)> clicked)
    : m_escapeAnswer(escapeAnswer(answers))
{
    for (int answer : allAnswers()) {
        if (!(answers & answer))
            continue;
        auto *button = new QPushButton(text(answer), parent);
        QObject::connect(button, &QPushButton::clicked, parent, [clicked, answer] { clicked(answer); });
        if (answer == defaultAnswer) {
            button->setDefault(true);
            button->setFocus();
        }
        layout->addWidget(button);
        m_buttons.append(button);
        m_answers.append(answer);
    }
}

QList<int> MessageBoxAnswerRow::allAnswers()
{
    QList<int> answers;
    for (const auto &entry : messageboxanswerrow::answerTexts)
        answers.append(entry.answer);
    return answers;
}

QString MessageBoxAnswerRow::text(int answer)
{
    for (const auto &entry : messageboxanswerrow::answerTexts) {
        if (entry.answer == answer)
            return QCoreApplication::translate("StudioCheckMessageBox", entry.text);
    }
    return QString();
}

int MessageBoxAnswerRow::escapeAnswer(int answers)
{
    for (int answer : messageboxanswerrow::escapeOrder) {
        if (answers & answer)
            return answer;
    }
    return 0;
}

QPushButton *MessageBoxAnswerRow::button(int answer) const
{
    const qsizetype place = answer ? m_answers.indexOf(answer) : -1;
    return place < 0 ? nullptr : m_buttons.at(place);
}
