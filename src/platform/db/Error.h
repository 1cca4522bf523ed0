#pragma once
// Database errors carry the numbers the system reacts to (signed 32-bit, as
// ADO reported them) and the engine's own text as description.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace db {

namespace err {
constexpr std::int32_t Busy = std::int32_t(0x80004005);          // busy, locked, lock time-out, deadlock; transient
constexpr std::int32_t Timeout = std::int32_t(0x80040E31);       // command time-out
constexpr std::int32_t MissingFile = std::int32_t(0xE022F8ED);   // database file missing
constexpr std::int32_t ServerUnreachable = 17;                   // server cannot be reached (native error)
constexpr std::int32_t LogonRefused = std::int32_t(0x80040E4D);  // logon refused
constexpr std::int32_t ClaimedElsewhere = std::int32_t(0x80040E20); // row claimed by another connection
constexpr std::int32_t RowChanged = std::int32_t(0x80040E38);    // row changed or deleted since it was read
constexpr std::int32_t Integrity = std::int32_t(0x80040E2F);     // duplicate key, NOT NULL, check
constexpr std::int32_t TooLong = std::int32_t(0x80040E57);       // text too long for its column
constexpr std::int32_t Command = std::int32_t(0x80040E14);       // malformed or failed command
constexpr std::int32_t RowNotAvailable = std::int32_t(0x80040E21); // multiple-step operation / row not available
constexpr std::int32_t NotUpdatable = std::int32_t(0x800A0CB3);  // recordset does not support updating
constexpr std::int32_t NoCurrentRecord = std::int32_t(0x800A0BCD); // BOF or EOF, no current record
constexpr std::int32_t ItemNotFound = std::int32_t(0x800A0CC1);  // no field of that name
constexpr std::int32_t Closed = std::int32_t(0x800A0E78);        // operation not allowed when the object is closed
constexpr std::int32_t InUse = std::int32_t(0x80004005);         // exclusive open refused (same as busy)
constexpr std::int32_t BadConnectionString = std::int32_t(0x800A0E7A); // provider cannot be found / malformed string
} // namespace err

class DbError : public std::exception {
public:
    DbError(std::int32_t number, QString description, std::int32_t nativeError = 0)
        : number_(number), native_(nativeError), description_(std::move(description)),
          what_(description_.toStdString()) {}

    std::int32_t number() const { return number_; }
    // The native error of the failure (0 when the engine gave none).
    std::int32_t nativeError() const { return native_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // The transient ones that callers retry (busy and time-out).
    bool isBusy() const { return number_ == err::Busy || number_ == err::Timeout; }

    // The statement the engine refused, where the layer made it (the DDL of
    // a table, column or index); empty otherwise.
    const QString& statement() const { return statement_; }
    void setStatement(const QString& statement) { statement_ = statement; }

private:
    std::int32_t number_;
    std::int32_t native_;
    QString description_;
    std::string what_;
    QString statement_;
};

} // namespace db
