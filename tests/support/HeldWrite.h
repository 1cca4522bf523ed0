#pragma once
// A write another connection has made and not committed: the rows it
// touched stay locked until release() or the object's end roll it back.
#include "platform/db/Connection.h"

#include <QString>

namespace testenv {

class HeldWrite {
public:
    HeldWrite(const QString& cs, const QString& sql, const db::Params& params = {})
    {
        c_.Open(cs);
        c_.BeginTransaction();
        c_.Execute(sql, params);
    }
    ~HeldWrite() { release(); }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

    void release()
    {
        if (c_.InTransaction())
            c_.RollbackTransaction();
    }

private:
    db::Connection c_;
};

} // namespace testenv
