#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

class ForthInterpreter;

// An input source holding one line at a time as 8-bit characters. Lines of
// any length are held whole; a zero byte ends the line.
class Source
{
public:
    virtual ~Source();
    // Non-zero when a new line is in `buffer`.
    virtual int refill(ForthInterpreter &interpreter) = 0;
    // Makes `bytes` the current line, up to its first zero byte.
    void setLine(const QByteArray &bytes);

    qint32 position = 0;
    qint32 line = 0;
    QString name;
    QByteArray buffer;
};

// A file read line by line through a C stream; CR, LF and the end of the file
// end a line (so CR LF reads as a line and an empty line).
class FileSource : public Source
{
public:
    FileSource(std::FILE *file, QString name);
    ~FileSource() override;
    int refill(ForthInterpreter &interpreter) override;
    void close();

    std::FILE *file;
};

// One line of text: a console line or an address field; it never refills.
class StringSource : public Source
{
public:
    explicit StringSource(const QString &text);
    explicit StringSource(const QByteArray &text);
    int refill(ForthInterpreter &interpreter) override;
};
