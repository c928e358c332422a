// placeholder
#include "editor/core/codeedit.h"
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
QMenu *CodeEditToolCommands::buildContextMenu(const QPoint &) { return nullptr; }
void CodeEditToolCommands::showContextMenu(QContextMenuEvent *) {}
void CodeEditToolCommands::showMarginMenu(QContextMenuEvent *) {}
QMenu *CodeEditToolCommands::buildMarginMenu() { return nullptr; }
void CodeEditToolCommands::addFoldingMenu(QMenu *) {}
void CodeEditToolCommands::marginMousePressEvent(QMouseEvent *) {}
void CodeEditToolCommands::setBookmarkAt(int, int) {}
void CodeEditToolCommands::clearBookmarkAt(int) {}
int CodeEditToolCommands::bookmarkTargetLine() { return 0; }
void CodeEditToolCommands::setBookmark(const QString &) {}
void CodeEditToolCommands::addFileToProject(const QString &) {}
void CodeEditToolCommands::contextMenuEvent(QContextMenuEvent *e) { CodeEditPointerOperations::contextMenuEvent(e); }
