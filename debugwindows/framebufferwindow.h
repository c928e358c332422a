#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugger/symbolic/memorydump.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/framebufferdecoder.h"
#include "debugwindows/model/framebufferstate.h"
#include "debugwindows/model/projectstatelist.h"
#include "framework/documents/sessionobject.h"

#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>

class FrameBufferScrollArea;
class FrameBufferView;
class QAction;
class StudioComboBox;
class StudioLineEdit;
class StudioPopupMenu;
class StudioToolButton;

// Maps a decoded frame's picture format to the picture class's format.
QImage::Format frameBufferImageFormat(FrameBufferPicture picture);
// A picture over the decoder's bytes (shared, not copied: the decoder must
// outlive it); mono pictures get the colour table {black, white}. Null when
// the decoder holds no frame.
QImage frameBufferImage(const FrameBufferDecoder &decoder);

// A frame-buffer window: target memory from an address expression shown as
// a picture of a width, height and one of nineteen pixel formats, with
// zoom, fit, grid, pixel tips, automatic refresh, copy, saving as a picture
// and settings per debug project and in the session file.
class FrameBufferWindow : public DefaultSitedDockWindow<FrameBufferWindow, DisplayWindow>, public MemoryDump, public SessionObject
{
    Q_OBJECT

public:
    FrameBufferWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                      const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~FrameBufferWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void reset() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;

    void dumpStart(quint64 firstAddress, int addressDigits, int unitSize, quint32 &unitCount) override;
    void dumpValue(quint64 address, quint64 value) override;

    void resetSessionState() override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    QString addressText() const;
    void setAddress(uint64_t address);
    QString memorySpace() const;
    void selectMemorySpace(const QString &text);
    int imageWidth() const { return m_imageWidth; }
    void setImageWidth(int width);
    int imageHeight() const { return m_imageHeight; }
    void setImageHeight(int height);
    int formatIndex() const { return m_formatIndex; }
    void setFormat(int index);
    bool checkAddress(uint64_t address);
    void readImage();
    // The tip shown for a global position over the view; empty for none.
    QString toolTipAt(const QPoint &globalPosition, QRect *cell = nullptr) const;

    FrameBufferView *view() const { return m_view; }
    StudioLineEdit *addressField() const { return m_addressField; }
    StudioLineEdit *widthField() const { return m_widthField; }
    StudioLineEdit *heightField() const { return m_heightField; }
    StudioComboBox *formatBox() const { return m_formatBox; }
    StudioComboBox *memorySpaceBox() const { return m_memorySpaceBox; }
    // Shown while the debugger names memory spaces.
    QWidget *memorySpaceBar() const { return m_memorySpaceBar; }
    StudioPopupMenu *contextMenu() const { return m_contextMenu; }
    StudioToolButton *refreshButton() const { return m_refreshButton; }
    QAction *action(const QString &name) const;
    QTimer *refreshTimer() { return &m_refreshTimer; }
    int refreshPeriod() const { return m_refreshPeriod; }
    uint64_t frameAddress() const { return m_frameAddress; }
    const FrameBufferDecoder &decoder() const { return m_decoder; }
    const QImage &image() const { return m_image; }
    const ProjectStateList<FrameBufferWindowState> &states() const { return m_states; }

    // What the save dialog answers (name and chosen filter); tests replace
    // it. An empty name cancels.
    using SaveQuestion = std::function<QString(QWidget *parent, const QString &folder, const QString &filters,
                                               QString *chosenFilter)>;
    static void setSaveQuestion(SaveQuestion question);

public Q_SLOTS:
    void evaluate();
    void requestEvaluate() { m_evaluatePending = true; }
    void addressSpaceChanged(int index);
    void widthChanged();
    void heightChanged();
    void formatChanged(int index);
    void zoomReset();
    void restoreTextSize() { zoomReset(); }
    void zoomIn();
    void zoomOut();
    void accessByDisplayWidthToggled(bool on);
    void keepAspectRatioToggled(bool on);
    void showGridToggled(bool on);
    void zoomToFitToggled(bool on);
    void setRefreshPeriod(int period);
    void refreshTimeout();
    void copy();
    void saveAs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildToolBar();
    void buildContextMenu();
    void showMessage(const QString &text);
    // A size field's value, or -1 after showing its message.
    int evaluateSize(StudioLineEdit *field, const char *emptyText, const char *invalidText, const char *maximumText,
                     const char *maximumKey);
    void storeState();
    void applyState();

    uint64_t m_frameAddress = 0;
    bool m_evaluatePending = false;
    StudioLineEdit *m_addressField = nullptr;
    StudioLineEdit *m_widthField = nullptr;
    StudioLineEdit *m_heightField = nullptr;
    QWidget *m_memorySpaceBar = nullptr;
    StudioComboBox *m_memorySpaceBox = nullptr;
    StudioComboBox *m_formatBox = nullptr;
    FrameBufferDecoder m_decoder;
    QImage m_image;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    uint64_t m_receivedCount = 0;
    int m_formatIndex = 0;
    int m_refreshPeriod = 0;
    QTimer m_refreshTimer;
    StudioToolButton *m_zoomInButton = nullptr;
    StudioToolButton *m_zoomOutButton = nullptr;
    StudioToolButton *m_refreshButton = nullptr;
    StudioPopupMenu *m_contextMenu = nullptr;
    StudioPopupMenu *m_refreshMenu = nullptr;
    FrameBufferView *m_view = nullptr;
    FrameBufferScrollArea *m_scrollArea = nullptr;
    ProjectStateList<FrameBufferWindowState> m_states;
};
