#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QMap>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QStackedWidget;
class QToolButton;
class StudioFrame;

// The base of option dialogs made of named pages: a strip of toggle buttons,
// one per page, in a column left of the page stack (placement 1) or in a row
// above it (any other placement), and one OK button. A page that implements
// WidgetInitializer is filled once before it is first shown and may refuse
// to be left, which keeps the dialog on it (also on OK).
class PageDialog : public StudioDialog
{
    Q_OBJECT

public:
    enum Placement { ButtonsInColumn = 1, ButtonsInRow = 2 };

    PageDialog(QWidget *parent, const char *name, int buttonPlacement, bool modal, bool withHeader,
               const char *geometryName, const QSize &defaultSize, Qt::WindowFlags flags = {});
    // The size is `widthInChars` characters of the dialog's font.
    PageDialog(QWidget *parent, const char *name, int buttonPlacement, bool modal, bool withHeader,
               const char *geometryName, int widthInChars, Qt::WindowFlags flags = {});

    // Adds the page's toggle button; the page goes into the page stack.
    void addPage(const QString &name, QWidget *page);
    // Exact comparison, no simplification.
    bool hasPage(const QString &name) const { return m_buttonsByName.contains(name); }
    int pageCount() const { return int(m_pagesByButton.size()); }
    // True before any page is shown and for pages without the interface.
    bool canLeaveCurrentPage() const;

    QStackedWidget *pageStack() const { return m_pageStack; }
    StudioFrame *pageButtonFrame() const { return m_pageButtonFrame; }
    QBoxLayout *pageButtonLayout() const { return m_pageButtonLayout; }
    QToolButton *pageButton(const QString &name) const { return m_buttonsByName.value(name); }
    QToolButton *currentPageButton() const { return m_currentPageButton; }
    QString currentPageName() const { return m_currentPageName; }
    // The page on view; null before any page is shown.
    QWidget *currentPage() const;
    int buttonPlacement() const { return m_buttonPlacement; }

public Q_SLOTS:
    // The name is simplified first. A page that refuses to be left keeps
    // the dialog where it is.
    virtual void showPage(const QString &name);
    void pageButtonClicked();
    void hideButtons();
    void accept() override;
    void reject() override;

private:
    void buildLayout(bool withHeader);

    QStackedWidget *m_pageStack = nullptr;
    QMap<QString, QToolButton *> m_buttonsByName;
    QMap<QAbstractButton *, QWidget *> m_pagesByButton;
    StudioFrame *m_pageButtonFrame = nullptr;
    QBoxLayout *m_pageButtonLayout = nullptr;
    QToolButton *m_currentPageButton = nullptr;
    QString m_currentPageName;
    int m_buttonPlacement;
};
