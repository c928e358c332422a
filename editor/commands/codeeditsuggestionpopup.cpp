#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/editorpopup.h"

#include "editor/commands/codeeditkeyboard.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/companions/codeeditpixmaps.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditsettingvalues.h"
#include "icons/iconregistry.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPointer<CodeEditSignatureAndSuggestionPopup> &popupPointer()
{
    static QPointer<CodeEditSignatureAndSuggestionPopup> popup;
    return popup;
}

// The modulus in 0..count-1 also for a negative value.
int wrapped(int value, int count)
{
    return ((value % count) + count) % count;
}

QToolButton *signatureButton(QWidget *parent, const char *icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    if (QIcon *image = iconForName(QString::fromLatin1(icon)))
        button->setIcon(*image);
    button->setBackgroundRole(QPalette::Base);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    return button;
}

} // namespace

SuggestionItemWidget::SuggestionItemWidget(std::unique_ptr<CodeEditSuggestion> suggestion, const QPixmap *pixmap,
                                           const QFont &font, QWidget *parent)
    : QWidget(parent), m_suggestion(std::move(suggestion))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *icon = new QLabel(this);
    if (pixmap)
        icon->setPixmap(*pixmap);
    layout->addWidget(icon);
    auto *label = new QLabel(m_suggestion->label(), this);
    label->setTextFormat(Qt::AutoText);
    layout->addWidget(label);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed));
    const QString detail = m_suggestion->detail();
    if (!detail.isEmpty()) {
        // The server's text: shown as text inside the bold markup.
        layout->addWidget(new QLabel(QStringLiteral("<b>") + detail.toHtmlEscaped() + QStringLiteral("</b> "), this));
    }
}

SuggestionItemWidget::~SuggestionItemWidget() = default;

void SuggestionItemWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    auto *list = parentWidget() ? qobject_cast<QListWidget *>(parentWidget()->parentWidget()) : nullptr;
    if (!list || list->currentRow() >= 0 || list->count() == 0 || list->itemWidget(list->item(0)) != this)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void MessageLabel::mousePressEvent(QMouseEvent *)
{
    hide();
}

CodeEditSignatureAndSuggestionPopup::CodeEditSignatureAndSuggestionPopup(CodeEdit *editor)
    : QFrame(editor, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_editor(editor)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(editor->font());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    m_signatureBar = new QWidget(this);
    m_signatureBar->setBackgroundRole(QPalette::Base);
    m_signatureBar->setAutoFillBackground(true);
    m_signatureBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_signatureBar->hide();
    auto *bar = new QHBoxLayout(m_signatureBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    m_previousButton = signatureButton(m_signatureBar, "TriangleUp", QStringLiteral("Previous Signature"));
    m_nextButton = signatureButton(m_signatureBar, "TriangleDown", QStringLiteral("Next Signature"));
    m_signatureCounter = new QLabel(m_signatureBar);
    m_signatureLabel = new QLabel(m_signatureBar);
    m_signatureLabel->setTextFormat(Qt::RichText);
    m_signatureLabel->setBackgroundRole(QPalette::Base);
    bar->addWidget(m_previousButton);
    bar->addWidget(m_signatureCounter);
    bar->addWidget(m_nextButton);
    bar->addSpacing(4);
    bar->addWidget(m_signatureLabel, 100);
    bar->addSpacing(4);
    connect(m_previousButton, &QToolButton::clicked, this, &CodeEditSignatureAndSuggestionPopup::previousSignature);
    connect(m_nextButton, &QToolButton::clicked, this, &CodeEditSignatureAndSuggestionPopup::nextSignature);

    m_list = new StudioListWidget(this);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_list->hide();
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CodeEditSignatureAndSuggestionPopup::suggestionDoubleClicked);

    m_messageLabel = new MessageLabel(this);
    m_messageLabel->setMargin(4);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->setBackgroundRole(QPalette::Base);
    m_messageLabel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_signatureBar);
    layout->addWidget(m_list);
    layout->addWidget(m_messageLabel);
}

CodeEditSignatureAndSuggestionPopup::~CodeEditSignatureAndSuggestionPopup() = default;

CodeEditSignatureAndSuggestionPopup *CodeEditSignatureAndSuggestionPopup::instance()
{
    return popupPointer().data();
}

CodeEditSignatureAndSuggestionPopup *CodeEditSignatureAndSuggestionPopup::ensure(CodeEdit *editor)
{
    if (!popupPointer()) {
        popupPointer() = new CodeEditSignatureAndSuggestionPopup(editor);
        // The key handler finds the one popup of the program there.
        editorPopup() = popupPointer().data();
    }
    return popupPointer().data();
}

bool CodeEditSignatureAndSuggestionPopup::isSuggestionPopupVisible()
{
    return popupPointer() && popupPointer()->isVisible();
}

void CodeEditSignatureAndSuggestionPopup::setSuggestions(CodeEditSuggestionList suggestions)
{
    m_list->clear();
    if (suggestions.empty()) {
        m_list->hide();
        return;
    }
    const int rows = std::min<int>(MaximumRows, int(suggestions.size()));
    CodeEditPixmaps &pixmaps = m_editor->pixmaps();
    int width = 0;
    int height = 0;
    for (int row = 0; row < rows; ++row) {
        std::unique_ptr<CodeEditSuggestion> &suggestion = suggestions[std::size_t(row)];
        const QPixmap &pixmap = pixmaps.pixmap(suggestion->iconKind());
        auto *item = new QListWidgetItem(m_list);
        auto *widget = new SuggestionItemWidget(std::move(suggestion), &pixmap, font(), this);
        m_list->setItemWidget(item, widget);
        const QSize hint = widget->sizeHint();
        item->setSizeHint(hint);
        width = std::max(width, hint.width());
        if (row < VisibleRows)
            height += hint.height();
    }
    m_list->setMinimumWidth(width + m_list->verticalScrollBar()->sizeHint().width());
    m_list->setFixedHeight(height);
    m_list->show();
    if (codeEditSettings::boolean("Text Editor/Select First Suggestion", false))
        m_list->setCurrentRow(0);
    m_messageLabel->hide();
}

void CodeEditSignatureAndSuggestionPopup::setSignatures(const QList<QPair<QString, QString>> &signatures)
{
    if (signatures != m_signatures) {
        const QString shown = m_currentSignature >= 0 && m_currentSignature < m_signatures.size()
            ? m_signatures[m_currentSignature].first
            : QString();
        m_signatures = signatures;
        int index = 0;
        for (int i = 0; i < m_signatures.size(); ++i) {
            if (!shown.isNull() && m_signatures[i].first == shown) {
                index = i;
                break;
            }
        }
        m_currentSignature = 0;
        setCurrentSignature(index);
        const bool several = m_signatures.size() > 1;
        m_previousButton->setEnabled(several);
        m_nextButton->setEnabled(several);
    }
    m_signatureBar->setVisible(!m_signatures.isEmpty());
}

void CodeEditSignatureAndSuggestionPopup::setMessage(const QString &text)
{
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
}

void CodeEditSignatureAndSuggestionPopup::setCurrentSignature(int index)
{
    if (index < 0 || index >= m_signatures.size())
        return;
    m_signatureLabel->setText(m_signatures[index].second);
    m_signatureCounter->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_signatures.size()));
    m_currentSignature = index;
}

bool CodeEditSignatureAndSuggestionPopup::isMessageVisible() const
{
    return !m_messageLabel->isHidden();
}

bool CodeEditSignatureAndSuggestionPopup::isListVisible() const
{
    return !m_list->isHidden();
}

bool CodeEditSignatureAndSuggestionPopup::isSignatureVisible() const
{
    return !m_signatureBar->isHidden();
}

bool CodeEditSignatureAndSuggestionPopup::hasCurrentSuggestion() const
{
    return m_list->currentRow() >= 0;
}

void CodeEditSignatureAndSuggestionPopup::dismiss()
{
    hide();
    deleteLater();
    if (popupPointer() == this)
        popupPointer() = nullptr;
}

void CodeEditSignatureAndSuggestionPopup::closeSignatures()
{
    CodeEditSignatureAndSuggestionPopup *popup = instance();
    if (!popup)
        return;
    popup->setSignatures({});
    if (!popup->isListVisible())
        popup->dismiss();
}

void CodeEditSignatureAndSuggestionPopup::moveRow(int delta)
{
    const int count = m_list->count();
    if (count > 0)
        m_list->setCurrentRow(wrapped(m_list->currentRow() + delta, count));
}

void CodeEditSignatureAndSuggestionPopup::stepSignature(int delta)
{
    if (!m_signatures.isEmpty())
        setCurrentSignature(wrapped(m_currentSignature + delta, int(m_signatures.size())));
}

void CodeEditSignatureAndSuggestionPopup::cursorDown()
{
    isListVisible() ? moveRow(1) : stepSignature(1);
}

void CodeEditSignatureAndSuggestionPopup::cursorUp()
{
    isListVisible() ? moveRow(-1) : stepSignature(-1);
}

void CodeEditSignatureAndSuggestionPopup::pageDown()
{
    isListVisible() ? moveRow(VisibleRows) : stepSignature(1);
}

void CodeEditSignatureAndSuggestionPopup::pageUp()
{
    isListVisible() ? moveRow(-VisibleRows) : stepSignature(-1);
}

void CodeEditSignatureAndSuggestionPopup::home()
{
    if (isListVisible() && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CodeEditSignatureAndSuggestionPopup::end()
{
    if (isListVisible() && m_list->count() > 0)
        m_list->setCurrentRow(m_list->count() - 1);
}

void CodeEditSignatureAndSuggestionPopup::nextSignature()
{
    stepSignature(1);
}

void CodeEditSignatureAndSuggestionPopup::previousSignature()
{
    stepSignature(-1);
}

void CodeEditSignatureAndSuggestionPopup::suggestionDoubleClicked(QListWidgetItem *item)
{
    auto *row = qobject_cast<SuggestionItemWidget *>(m_list->itemWidget(item));
    if (row && row->suggestion())
        row->suggestion()->accept(m_editor);
}

int CodeEditSignatureAndSuggestionPopup::suggestionRowCount() const
{
    return m_list->count();
}

int CodeEditSignatureAndSuggestionPopup::currentSuggestionRow() const
{
    return m_list->currentRow();
}

void CodeEditSignatureAndSuggestionPopup::setCurrentSuggestionRow(int row)
{
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
}

CodeEditSuggestion *CodeEditSignatureAndSuggestionPopup::suggestionAt(int row) const
{
    auto *widget = qobject_cast<SuggestionItemWidget *>(m_list->itemWidget(m_list->item(row)));
    return widget ? widget->suggestion() : nullptr;
}

bool CodeEditSignatureAndSuggestionPopup::editorBinds(const QKeyEvent &key) const
{
    return m_editor && m_editor->keyMap().contains(CodeEditKeyboard::keyCode(key));
}

// Sent as a fresh, not spontaneous event; the editor's answer is the
// event's.
void CodeEditSignatureAndSuggestionPopup::forwardKey(QKeyEvent *event)
{
    if (!qApp)
        return;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QApplication::sendEvent(m_editor, &copy);
    event->setAccepted(copy.isAccepted());
}

void CodeEditSignatureAndSuggestionPopup::keyPressEvent(QKeyEvent *event)
{
    forwardKey(event);
}

void CodeEditSignatureAndSuggestionPopup::keyReleaseEvent(QKeyEvent *event)
{
    forwardKey(event);
}

bool CodeEditSignatureAndSuggestionPopup::event(QEvent *event)
{
    if (event->type() == QEvent::DeferredDelete) {
        // Never deleted under its own feet nor inside the host's nested
        // processing; carried out, the deletion leaves no popup to count in.
        return m_deletionGuard.holdBack(*this, m_eventDepth > 0) || QFrame::event(event);
    }
    ++m_eventDepth;
    bool handled = true;
    if (event->type() == QEvent::ShortcutOverride) {
        // The popup holds the keyboard while it is up: the editor decides
        // whether a key is its own or the window's shortcut.
        auto *key = static_cast<QKeyEvent *>(event);
        forwardKey(key);
        // A window shortcut (Ctrl+S, F7 while suggestions or the tip are
        // up) finds no window while a popup is active: a window key the
        // editor does not bind closes the popup first, so the shortcut map
        // then matches the main window's command.
        if (!key->isAccepted() && isWindowShortcutKey(*key) && !editorBinds(*key))
            dismiss();
    } else {
        handled = QFrame::event(event);
    }
    --m_eventDepth;
    return handled;
}
