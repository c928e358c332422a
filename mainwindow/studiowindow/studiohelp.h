#pragma once

// The main window's help: the one help system with its contents window,
// made when the window is built, and the help lookups the window's links,
// browsing and packages ask for among the later objects ("HelpContentsWindow"
// and "HelpSystem"), answered over them. The help directory is the
// installation's "html" folder, whose index file is "html.bin" beside it.

#include "help/help/helpsystem.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studiosettingservices.h"

#include <QObject>
#include <QPointer>

class HelpContentsWindow;

class StudioWindow;

class StudioHelp : public QObject,
                   public HelpContentsLookup,
                   public HelpContentsSelection,
                   public StudioHelpContents,
                   public HelpIndex
{
    Q_OBJECT

public:
    explicit StudioHelp(StudioWindow *window);
    ~StudioHelp() override;

    static StudioHelp *of(const QObject *window);
    HelpSystem *helpSystem() const { return m_system.data(); }
    HelpContentsWindow *contentsWindow() const;

    QList<HelpContentsEntry> itemForUrl(const QString &url) const override;
    QList<HelpContentsEntry> topics() const override;
    void populatePackages() override;
    void selectUrl(const QString &url) override;
    void clearFilter() override;
    void initialize() override;

public Q_SLOTS:
    // Whether a page was found and shown for the keyword.
    bool showHelpOnKeyword(const QString &keyword);
    // "HelpNextTopic" and "HelpPrevTopic" step through the contents.
    void nextTopic();
    void previousTopic();

private:
    QPointer<HelpSystem> m_system;
};
