#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

// The framework-wide exception: one complete message text, composed where the
// failure happened and printed once by whoever catches it. The text never ends
// in a line end; the printer adds one. The message is kept as UTF-8 bytes;
// text() gives it back as a QString. The solution reader's SolutionLoadError
// derives from it too, so a top level catches this one type.
class HException : public std::exception
{
public:
    explicit HException(std::string msg) : message(std::move(msg)) {}
    explicit HException(const char *msg) : message(msg ? msg : "") {}
    explicit HException(const QString &msg) : message(msg.toStdString()) {}
    ~HException() override = default;

    HException(const HException &) = default;
    HException &operator=(const HException &) = default;

    const char *what() const noexcept override { return message.c_str(); }
    QString text() const { return QString::fromStdString(message); }

    std::string message;
};

// A failed access to target memory.
class MemoryAccessException : public HException
{
public:
    using HException::HException;
};
