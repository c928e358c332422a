#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QFont;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QToolButton;

// The multi-page dialog: a title band with a back arrow, a stack of pages
// and a row of Back, Next, Finish and Cancel. Each page carries its own
// Back, Next and Finish permissions and may be marked not appropriate, so
// that Back and Next skip it. Alt+Left and Alt+Right go back and forth.
// `selected` carries the title of every page shown (empty for none).
class StudioWizard : public StudioDialog
{
    Q_OBJECT

public:
    explicit StudioWizard(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          const char *geometryName = nullptr, const QSize &defaultSize = QSize(),
                          Qt::WindowFlags flags = {});
    StudioWizard(QWidget *parent, const char *name, bool modal, const char *geometryName, int widthInChars,
                 Qt::WindowFlags flags = {});
    ~StudioWizard() override;

    // A null page or one already in the wizard is ignored. The page becomes
    // a page of the stack; the previous last page gets its Next flag.
    virtual void addPage(QWidget *page, const QString &title);
    // An index outside 0 to the page count appends; a page appended so has
    // its own Next flag off.
    virtual void insertPage(QWidget *page, const QString &title, int index);
    // The widget survives; the page on show gives way to the one before it.
    virtual void removePage(QWidget *page);
    virtual void showPage(QWidget *page);
    // True for a null page or one not in the wizard.
    virtual bool appropriate(QWidget *page) const;
    virtual void setAppropriate(QWidget *page, bool on);

    int indexOf(QWidget *page) const;
    QString title(QWidget *page) const;
    // A new title for the page; the title band follows when it is shown.
    void setTitle(QWidget *page, const QString &title);
    int pageCount() const { return int(m_pages.size()); }
    QWidget *page(int index) const;
    QWidget *currentPage() const;

    QFont titleFont() const;
    void setTitleFont(const QFont &font);
    QToolButton *headerBackButton() const { return m_headerBackButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QStackedWidget *pageStack() const { return m_pageStack; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *finishButton() const { return m_finishButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QShortcut *backKey() const { return m_backKey; }
    QShortcut *nextKey() const { return m_nextKey; }

    void setBackButtonsEnabled(bool on);
    void setNextButtonEnabled(bool on);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    virtual void setBackEnabled(QWidget *page, bool on);
    virtual void setNextEnabled(QWidget *page, bool on);
    virtual void setFinishEnabled(QWidget *page, bool on);
    // Kept for derived wizards; does nothing.
    virtual void setFinish(QWidget *page, bool on);
    virtual void back();
    virtual void next();

Q_SIGNALS:
    void selected(const QString &title);

protected:
    virtual void updateButtonRow();
    virtual void updateButtons();
    void showEvent(QShowEvent *event) override;

private:
    struct Page
    {
        QWidget *widget = nullptr;
        QString title;
        bool backEnabled = false;
        bool nextEnabled = false;
        bool finishEnabled = false;
        bool appropriate = true;
    };

    void setUpWizard();
    Page *record(QWidget *page) const;
    void placePage(QWidget *page, const QString &title, int index, bool nextFlag);
    // `alive` is false while the widget is being destroyed: it is then only
    // compared, never used.
    void dropPage(QWidget *page, bool alive);
    bool backPossible(int index) const;
    void updateTitle();

    std::vector<std::unique_ptr<Page>> m_pages;
    Page *m_currentPage = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_headerBackButton = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QShortcut *m_backKey = nullptr;
    QShortcut *m_nextKey = nullptr;
};
