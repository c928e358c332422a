#include "framework/docking/windowselector.h"

#include "icons/images.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/documents/edit.h"
#include "support/filedialogfilters.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Named: the library is compiled in unity batches.
namespace windowselector {

constexpr int titleFill = 46;
constexpr int titleHeight = 50;
constexpr int directoryLength = 40;
// More documents than this go into one tall column.
constexpr int compactLimit = 11;
constexpr int tallRows = 15;

int rowsFor(int count)
{
    if (count > compactLimit)
        return tallRows;
    return count % 3 == 0 ? 3 : 4;
}

// The modifiers still held once the key of the event is up: the release of
// a modifier key may still report that modifier.
Qt::KeyboardModifiers heldAfterRelease(const QKeyEvent *event)
{
    Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Control:
        held &= ~Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        held &= ~Qt::AltModifier;
        break;
    case Qt::Key_Meta:
        held &= ~Qt::MetaModifier;
        break;
    default:
        break;
    }
    return held;
}

} // namespace windowselector

WindowSelector::WindowSelector(QWidget *parent, const char *name, int step)
    : StudioFrame(parent, name, Qt::Popup | Qt::FramelessWindowHint)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMinimumSize(400, 200);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_titleLabel = new MessageBoxTitleLabel(QStringLiteral("No documents"), this);
    m_titleLabel->setFixedHeight(windowselector::titleHeight);
    m_titleLabel->setGradient(StudioLinearGradient(windowselector::titleFill));
    layout->addWidget(m_titleLabel);

    auto *info = new StudioFrame(this, "window-selector-info-frame");
    info->setFrameStyle(QFrame::NoFrame);
    info->setBackgroundRole(QPalette::Base);
    info->setAutoFillBackground(true);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setSpacing(4);
    m_kindLabel = new QLabel(info);
    m_directoryLabel = new QLabel(info);
    infoLayout->addWidget(m_kindLabel);
    infoLayout->addWidget(m_directoryLabel);

    const QList<QWidget *> documents = guiHost()->documentOrder();
    const int count = int(documents.size());
    const int rows = windowselector::rowsFor(count);
    m_grid = new QGridLayout;
    auto *column = new QVBoxLayout;
    column->addLayout(m_grid);
    column->addStretch(100);
    auto *box = new QHBoxLayout;
    box->setContentsMargins(10, 10, 10, 10);
    box->addLayout(column);

    layout->addSpacing(3);
    layout->addLayout(box);
    layout->addSpacing(10);
    layout->addStretch(1);
    layout->addWidget(info);
    layout->addStretch(100);

    for (int i = 0; i < count; ++i)
        addDocumentButton(documents.at(i), i, rows);
    if (count > 0)
        check((count + step % count + m_checkedIndex) % count);
    updateInfoFrame();
}

WindowSelector::~WindowSelector()
{
    // Destroyed while running (by its parent): the caller's loop must end.
    if (m_loop)
        m_loop->quit();
}

void WindowSelector::addDocumentButton(QWidget *window, int index, int rows)
{
    auto *button = new QToolButton(this);
    button->setText(window->windowTitle());
    button->setToolTip(window->windowTitle());
    button->setCheckable(true);
    button->setIcon(window->windowIcon().isNull() ? QIcon(*filePixmap()) : window->windowIcon());
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    connect(button, &QToolButton::clicked, this, &WindowSelector::switchFocus);
    m_grid->addWidget(button, index % rows, index / rows);
    m_documentButtons.append(button);
    m_buttonWindows.insert(button, window);
}

void WindowSelector::check(int index)
{
    m_checkedIndex = index;
    for (int i = 0; i < m_documentButtons.size(); ++i)
        m_documentButtons.at(i)->setChecked(i == index);
}

void WindowSelector::exec()
{
    // The creator deletes the selector: a delete-on-close flag would have
    // the close delete it under the caller, so the flag is traded for a
    // deletion through the event loop.
    const bool deleteWhenDone = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const Qt::WindowModality modality = windowModality();
    setWindowModality(Qt::ApplicationModal);

    QPointer<WindowSelector> alive(this);
    QEventLoop loop;
    m_loop = &loop;
    show();
    if (isVisible())
        loop.exec();
    if (!alive)
        return;
    m_loop = nullptr;
    setWindowModality(modality);
    if (deleteWhenDone)
        deleteLater();
}

void WindowSelector::dismiss()
{
    if (m_loop) {
        m_loop->quit();
        m_loop = nullptr;
    }
    hide();
}

void WindowSelector::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_documentButtons.size());
    if (count == 0)
        return;
    event->accept();
    if (event->key() == Qt::Key_Tab)
        check((m_checkedIndex + 1) % count);
    else if (event->key() == Qt::Key_Backtab)
        check((m_checkedIndex + count - 1) % count);
    updateInfoFrame();
}

void WindowSelector::keyReleaseEvent(QKeyEvent *event)
{
    if (windowselector::heldAfterRelease(event))
        return;
    QWidget *window = m_documentButtons.isEmpty() ? nullptr : windowOf(m_documentButtons.at(m_checkedIndex));
    dismiss();
    if (window)
        guiHost()->focusWindow(window);
}

void WindowSelector::switchFocus()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    QWidget *window = button ? windowOf(button) : nullptr;
    if (!window)
        return;
    dismiss();
    guiHost()->focusWindow(window);
}

void WindowSelector::showEvent(QShowEvent *event)
{
    if (QWidget *parent = parentWidget()) {
        const QRect area = parent->isWindow() ? parent->geometry() : QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        const QPoint centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
        move(centre - QPoint(width() / 2, height() / 2));
    }
    StudioFrame::showEvent(event);
}

// A popup also closes by a click outside it: the loop must not outlive it.
void WindowSelector::hideEvent(QHideEvent *event)
{
    if (m_loop) {
        m_loop->quit();
        m_loop = nullptr;
    }
    StudioFrame::hideEvent(event);
}

void WindowSelector::updateInfoFrame()
{
    if (m_documentButtons.isEmpty())
        return;
    QWidget *window = windowOf(m_documentButtons.at(m_checkedIndex));
    if (!window)
        return;
    m_titleLabel->setText(window->windowTitle());
    Edit *edit = dynamic_cast<Edit *>(window);
    if (!edit) {
        m_kindLabel->clear();
        m_directoryLabel->clear();
        return;
    }
    const QFileInfo file(edit->path().toString());
    m_directoryLabel->setText(
        abbreviatePath(QDir::toNativeSeparators(file.absolutePath()), 0, windowselector::directoryLength));
    m_kindLabel->setText(describeSuffix(file.suffix()));
}

QString WindowSelector::describeSuffix(const QString &suffix)
{
    QString best;
    qsizetype fewest = 999;
    for (const QString &row : std::as_const(fileDialogFilters().rows)) {
        const QStringList extensions = filterExtensions(row);
        if (extensions.contains(suffix) && extensions.size() < fewest) {
            fewest = extensions.size();
            best = filterName(row);
        }
    }
    if (best.isNull())
        return QStringLiteral(".%1 File").arg(suffix);
    return best.replace(QStringLiteral(" Files"), QStringLiteral(" File"));
}
