#pragma once
// Why a new installation could not be made: a text to show, and the number of
// the database error behind it (0 when the refusal is the installer's own).
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace schema {

class InstallationError : public std::exception {
public:
    explicit InstallationError(QString message, std::int32_t dbNumber = 0)
        : message_(std::move(message)), number_(dbNumber), what_(message_.toStdString()) {}

    const QString& message() const { return message_; }
    std::int32_t dbNumber() const { return number_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::int32_t number_;
    std::string what_;
};

} // namespace schema
