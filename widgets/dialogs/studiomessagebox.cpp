/*
 * Shows modal message boxes and returns the code of the chosen button. The static functions first
 * look for an answer that needs no box, from the setting or from MessageBoxAnswerQueue, and only
 * then build a box on the stack and run it. StudioMessageBox has two forms that share setUpText():
 * code buttons report through buttonClicked(), while answer buttons call done() directly. A
 * non-null m_answerRow marks the second form, and the handling of Escape and of closing the window
 * depends on it. StudioCheckMessageBox is a separate, plainer dialog that uses the same answer
 * row.
 */
#include "widgets/dialogs/studiomessagebox.h"

#include "icons/images.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/messageboxanswerrow.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocumentFragment>

// Named: the library is compiled in unity batches.
namespace messagebox {

// Title, system menu and a fixed size.
constexpr Qt::WindowFlags boxFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::MSWindowsFixedSizeDialogHint;
constexpr int textMinimumWidth = 350;
constexpr int pressTime = 100;

// Holds a function rather than a pixmap, so the table can be constexpr and a pixmap is fetched
// only when a box asks for it.
struct IconRow
{
    int icon;
    QPixmap *(*pixmap)();
    int fill;
};

constexpr IconRow iconRows[] = {
    {StudioMessageBox::Information, informationMessagePixmap, 46},
    {StudioMessageBox::Warning, warningMessagePixmap, 47},
    {StudioMessageBox::Critical, criticalMessagePixmap, 48},
    {StudioMessageBox::Question, questionMessagePixmap, 46},
    {StudioMessageBox::Success, successMessagePixmap, 42},
};

// Null for NoIcon and for a number outside the table; iconPixmap() then gives a null pixmap and
// iconFill() gives 0.
const IconRow *iconRow(int icon)
{
    for (const IconRow &row : iconRows) {
        if (row.icon == icon)
            return &row;
    }
    return nullptr;
}

// The first of the three codes that carries the flag, as its low byte; 0
// for none.
int codeWithFlag(int flag, std::initializer_list<int> codes)
{
    // Codes are tried in button order, so the first button wins if two carry the flag. For
    // example, Ok | SkipWhenTrue (0x0800) tested against SkipWhenTrue gives plain Ok.
    for (int code : codes) {
        if (code & flag)
            return code & StudioDialog::CodeMask;
    }
    return 0;
}

// Runs the box modally. A box must be seen even while the main window
// holds its updates back.
int execSeen(QDialog &box)
{
    QWidget *window = guiHost()->mainWindow();
    // Remembered before the change, so updates are switched off again afterwards only if they were
    // off to begin with.
    const bool updatesWereOff = window && !window->updatesEnabled();
    if (updatesWereOff)
        window->setUpdatesEnabled(true);
    const int result = box.exec();
    if (updatesWereOff && window)
        window->setUpdatesEnabled(false);
    return result;
}

} // namespace messagebox

StudioMessageBox::StudioMessageBox(QWidget *parent, const char *name)
    : StudioDialog(parent, name, true, nullptr, QSize(), messagebox::boxFlags)
{
    setUp(StudioDialog::Ok, 0, 0, nullptr, 0);
}

StudioMessageBox::StudioMessageBox(const QString &caption, const QString &title, const QString &text, int icon,
                                   int button0, int button1, int button2, PropertyValue *showAgain,
                                   int rememberedCode, QWidget *parent, const char *name, bool modal,
                                   Qt::WindowFlags flags)
    : StudioDialog(parent, name, modal, nullptr, QSize(), flags | messagebox::boxFlags)
{
    // Must come first: it creates the text label and the title that the setters below write to.
    // setTitle() then decides whether the band that setUpText() hid is shown.
    setUp(button0, button1, button2, showAgain, rememberedCode);
    setCaption(caption);
    setText(text);
    applyIcon(icon);
    setTitle(title);
}

// Leaves the setting and check box members null. Its buttons end the box through the callback
// given to the answer row, not through buttonClicked().
StudioMessageBox::StudioMessageBox(const QString &caption, const QString &title, const QString &text, int icon,
                                   Answers answers, QWidget *parent, const char *name)
    : StudioDialog(parent, name, true, nullptr, QSize(), messagebox::boxFlags)
{
    setUpAnswers(answers);
    setCaption(caption);
    setText(text);
    applyIcon(icon);
    setTitle(title);
}

// Defined here rather than in the header because the unique_ptr member needs the full
// MessageBoxAnswerRow type to delete it, and the header only declares that class.
StudioMessageBox::~StudioMessageBox() = default;

// rememberedCode matters only as zero or nonzero: it tells buttonClicked() which way round to
// store the check box.
void StudioMessageBox::setUp(int button0, int button1, int button2, PropertyValue *showAgain, int rememberedCode)
{
    m_showAgainValue = showAgain;
    setUpText();
    m_rememberedCode = rememberedCode;
    buttonFrame(false);
    setButtons(button0, button1, button2, 0);

    if (showAgain) {
        StudioFrame *lower = footerFrame(false);
        auto *row = new QHBoxLayout(lower);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        row->addSpacing(8);
        m_showAgainBox = new QCheckBox(tr("&Show this dialog next time"), lower);
        // Matches the setting of a box that message() shows because a skip flag did not apply.
        // With SkipWhenFalse the setting is true and a box left checked stores true; with
        // SkipWhenTrue it is false and stores false. Either way an untouched check box changes
        // nothing.
        m_showAgainBox->setChecked(true);
        row->addWidget(m_showAgainBox);
        row->addStretch();
    }
}

void StudioMessageBox::setUpText()
{
    addTitle(QString());
    headerFrame()->hide();

    StudioFrame *main = mainFrame();
    m_textLabel = new StudioLabel(main);
    m_textLabel->setGradient(StudioLinearGradient());
    m_textLabel->setMinimumWidth(messagebox::textMinimumWidth);
    m_textLabel->setWordWrap(true);
    // Kept as a member so that addWidget() can append below the text. The label's stretch of 100
    // gives it the spare height over widgets added with the default of 0.
    m_textLayout = new QVBoxLayout(main);
    m_textLayout->setContentsMargins(20, 20, 20, 20);
    m_textLayout->addWidget(m_textLabel, 100);
    connect(m_textLabel, &QLabel::linkActivated, this, &StudioMessageBox::linkActivated);
}

void StudioMessageBox::setUpAnswers(Answers answers)
{
    setUpText();
    // The row of the three-button form, right-aligned, with every button
    // the set asks for.
    QHBoxLayout *layout = buttonRow(false);
    // The answer bit becomes the dialog's result, which is what exec() and so ask() return. The
    // callback captures this box, which also owns the row.
    m_answerRow = std::make_unique<MessageBoxAnswerRow>(layout, buttonFrame(false), answers.set, answers.defaultAnswer,
                                                        [this](int answer) { done(answer); });
}

QPixmap StudioMessageBox::iconPixmap(int icon)
{
    const messagebox::IconRow *row = messagebox::iconRow(icon);
    return row ? *row->pixmap() : QPixmap();
}

int StudioMessageBox::iconFill(int icon)
{
    const messagebox::IconRow *row = messagebox::iconRow(icon);
    return row ? row->fill : 0;
}

void StudioMessageBox::applyIcon(int icon)
{
    const int fill = iconFill(icon);
    // Without a fill code the band falls back to the default gradient: Warning gives 47, NoIcon
    // gives 0 and thus the default.
    titleLabel()->setGradient(fill ? StudioLinearGradient(fill) : StudioLinearGradient());
    setIcon(iconPixmap(icon));
}

void StudioMessageBox::setText(const QString &text)
{
    m_textLabel->setText(text);
}

QString StudioMessageBox::text() const
{
    return m_textLabel->text();
}

void StudioMessageBox::setTextFormat(Qt::TextFormat format)
{
    m_textLabel->setTextFormat(format);
}

Qt::TextFormat StudioMessageBox::textFormat() const
{
    return m_textLabel->textFormat();
}

void StudioMessageBox::setTitle(const QString &title)
{
    titleLabel()->setText(title);
    titleLabel()->setVisible(!title.isEmpty());
    headerFrame()->setVisible(!title.isEmpty());
}

void StudioMessageBox::setIcon(const QPixmap &pixmap)
{
    titleLabel()->setPixmap(pixmap);
}

void StudioMessageBox::addWidget(QWidget *widget, int stretch)
{
    m_textLayout->addWidget(widget, stretch);
}

// Finds the code by comparing each button with sender(), so it has to run as a slot of a button's
// signal.
void StudioMessageBox::buttonClicked()
{
    // The setting is written whichever button was clicked. Unchecking the box stores true when
    // m_rememberedCode is 0 and false otherwise, which is the value that makes the next message()
    // call with the matching flag skip the box.
    if (m_showAgainValue && m_showAgainBox) {
        const bool checked = m_showAgainBox->isChecked();
        // With a skip-when-false button the setting says "show next time",
        // otherwise "skip next time".
        m_showAgainValue->setValue(m_rememberedCode != 0 ? checked : !checked);
    }
    // Stays 0, the same result as a rejected dialog, if the sender is none of the buttons.
    int code = 0;
    for (int place = 0; place < buttonCount(); ++place) {
        if (buttonAt(place) == sender())
            code = buttonCode(place);
    }
    done(code);
}

// Calls QDialog directly, going past StudioDialog, so the box ends with QDialog::Accepted and not
// with a button code.
void StudioMessageBox::accept()
{
    QDialog::accept();
}

void StudioMessageBox::linkActivated(const QString &url)
{
    guiHost()->externalBrowserShowURL(url);
}

// Converts only what the label itself would treat as markup. "<b>Failed</b>" becomes "Failed",
// while plain text such as "a < b" is kept as it is, because reading it as HTML would also
// collapse its line breaks.
QString StudioMessageBox::plainText() const
{
    const QString title = titleLabel()->text();
    QString text = m_textLabel->text();
    const Qt::TextFormat format = m_textLabel->textFormat();
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // The search covers all descendants, so the field is found although it sits in the main frame;
    // other boxes have no such child.
    if (const auto *detail = findChild<QPlainTextEdit *>(QStringLiteral("MessageBoxDetail")))
        text += QStringLiteral("\n\n") + detail->toPlainText();
    return title.isEmpty() ? text : title + QStringLiteral("\n\n") + text;
}

void StudioMessageBox::keyPressEvent(QKeyEvent *event)
{
    // Before the mnemonics: Ctrl+C would click "&Cancel".
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(plainText());
        event->accept();
        return;
    }
    // Clicks the button instead of ending the box here, so Escape takes the same path as the
    // mouse. Without an escape button the key goes on to the checks below.
    if (event->key() == Qt::Key_Escape && escapePushButton()) {
        escapePushButton()->animateClick();
        event->accept();
        return;
    }
    // Combinations with Alt are left to Qt's own shortcut handling. The loop covers push buttons
    // only, so the letter of the check box still needs Alt.
    if (!(event->modifiers() & Qt::AltModifier)) {
        for (QPushButton *button : findChildren<QPushButton *>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            // A label without an underlined letter gives an empty sequence, which must not be
            // indexed below.
            if (mnemonic.isEmpty() || event->key() == 0 || event->key() == Qt::Key_unknown)
                continue;
            // The mnemonic of "&Yes" is Alt+Y; key() drops the Alt, so a plain Y matches.
            if (mnemonic[0].key() == Qt::Key(event->key())) {
                button->animateClick();
                event->accept();
                return;
            }
        }
    }
    StudioDialog::keyPressEvent(event);
}

void StudioMessageBox::closeEvent(QCloseEvent *event)
{
    // Has to run first: QDialog rejects a visible dialog on close, which sets the result to 0 and
    // would overwrite a code set earlier. exec() reads the result only after its loop ends, so the
    // code set below is what the caller gets.
    StudioDialog::closeEvent(event);
    // Closing the window answers like the escape button.
    if (result() == 0 && escapePushButton())
        setResult(escapeCode());
}

QPushButton *StudioMessageBox::escapePushButton() const
{
    return m_answerRow ? m_answerRow->escapeButton() : escapeButton();
}

// Chooses the form by the same test as escapePushButton(), so closing the window and pressing
// Escape give the same code. closeEvent() calls it only once it knows that an escape button
// exists.
int StudioMessageBox::escapeCode() const
{
    return m_answerRow ? m_answerRow->escapeAnswer() : buttonCode(escapeButtonIndex());
}

// The setting is consulted before the queue, so a skipped box leaves its queued answer in place.
// Without a setting the skip flags have no effect here.
int StudioMessageBox::message(int icon, QWidget *parent, const QString &caption, const QString &title,
                              const QString &text, int button0, int button1, int button2,
                              PropertyValue *showAgain)
{
    const int skipWhenTrue = messagebox::codeWithFlag(SkipWhenTrue, {button0, button1, button2});
    const int skipWhenFalse = messagebox::codeWithFlag(SkipWhenFalse, {button0, button1, button2});
    if (showAgain) {
        const bool value = showAgain->booleanValue();
        // A skip code of 0 means that no button carries the flag, so the setting's value alone
        // never suppresses the box.
        if (skipWhenTrue && value)
            return skipWhenTrue;
        if (skipWhenFalse && !value)
            return skipWhenFalse;
    }
    int queued = 0;
    if (MessageBoxAnswerQueue::take(title, &queued))
        return queued;
    // skipWhenFalse is passed as the remembered code; when nonzero it makes buttonClicked() store
    // the check box as it is instead of inverted.
    StudioMessageBox box(caption, title, text, icon, button0, button1, button2, showAgain, skipWhenFalse, parent,
                         nullptr, true);
    return messagebox::execSeen(box);
}

int StudioMessageBox::messageWithDetail(int icon, QWidget *parent, const QString &caption, const QString &title,
                                        const QString &text, const QString &detail, int button0, int button1,
                                        int button2)
{
    int queued = 0;
    if (MessageBoxAnswerQueue::take(title, &queued))
        return queued;
    StudioMessageBox box(caption, title, text, icon, button0, button1, button2, nullptr, 0, parent, nullptr, true);
    auto *field = new QPlainTextEdit(detail, &box);
    // plainText() looks the field up by this name, so the two must change together.
    field->setObjectName(QStringLiteral("MessageBoxDetail"));
    field->setReadOnly(true);
    field->setWordWrapMode(QTextOption::WrapAnywhere);
    // The field takes focus only by a click, so it stays out of the Tab order and keys go to the
    // buttons until the user wants to select text.
    field->setFocusPolicy(Qt::ClickFocus);
    const QFontMetrics metrics(field->font());
    // Room for four lines plus the frame and a margin: with a line spacing of 16 and a frame width
    // of 1 this is 64 + 2 + 8 = 74 pixels. Longer text scrolls.
    field->setFixedHeight(metrics.lineSpacing() * 4 + 2 * field->frameWidth() + 8);
    // The layout moves the field from the box into the main frame, below the text.
    box.addWidget(field);
    return messagebox::execSeen(box);
}

int StudioMessageBox::ask(int icon, QWidget *parent, const QString &caption, const QString &title,
                          const QString &text, Answers answers, const char *name)
{
    int queued = 0;
    if (MessageBoxAnswerQueue::take(title, &queued))
        return queued;
    StudioMessageBox box(caption, title, text, icon, answers, parent, name);
    return messagebox::execSeen(box);
}

// Has no key or close handling of its own, so Escape and the window's close button give QDialog's
// 0 even when Cancel is offered.
StudioCheckMessageBox::StudioCheckMessageBox(QWidget *parent, const QString &caption, const QString &text,
                                             const QPixmap &pixmap, int buttons, int defaultCode)
    : QDialog(parent, messagebox::boxFlags)
{
    setObjectName(QStringLiteral("studio-check-message-box"));
    setModal(true);
    setWindowTitle(caption);
    setMinimumWidth(600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *message = new QHBoxLayout;
    message->setContentsMargins(0, 0, 0, 0);
    if (!pixmap.isNull()) {
        auto *icon = new QLabel(this);
        icon->setPixmap(pixmap);
        icon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        message->addWidget(icon);
    }
    message->addWidget(new QLabel(text, this));
    layout->addLayout(message);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // This stretch and the one after the buttons share the spare width, which centers the row.
    row->addStretch();
    const MessageBoxAnswerRow answers(row, this, buttons, defaultCode, [this](int code) { buttonClicked(code); });
    row->addStretch();
    layout->addLayout(row);

    // Sizes the box before it is centered, since the position is worked out from the final width
    // and height. Without a primary screen the placement is left to Qt.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    // Sounds on construction, so an answer taken from the queue in ask() makes no beep.
    QApplication::beep();
}

void StudioCheckMessageBox::buttonClicked(int code)
{
    done(code);
}

int StudioCheckMessageBox::ask(QWidget *parent, const QString &caption, const QString &text,
                               const QPixmap &pixmap, int buttons, int defaultCode)
{
    int queued = 0;
    // The queue is matched by the text here, as this box has no title.
    if (MessageBoxAnswerQueue::take(text, &queued))
        return queued;
    StudioCheckMessageBox box(parent, caption, text, pixmap, buttons, defaultCode);
    return box.exec();
}
