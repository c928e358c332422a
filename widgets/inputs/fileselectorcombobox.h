#pragma once

// A one-line entry for a file or directory name with a "Browse" badge that
// opens the platform's file or directory dialog. Tab, Shift+Tab and the
// arrow keys complete the typed text shell-like: each replaces the text by
// the next or previous candidate of a FileMatcher. The candidate list is a
// hidden tool window sized and placed for a popup but never shown; the
// completion works through the text alone.

#include "widgets/controls/studioframe.h"

#include <QString>

#include <memory>

class FileMatcher;
class SearchBox;
class StudioLineEdit;
class StudioListBox;

namespace QTx {
class ListBoxItem;
}

class FileSelectorComboBox : public StudioFrame
{
    Q_OBJECT

public:
    // Modes: 0 an existing file, 1 a directory, 2 any file name. A null
    // caption is "Browse".
    explicit FileSelectorComboBox(int mode, QWidget *parent = nullptr, const char *name = nullptr,
                                  Qt::WindowFlags flags = {}, const QString &browseCaption = QString());
    ~FileSelectorComboBox() override;

    // Sets the text without completion and without marking a change.
    virtual void setFileName(const QString &text);
    virtual QString fileName() const;

    StudioLineEdit *lineEdit() const { return m_lineEdit; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioListBox *candidateList() const { return m_candidateList.get(); }
    int mode() const { return m_mode; }
    bool isModified() const { return m_modified; }
    QString browseCaption() const { return m_browseCaption; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void textChanged();
    void matchActivated(int index);
    void itemHighlighted(QTx::ListBoxItem *item);
    void itemClicked(QTx::ListBoxItem *item);
    void browse();

Q_SIGNALS:
    void fileSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void takeCandidate(QTx::ListBoxItem *item, bool hideList);
    void placeList();

    StudioLineEdit *m_lineEdit = nullptr;
    std::unique_ptr<StudioListBox> m_candidateList;
    SearchBox *m_searchBox = nullptr;
    std::unique_ptr<FileMatcher> m_matcher;
    int m_mode;
    bool m_modified = false;
    QString m_browseCaption;
};
