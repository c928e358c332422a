#pragma once

// What the web pages ask of the main window. The main window installs its
// host with setHelpHost; until then (and in tests that install none) a
// stand-in answers: no studio object, no generated pages, and links and
// files go nowhere.

#include "help/linkorigin.h"

#include <QString>

class QObject;
class QUrl;

class HelpHost
{
public:
    virtual ~HelpHost();

    // A new studio object for a trusted page, owned by `parent`; null when
    // the program has none (the page then has no "studio").
    virtual QObject *createJavaScriptStudioObject(QObject *parent);
    // A link a page handed on: an IDE link or a page of another scheme,
    // with the trust of the page it came from.
    virtual void linkClicked(const QString &text, LinkOrigin origin);
    // The HTML of a page the IDE generates ("dynamic:"); a null text when it
    // makes none of that address.
    virtual QString dynamicPage(const QUrl &url);
    // Opens a file in the code editor.
    virtual void openTextFile(const QString &path);
    // Whether a project's own page (the HTML watch page) may have the studio
    // object: the user's consent, asked once per solution. The stand-in
    // refuses.
    virtual bool approveProjectPage(const QString &path);
};

// The installed host, or the stand-in; never null.
HelpHost *helpHost();
// Installs a host (not owned); null puts the stand-in back. A host that dies
// while installed uninstalls itself.
void setHelpHost(HelpHost *host);
