#pragma once
// Long text and long binary values moved between fields, texts and files in
// chunks of 16384 characters or bytes.
#include <QString>

#include <cstdint>

namespace db {
class Field;
}

namespace cases {

// The characters or bytes of one chunk.
inline constexpr int kChunkSize = 16384;

// The whole text of a long text (memo) field, read in chunks. Another type
// shows "Call to BlobToString with inappropriate field type. This should
// never happen." and answers "".
QString BlobToString(const db::Field& field);

// Loads the file's contents into a long text or long binary field of the
// recordset's row being edited or added: whole when the file is at most
// `threshold` bytes, else appended in chunks. A field of another type gets
// nothing. False when the file cannot be read; errors of the field (a value
// it refuses) are thrown as db::DbError.
bool FileToBlob(const QString& path, db::Field field, std::int32_t threshold);

} // namespace cases
