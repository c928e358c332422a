#pragma once

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

// What a frame-buffer window keeps per debug project (and in the session
// file).
struct FrameBufferWindowState
{
    QString name;
    QString addressText;
    QString addressSpace;
    // The evaluated sizes; -1 after an error in their field.
    int width = 0;
    int height = 0;
    int format = 0;
    bool accessByDisplayWidth = false;
    double scaleFactor = 1.0;
    bool keepAspectRatio = false;
    bool zoomToFitWindow = false;
    bool showGrid = false;
    int autoEvaluate = 0;
    int refreshPeriod = 0;
};

// One "FrameBufferWindow" element per state, appended to `parent` in list
// order; the scale in the shortest general form with six significant
// digits.
void writeFrameBufferStates(QDomDocument &document, QDomElement &parent,
                            const std::vector<std::unique_ptr<FrameBufferWindowState>> &states);
// Every child of `parent`, whatever its tag, up to the first child that is
// not an element; absent or damaged numbers read as 0, texts as empty.
std::vector<std::unique_ptr<FrameBufferWindowState>> readFrameBufferStates(const QDomElement &parent);
