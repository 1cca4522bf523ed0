#pragma once
// While one lives, a connection that closes leaves its engine connection
// acquired (when it holds no transaction, claim or changed setting), and the
// next one opened on that database takes it back as it stands: a window's
// many short reads cost one checkout. The outermost hold gives what it kept
// back to the pool when it ends.
namespace db {

class ConnectionHold {
public:
    ConnectionHold();
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;
};

} // namespace db
