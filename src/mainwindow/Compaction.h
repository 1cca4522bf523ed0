#pragma once
// The two utilities of a file main database: compaction (after clearing the
// temporary photo copies held in the clients table) and the list of the
// computers that have the main database open.
#include <QString>

#include <functional>

namespace mainwindow {

// Where the compaction shows its progress: the message window's caption and
// its message line, and its end (an empty caption and message).
using CompactionStatus = std::function<void(const QString& caption, const QString& message)>;

// Sets [Clients].Photograph to Null wherever it holds a picture, then
// compacts the main database file ("Compacting complete.", or "Cannot compact
// at this time. Currently in use." while another connection has it open).
void CompactMainDatabase(const CompactionStatus& status = {});

// Shows the computers that have the main database open.
void ListCurrentUsers();

} // namespace mainwindow
