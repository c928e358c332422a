#pragma once

// The page setup dialog: paper size and source, orientation and the four
// margins (whole millimetres), with a drawing of the page that follows every
// change. Its caller loads it from the printing settings through the slots
// and, after OK, stores what the queries read back. The classes live in the
// QTx namespace: the toolkit has a page setup dialog class of its own.

#include "widgets/dialogs/studiodialog.h"

#include <QPageLayout>
#include <QPixmap>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class StudioComboBox;

namespace QTx {

// The page drawn into the widget: its shadow, the sheet and the margins as
// a dotted rectangle.
class QPagePreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QPagePreviewWidget(QWidget *parent = nullptr);

    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int topMargin() const { return m_topMargin; }
    int bottomMargin() const { return m_bottomMargin; }
    int orientation() const { return m_orientation; }
    int pageSize() const { return m_pageSize; }

    // Where the sheet lies in a widget of `size` (shadow excluded), and the
    // dotted margin rectangle (null when the margins fill the sheet).
    QRect sheetRect(const QSize &size) const;
    QRect marginRect(const QSize &size) const;

public Q_SLOTS:
    void setLeftMargin(int millimetres);
    void setRightMargin(int millimetres);
    void setTopMargin(int millimetres);
    void setBottomMargin(int millimetres);
    void setOrientation(QPageLayout::Orientation orientation);
    // A code outside the paper-size table is kept but drawn as A4.
    void setPageSize(int code);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize pagePoints() const;

    int m_leftMargin = 15;
    int m_rightMargin = 15;
    int m_topMargin = 15;
    int m_bottomMargin = 15;
    int m_orientation = 0;
    int m_pageSize = 0;
};

class QPageSetupDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit QPageSetupDialog(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    // Read after the dialog was accepted.
    int orientation() const;
    int pageSize() const { return m_pageSize; }
    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const;
    int bottomMargin() const;

    QPagePreviewWidget *preview() const { return m_preview; }
    StudioComboBox *paperSizeCombo() const { return m_paperSizeCombo; }
    StudioComboBox *paperSourceCombo() const { return m_paperSourceCombo; }

public Q_SLOTS:
    void setLeftMargin(int millimetres);
    void setRightMargin(int millimetres);
    void setTopMargin(int millimetres);
    void setBottomMargin(int millimetres);
    // "Portrait" for Portrait, "Landscape" for any other value.
    void setOrientation(QPageLayout::Orientation orientation);
    // A code outside the table is kept as asked (the list then shows no
    // entry) and previewed as A4.
    void setPageSize(int code);
    void paperSizeChanged(int index);
    void updatePreview();

private:
    QGroupBox *makePaperGroup();
    QGroupBox *makeOrientationGroup();
    QGroupBox *makeMarginGroup();
    QGroupBox *makePreviewGroup();
    QSpinBox *makeMarginSpin(const char *name, QWidget *parent);

    StudioComboBox *m_paperSizeCombo = nullptr;
    StudioComboBox *m_paperSourceCombo = nullptr;
    QGroupBox *m_orientationGroup = nullptr;
    QButtonGroup *m_orientationButtons = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QSpinBox *m_leftSpin = nullptr;
    QSpinBox *m_rightSpin = nullptr;
    QSpinBox *m_topSpin = nullptr;
    QSpinBox *m_bottomSpin = nullptr;
    QPagePreviewWidget *m_preview = nullptr;
    QPixmap m_paperPixmap;
    QPixmap m_envelopePixmap;
    QPixmap m_printerPixmap;
    int m_pageSize = 0;
};

} // namespace QTx
