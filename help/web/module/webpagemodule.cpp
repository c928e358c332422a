// The web module: the one place the program reaches the web library, loaded
// when the first page is about to be made (help/webpages.h).

#include "help/web/webmodulefactory.h"

extern "C" Q_DECL_EXPORT WebPageFactory *studioWebPageFactory()
{
    static WebModuleFactory factory;
    return &factory;
}
