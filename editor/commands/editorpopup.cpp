#include "editor/commands/editorpopup.h"

#include "support/gui/guihost.h"
#include "widgets/menus/studiotooltip.h"

#include <QPoint>
#include <QRect>
#include <QString>

namespace {

QPointer<StudioToolTip> &dataTipFrame()
{
    static QPointer<StudioToolTip> tip;
    return tip;
}

template<typename Frame>
bool isShown(const QPointer<Frame> &frame)
{
    return frame && frame->isVisible();
}

// Hides the frame, deletes it later and forgets it.
template<typename Frame>
void closeFrame(QPointer<Frame> &frame)
{
    if (frame) {
        frame->hide();
        frame->deleteLater();
    }
    frame = nullptr;
}

} // namespace

QPointer<QWidget> &editorPopup()
{
    static QPointer<QWidget> popup;
    return popup;
}

bool isEditorPopupVisible()
{
    return isShown(editorPopup());
}

void closeEditorPopup()
{
    closeFrame(editorPopup());
}

void showDataTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect)
{
    QPointer<StudioToolTip> &tip = dataTipFrame();
    if (!tip) {
        GuiHost *host = guiHost();
        tip = new StudioToolTip(host ? host->mainWindow() : nullptr);
        tip->setObjectName(QStringLiteral("DataTip"));
    }
    tip->showText(globalPos, text, widget, hotRect);
}

StudioToolTip *dataTip()
{
    return dataTipFrame().data();
}

bool isDataTipVisible()
{
    return isShown(dataTipFrame());
}

void closeDataTip()
{
    closeFrame(dataTipFrame());
}
