/*
 * Maps a symbol kind number of the Language Server Protocol to one of the shared icon pixmaps,
 * several kinds sharing a picture.
 */
#include "icons/symbolkindpixmap.h"

#include "icons/images.h"

namespace LanguageServer {

QPixmap symbolKindPixmap(int kind)
{
    const QPixmap *image = nullptr;
    switch (kind) {
    case 3:
        image = namespacePixmap();
        break;
    case 5:
        image = classPixmap();
        break;
    case 6:
    case 9:
    case 12:
        image = functionPixmap();
        break;
    case 8:
    case 13:
        image = variablePixmap();
        break;
    case 10:
    case 22:
        image = enumPixmap();
        break;
    // Kind 15 is String in the protocol, yet it gets the preprocessor picture.
    case 15:
        image = preprocessorPixmap();
        break;
    case 23:
        image = structPixmap();
        break;
    default:
        break;
    }
    // Returns a copy, so the caller never holds the shared pixmap itself.
    return image ? *image : QPixmap();
}

} // namespace LanguageServer
