#pragma once

// Input checks for line edits and spin boxes: integers in any base from 2 to
// 36, hexadecimal byte strings with and without a "0x" prefix, application
// identifiers of at most 16 bytes, Java class names, file names and column
// counts. None of them holds widget code.

#include <QIntValidator>
#include <QSpinBox>
#include <QString>
#include <QValidator>

// Keeps bases from 2 to 36; any other value gives 16.
int validatedNumberBase(int base);

// Reads an integer in `base`: an optional "-", then one or more digits of the
// base (letters in either case). A value beyond 64 bits saturates, so that it
// still lies outside any int range. False for any other text.
bool parseIntegerInBase(const QString &text, int base, qint64 *value);

class BaseValidator : public QIntValidator
{
    Q_OBJECT

public:
    explicit BaseValidator(QObject *parent = nullptr, const char *name = nullptr, int base = 16);
    BaseValidator(int bottom, int top, int base, QObject *parent = nullptr, const char *name = nullptr);

    int base() const { return m_base; }
    void setBase(int base);

    // Empty: Intermediate; unreadable in the base: Invalid; outside the
    // range: Intermediate; else Acceptable.
    State validate(QString &input, int &pos) const override;

private:
    int m_base = 16;
};

// A spin box that shows its value in `base`, with the prefix "0x" in base 16.
class SpinBox : public QSpinBox
{
    Q_OBJECT

public:
    SpinBox(int minimum, int maximum, int step, QWidget *parent = nullptr, const char *name = nullptr,
            int base = 16);

    int base() const { return m_base; }
    // Also sets the prefix.
    void setBase(int base);

    // The value in the base (lower-case letters), without the prefix.
    QString textFromValue(int value) const override;
    // The text with or without prefix and suffix; an unreadable text keeps
    // the value.
    int valueFromText(const QString &text) const override;

protected:
    QValidator::State validate(QString &input, int &pos) const override;

private:
    int m_base = 16;
};

// Hexadecimal digits and white space, upper-cased as typed; with a byte
// limit (`maxBytes` -1 for none).
class HexValidator : public QValidator
{
    Q_OBJECT

public:
    explicit HexValidator(QObject *parent = nullptr, int maxBytes = -1);

    int maxBytes() const { return m_maxBytes; }
    // The bytes a text of digits stands for: each digit pair is a byte, a
    // character after a single digit closes a byte too, and a single digit
    // at the very end is not counted.
    static int countBytes(const QString &text);
    // Digits and white space only, then the byte limit.
    static State checkDigits(const QString &text, int maxBytes);

    State validate(QString &input, int &pos) const override;
    // Regroups into pairs separated by one blank; a lone last digit gets a
    // leading "0".
    void fixup(QString &input) const override;

private:
    int m_maxBytes;
};

// An application identifier: at most 16 bytes of hexadecimal digits.
class AIDValidator : public HexValidator
{
    Q_OBJECT

public:
    explicit AIDValidator(QObject *parent = nullptr);
};

// Hexadecimal bytes with an optional "0x" prefix that fixup adds.
class PrefixedHexValidator : public QValidator
{
    Q_OBJECT

public:
    explicit PrefixedHexValidator(QObject *parent = nullptr, int maxBytes = -1);

    int maxBytes() const { return m_maxBytes; }
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int m_maxBytes;
};

// Java class names. Mode 0: a simple name; 1: simple or qualified; any
// other mode: a qualified name of two or more parts.
class JavaClassNameValidator : public QValidator
{
    Q_OBJECT

public:
    explicit JavaClassNameValidator(QObject *parent = nullptr, const char *name = nullptr, int mode = 0);

    int mode() const { return m_mode; }
    void setMode(int mode);
    static bool isReservedWord(const QString &word);

    State validate(QString &input, int &pos) const override;

private:
    int m_mode;
};

// A file name: characters other than letters, digits, "_", blank, "." and
// "-" are dropped as they are typed.
class FileNameValidator : public QValidator
{
    Q_OBJECT

public:
    explicit FileNameValidator(QObject *parent = nullptr, const char *name = nullptr);

    State validate(QString &input, int &pos) const override;
};

// A column count in a range, or nothing at all.
class ColumnValidator : public QIntValidator
{
    Q_OBJECT

public:
    ColumnValidator(int bottom, int top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
