#pragma once
// The case documents of bench_notices: a letter template of an office's
// size made by code, and the raw side's archive write.
#include <QByteArray>
#include <QString>

#include <memory>

namespace benchnotices {

// A .docx letter in `folder`: some forty paragraphs of text with the 28
// merge fields, a header with the office's name, and the styles and parts a
// word processor writes (about 30 KB of text, 9 KB stored). Its path.
QString WriteLetterTemplate(const QString& folder);

// One part of an archive; empty when it is not there.
QByteArray ReadPart(const QString& archive, const QString& part);

// The raw side's document: the template's archive written again to a file
// by libzip with one part replaced (its other parts copied as stored), as a
// program that knew the merged text would write it.
class RawArchiveWriter {
public:
    RawArchiveWriter(const QString& templatePath, const QString& part);
    ~RawArchiveWriter();
    RawArchiveWriter(const RawArchiveWriter&) = delete;
    RawArchiveWriter& operator=(const RawArchiveWriter&) = delete;
    // Throws std::runtime_error when the file cannot be written.
    void write(const QString& path, const QByteArray& partText) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace benchnotices
