#pragma once
// The pages of a report kept for the preview and the printer: each written
// as a compact record, in memory up to a limit and beyond it in a private
// temporary file in the user's runtime folder (removed with the store).
#include "platform/report/Document.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <memory>
#include <vector>

namespace report {

class PageStore {
public:
    explicit PageStore(qint64 memoryLimit = 16 << 20);

    int size() const { return int(offsets_.size()); }
    // Keeps the page. Throws ReportError when the temporary file fails.
    void append(const Page& page);
    // The page kept at index. Throws ReportError when the temporary file fails.
    Page at(int index) const;
    void clear();

private:
    qint64 limit_;
    QByteArray memory_; // the records while they fit
    std::unique_ptr<QTemporaryFile> file_; // then all of them
    std::vector<qint64> offsets_; // where each record starts
    qint64 end_ = 0;
};

} // namespace report
