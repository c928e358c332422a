#pragma once

class QDomDocument;
class QDomElement;
class QString;

// Everything that keeps state in a session file: editors (through Edit) and
// the dock windows that remember breakpoints, watches, views and the like.
// The session reader resets every participant before it reads a file (also
// when the file cannot be read), then hands each its own element; the writer
// hands each an element to fill. `directory` is the folder of the session
// file, against which participants store and resolve relative paths.
class SessionObject
{
public:
    virtual ~SessionObject() = default;

    virtual void resetSessionState() {}
    virtual void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) = 0;
    // `element` is null when the file holds none for this participant.
    virtual void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) = 0;
};
