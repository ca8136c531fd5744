#pragma once
// Exceptions of the platform's lists. Each carries its message as UTF-8 in what(); Message()
// gives it back as a QString.
#include <QString>
#include <stdexcept>

class EListError : public std::runtime_error {
public:
    explicit EListError(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

class EInvalidOp : public std::runtime_error {
public:
    explicit EInvalidOp(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// A file that cannot be opened for reading.
class EFOpenError : public std::runtime_error {
public:
    explicit EFOpenError(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
