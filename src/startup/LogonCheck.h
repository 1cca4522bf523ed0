#pragma once
// The logon check against the users database: the user (by name, without
// regard to case), the password, the user's access and the workstation.
#include "platform/db/Value.h"

#include <QString>

namespace startup {

struct AcceptedLogon {
    QString userName;      // as stored
    int userID = 0;
    bool isAdministrator = false;
    int workstationID = 0;
};

enum class LogonOutcome {
    Accepted,
    Refused,      // unknown user, wrong password, user not allowed, workstation unknown, inactive or not allowed
    NoConnection, // the users database cannot be opened
};

// Checks the logon on the session's users database. A stored Null password
// means "no password" (the box must be empty); otherwise the stored Argon2id
// hash of the password in upper case must match. A stored password that is
// not a hash (an older database) is compared without regard to case and, at
// its first accepted logon, replaced by its hash.
// True when `typed` proves the stored password: a Null asks for an empty
// text, a hash must verify, and a plain value (an older database) compares
// without regard to case.
bool PasswordProves(const db::Value& stored, const QString& typed);

LogonOutcome CheckLogon(const QString& userName, const QString& password, const QString& workstation, AcceptedLogon& out);

} // namespace startup
