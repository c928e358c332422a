#pragma once

#include <QByteArray>

class Path;

// The bytes a binary editor shows and edits, behind one interface so that
// the editor does not care where they live. Positions are unsigned byte
// offsets from the start.
class BinaryEditInterface
{
public:
    virtual ~BinaryEditInterface();

    // Questions an editor may ask before offering a command; a storage that
    // has no reason to refuse keeps these answers.
    virtual bool canInsert() const { return true; }
    virtual bool canRemove() const { return true; }
    virtual bool canSearch() const { return true; }

    virtual unsigned size() const = 0;
    // `valid` false (and `value` 0) past the end.
    virtual void byteAt(unsigned pos, uchar &value, bool &valid) const = 0;
    virtual bool setByte(unsigned pos, uchar value) = 0;
    virtual bool insertByte(unsigned pos, uchar value) = 0;
    virtual bool removeByte(unsigned pos) = 0;
    virtual bool save() = 0;
    virtual bool saveAs(const Path &path) = 0;
    virtual Path path() const = 0;
    virtual void setPath(const Path &path) = 0;
    // The previous state.
    virtual bool toggleReadOnly() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;
    // The value set: `fixed` or-ed with read-only.
    virtual bool setFixedSize(bool fixed) = 0;
    virtual bool isFixedSize() const = 0;
    virtual bool resize(unsigned count) = 0;
    // The first byte equal to `value` at or after `from`, or -1.
    virtual int find(char value, int from) const = 0;
    virtual int find(char value) const = 0;
    virtual void setData(const QByteArray &data) = 0;
    virtual bool isModified() const = 0;
    virtual void clearModified() = 0;
};
