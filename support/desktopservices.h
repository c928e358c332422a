#pragma once

#include <QString>

class Path;

// Handing things to the desktop: opening a URL or a file with the program the
// user chose for it, composing a mail, showing a file's folder, the alert
// sound. The first three run `xdg-open` from the PATH with one argument, a
// URL that always carries a scheme (so it can never be read as an option),
// without a shell and without waiting; they answer whether the program could
// be started, false when there is no `xdg-open`. Nothing is left behind as a
// zombie when the program ends.

// A text without a scheme is a local file (relative to the current
// directory) and opens as a "file://" URL; every character that a URL does
// not hold as it is is percent-encoded ("a b.txt" -> "a%20b.txt").
bool openUrl(const QString &url);

// Opens "mailto:<address>?subject=<subject>&body=<body>" with all three
// percent-encoded, so that '&', '=', '#', '%', '?' or a line break in them
// arrive as they were written and add no further field.
bool sendMail(const QString &address, const QString &subject, const QString &body);

// Opens the directory that holds the path.
bool revealInFinder(const Path &path);

// Whether opening a folder can show it: `xdg-open` is there and a desktop
// entry of the XDG data directories handles "inode/directory". Without one
// xdg-open starts and fails unseen. The entries are read again only once
// their directories have changed.
bool hasFileManager();

// Whether opening a web page can show it: `xdg-open` is there and either a
// desktop entry of the XDG data directories handles web pages
// (x-scheme-handler/http or https, or text/html) or $BROWSER names a program
// of the PATH (xdg-open falls back on it). The entries are read in one pass
// for all three types, again only once their directories have changed.
bool hasWebBrowser();

// Calls the alert-sound handler. The default does nothing: the graphical
// application installs its own.
void playAlertSound();
using AlertSoundHandler = void (*)();
// Installs the handler (null: the default) and answers the previous one.
AlertSoundHandler setAlertSoundHandler(AlertSoundHandler handler);
