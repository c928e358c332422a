// The find commands of CodeEdit that open a window: the modal find and
// replace dialog, the incremental find bar and the find pop-up over the
// function and include lists.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditfinddialog.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/editorpopup.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/companions/findcombobox.h"
#include "support/gui/guihost.h"
#include "widgets/kernel/showpopup.h"

#include <QComboBox>
#include <QScreen>

#include <memory>

// Named: the library is compiled in unity batches.
namespace editorfinddialogs {

constexpr int barWidth = 350;
constexpr int popupLift = 380;

// Runs the modal dialog on the editor (its parent, and the receiver of its
// commands); `findState` holds it while it runs, for replace all's range.
void runFindDialog(CodeEdit &editor, CodeEditFindState &findState, int replaceMode)
{
    auto dialog = std::make_unique<CodeEditFindDialog>(
        &editor, replaceMode, &editor, "find-dialog",
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    findState.activeFindDialog = dialog.get();
    dialog->activateWindow();
    dialog->setFocus();
    dialog->findCombo()->setFocus();
    QObject::connect(dialog.get(), &CodeEditFindDialog::findNext, &editor, &CodeEdit::findNext);
    QObject::connect(dialog.get(), &CodeEditFindDialog::findPrev, &editor, &CodeEdit::findPrev);
    QObject::connect(dialog.get(), &CodeEditFindDialog::replace, &editor, &CodeEdit::replaceNext);
    QObject::connect(dialog.get(), &CodeEditFindDialog::markAll, &editor, qOverload<>(&CodeEdit::markAll));
    QObject::connect(dialog.get(), &CodeEditFindDialog::replaceAll, &editor, qOverload<>(&CodeEdit::replaceAll));
    dialog->exec();
    dialog.reset();
    findState.activeFindDialog = nullptr;
}

} // namespace editorfinddialogs

using namespace editorfinddialogs;

void CodeEdit::find()
{
    if (guiHost()->controlKeyDown())
        findIncremental();
    else
        findDialog();
}

void CodeEdit::findDialog()
{
    runFindDialog(*this, fields.findState(), 0);
}

void CodeEdit::replace()
{
    runFindDialog(*this, fields.findState(), 1);
}

void CodeEdit::findIncremental()
{
    if (keystrokeRecorder().isRecording())
        return;
    QWidget *view = fields.currentView ? static_cast<QWidget *>(fields.currentView) : this;
    auto *bar = new CodeEditFindIncrementalDialog(this, view);
    // The guarded pointer reads null once the bar is gone; the bar's
    // destroyed() is not connected, as the editor may be half destroyed by
    // then (the bar dies with the editor's views).
    fields.incrementalFindBar = bar;
    if (!isSelecting())
        commandOperations.selectWordAt(false);
    if (!isSelecting() || caret.selectionAnchor().line == caret.selectionEnd().line) {
        const QString text = search.selectionOrWordAtCaret();
        if (!text.isEmpty())
            bar->setSearchText(text);
    }
    closeEditorPopup();
    // Over the view's last rows of text (above its horizontal scroll bar),
    // where the eye is already, and on the screen wherever the window
    // stands (a lift by the view's height put it above the screen on a
    // tall view).
    const QSize text = fields.currentView ? QSize(view->width(), fields.currentView->textAreaHeight()) : view->size();
    const QRect area(view->mapToGlobal(QPoint(0, 0)), text);
    const QScreen *screen = view->screen();
    const QRect place = popupRectAtBottom(QSize(barWidth, bar->sizeHint().height()), area,
                                          screen ? screen->availableGeometry() : area);
    bar->setFixedSize(place.size());
    bar->move(place.topLeft());
    bar->show();
    bar->setFocus();
}

void CodeEdit::findIncrementalDialogClosed()
{
    fields.incrementalFindBar = nullptr;
}

void CodeEdit::findMethod()
{
    showFindMethodPopup(true);
}

void CodeEdit::findInclude()
{
    showFindMethodPopup(false);
}

void CodeEdit::showFindMethodPopup(bool methods)
{
    if (keystrokeRecorder().isRecording())
        return;
    auto *popup = new CodeEditFindMethodDialog(methods ? 1 : 0, this, methods ? fields.functionList : fields.includeList, this,
                                               "find-method",
                                               Qt::Popup | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint bottomLeft = mapToGlobal(QPoint(0, height() - 1));
    popup->setFixedWidth(barWidth);
    popup->move(bottomLeft.x(), bottomLeft.y() - popupLift);
    closeEditorPopup();
    popup->show();
    popup->activateWindow();
    popup->setFocus();
    popup->refresh(true);
}
