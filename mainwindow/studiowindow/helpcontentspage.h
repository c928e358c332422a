#pragma once

// The page F1 shows for a window whose help page is not installed
// ("dynamic://helpcontents/<name>"): the help name the window asked for and
// the help contents, each entry a link to its page; without a name (nothing
// where F1 was pressed names a page) the help contents alone.

#include "mainwindow/studiowindow/studiolinkservices.h"

#include <QList>
#include <QString>

// The page's address for a help name (the object name without its "$").
QString helpContentsPageUrl(const QString &helpName);
// The help name of such an address.
QString helpNameOfContentsPage(const QString &url);
// The page's body and title, listing `topics` (depth first, as
// HelpContentsLookup::topics gives them).
void helpContentsPage(const QString &helpName, const QList<HelpContentsEntry> &topics, QString &body,
                      QString &title);
