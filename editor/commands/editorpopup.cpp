#include "editor/commands/editorpopup.h"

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
