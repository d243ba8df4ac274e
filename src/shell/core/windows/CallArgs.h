#pragma once
// One-based arrays of strings: the argument array of every window's request entry and the
// ten fields of a source line handed between editor, translator and simulator.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace morva {

class OneBasedStrings {
public:
    OneBasedStrings() = default;
    explicit OneBasedStrings(int size);
    OneBasedStrings(std::initializer_list<QString> items);

    // Element i as numbered by the caller (1 is the first); "" past the end or below 1.
    QString at(int i) const { return i >= 1 && i <= items_.size() ? items_.at(i - 1) : QString(); }
    // Writable element i; writing past the end grows the array. (Inline: the translator's
    // passes reach the fields of every line through it.)
    QString& operator[](int i) { return i >= 1 && i <= items_.size() ? items_[i - 1] : grownElement(i); }
    QString operator[](int i) const { return at(i); }
    void set(int i, const QString& value) { (*this)[i] = value; }

    int size() const { return int(items_.size()); }
    void resize(int size);
    void clear() { items_.clear(); }
    void append(const QString& value) { items_.append(value); }

    // Element i as a decimal number (VB Val rules; 0 when it is not a number).
    qint64 number(int i) const;
    void setNumber(int i, qint64 value) { (*this)[i] = QString::number(value); }
    // Element i as "one character whose code is the number" (0 for an empty element).
    int charCode(int i) const;
    void setCharCode(int i, int code) { (*this)[i] = QString(QChar(code)); }

    const QStringList& list() const { return items_; }
    bool operator==(const OneBasedStrings& other) const { return items_ == other.items_; }

private:
    QString& grownElement(int i);

    QStringList items_;
};

// The argument array of CallForm. A user error is reported by returning -2 with the
// message in element 1.
class CallArgs : public OneBasedStrings {
public:
    using OneBasedStrings::OneBasedStrings;
};

// One source line: ten fields (line number, label, mnemonic, operand, operand text, step
// state and further fields).
class LineRecord : public OneBasedStrings {
public:
    LineRecord() : OneBasedStrings(10) {}
    using OneBasedStrings::OneBasedStrings;
};

// The answer of a request that reports a user error.
constexpr int UserError = -2;

} // namespace morva
