#pragma once
// The other workstations of bench_batch, run as a second copy of the
// program: one keeps working while a batch runs (and says whether anything
// failed or waited long), one holds rows as open windows do.
#include <QString>

#include <vector>

namespace benchbatch {

// What the working workstation met while the batch ran.
struct Disturbance {
    long rounds = 0; // connect, claim, update, release
    long failures = 0;
    double worstMs = 0; // the slowest round
    QString firstFailure;
};

// The child's side: "--work <connection string>" rounds until a line comes
// on standard input, then prints its figures; "--hold <connection string>
// <table> <first ID> <count>" claims the first half of the rows and takes the
// record locks of the others (as user WS9), prints "held" and keeps them
// until a line comes. Answers the exit code, or -1 when the arguments are
// neither.
int runChild(const QStringList& args);

// The parent's side: starts the child, then stops it and reads its figures.
class Workstation {
public:
    Workstation(const QStringList& arguments);
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;
    QString readLine();
    Disturbance stop();

private:
    struct Impl;
    Impl* d_;
};

} // namespace benchbatch
