#pragma once
// An error of the report engine: a report file that cannot be read or used, a
// formula that cannot be read, a database that lacks what the report needs,
// an output that failed. The message is ready to show.
#include <QString>

#include <exception>
#include <string>

namespace report {

class ReportError : public std::exception {
public:
    explicit ReportError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// "The formula ... at character N: message", with the formula and a marker
// under the place.
QString describeFormulaError(const QString& what, const QString& formula, int position, const QString& message);

} // namespace report
