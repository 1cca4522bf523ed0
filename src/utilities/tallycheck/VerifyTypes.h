#pragma once
// What the receipt verification is given: where its texts go (the window's
// labels) and how it reads and writes in groups.
#include <QString>

#include <array>
#include <functional>

namespace tallycheck {

// The program's title: the caption of its boxes.
inline constexpr const char* kProgramTitle = "Tallycheck";

// The window's labels: the heading and the progress line of each pass
// (lblMajor and lblMinor 0 and 1) and the error count. Each setter shows the
// text at once; letThrough lets the window handle what is pending. Every
// part may be empty.
struct VerifyDisplay {
    std::array<std::function<void(const QString&)>, 2> major;
    std::array<std::function<void(const QString&)>, 2> minor;
    std::function<void(const QString&)> errorCount;
    std::function<void()> yield;

    void setMajor(int pass, const QString& t) const
    {
        if (major[size_t(pass)])
            major[size_t(pass)](t);
    }
    void setMinor(int pass, const QString& t) const
    {
        if (minor[size_t(pass)])
            minor[size_t(pass)](t);
    }
    void setErrorCount(const QString& t) const
    {
        if (errorCount)
            errorCount(t);
    }
    void letThrough() const
    {
        if (yield)
            yield();
    }
};

struct VerifyOptions {
    // Receipts read, looked up and dated together (each group's dates in one
    // short transaction); the progress line moves once per group.
    int groupSize = 500;
};

} // namespace tallycheck
