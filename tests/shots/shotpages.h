#pragma once

// Pages of the docking screenshots: a dock window showing a text, and an
// editor (a test editor, or a test code editor) showing a file's text.

#include "framework/docking/studiodockwindow.h"
#include "tests/framework/testeditor.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

class ShotDock : public StudioDockWindow
{
public:
    ShotDock(const QString &title, const char *name, const QString &contents)
        : StudioDockWindow(title, QIcon(), name, nullptr, name)
    {
        auto *text = new QLabel(contents, this);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setMargin(6);
        boxLayout()->addWidget(text);
    }
    QString dockSite(const QString &) const override { return QStringLiteral("DockRight"); }
};

// Titled with the file name, the text in a fixed-pitch font.
template<typename Editor = frameworktest::TestEditor>
Editor *shotEditor(const QString &path, const QString &text, bool modified = false)
{
    auto *page = new Editor(path);
    page->setWindowTitle(path.section(QLatin1Char('/'), -1));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QPlainTextEdit(text, page);
    body->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    layout->addWidget(body);
    page->setModified(modified);
    return page;
}
