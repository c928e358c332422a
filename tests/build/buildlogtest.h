#pragma once

// What the build library's tests share: a main-window host that records what
// it is asked, and a shown build log of a fixed size.

#include "build/buildhost.h"
#include "build/buildlog.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "build/contextmenurun.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "project/buildlogmodel.h"
#include "tests/editor/editorsettings.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

namespace buildtest {

// Turns on every filter button of the text page (a fresh settings root
// starts with them off, which hides every line).
inline void showEveryLineKind()
{
    for (const char *key : {"Environment/Build Log/Show Errors", "Environment/Build Log/Show Warnings",
                            "Environment/Build Log/Show Notes", "Environment/Build Log/Show Command Lines",
                            "Environment/Build Log/Show Other Lines"})
        editortest::setSetting(key, QStringLiteral("true"));
}

class RecordingHost : public BuildHost
{
public:
    RecordingHost() { setBuildHost(this); }
    ~RecordingHost() override { setBuildHost(nullptr); }

    bool isBuilding() const override { return building; }
    QList<QAction *> buildLogCommands() const override { return {&commandLines, &information, &rawOutput}; }
    void closeEditorFindBox() override { ++findBoxClosings; }
    ObjectFileInterface *activeObjectFile() override
    {
        ++objectFileRequests;
        return objectFile;
    }
    void releaseObjectFile(ObjectFileInterface *file) override { released.append(file); }

    bool building = false;
    int findBoxClosings = 0;
    int objectFileRequests = 0;
    ObjectFileInterface *objectFile = nullptr;
    QList<ObjectFileInterface *> released;
    mutable QAction commandLines{QStringLiteral("Show Command Lines")};
    mutable QAction information{QStringLiteral("Show Build Information")};
    mutable QAction rawOutput{QStringLiteral("Show Raw Error Output")};
};

// The texts of a menu's entries, separators left out.
inline QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

inline QAction *entryNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Records every context menu the views would run (texts and enabled
// states) and chooses the entry named `choose`, if any.
class MenuRecorder
{
public:
    MenuRecorder()
    {
        contextmenurun::setHook([this](QMenu *menu) -> QAction * {
            menus.append(entryTexts(menu));
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator() && !action->isEnabled())
                    disabled.append(action->text());
            }
            return choose.isEmpty() ? nullptr : entryNamed(menu, choose);
        });
    }
    ~MenuRecorder() { contextmenurun::setHook({}); }

    QList<QStringList> menus;
    QStringList disabled;
    QString choose;
};

// A build log shown in a window of 640 by 400 pixels.
struct ShownLog
{
    ShownLog()
    {
        log.resize(640, 400);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
    }
    BuildLogItem *row(const BuildLogEntry *entry) { return log.itemOf(entry); }
    QPoint centreOf(const BuildLogEntry *entry)
    {
        return log.listViewWidget()->visualItemRect(row(entry)).center();
    }
    QWidget *viewport() const { return log.listViewWidget()->viewport(); }

    BuildLog log;
};

inline Bookmark location(const QString &url, int line, int kind, const QString &title = QStringLiteral("message"))
{
    Bookmark bookmark;
    bookmark.setUrl(url);
    bookmark.setLine(line);
    bookmark.setColumn(3);
    bookmark.setSeverity(kind);
    bookmark.setTitle(title);
    return bookmark;
}

} // namespace buildtest
