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

} // namespace

QPointer<QWidget> &editorPopup()
{
    static QPointer<QWidget> popup;
    return popup;
}

bool isEditorPopupVisible()
{
    return editorPopup() && editorPopup()->isVisible();
}

void closeEditorPopup()
{
    QPointer<QWidget> &popup = editorPopup();
    if (popup) {
        popup->hide();
        popup->deleteLater();
    }
    popup = nullptr;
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
    return dataTipFrame() && dataTipFrame()->isVisible();
}

void closeDataTip()
{
    QPointer<StudioToolTip> &tip = dataTipFrame();
    if (tip) {
        tip->hide();
        tip->deleteLater();
    }
    tip = nullptr;
}
