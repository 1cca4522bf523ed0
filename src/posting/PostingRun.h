#pragma once
// One posting run, as Proceed starts it: the log opened (with "Log to
// File"), the case date check, the posting connection (exclusive on the file
// data source; on the server one run per database at a time), the clean-up,
// the clearing and posting of the chosen kinds, the count boxes and the end
// of the log. The window shows the options and the progress.
#include "posting/PostingContext.h"
#include "posting/PostingErrors.h"
#include "posting/PostingLog.h"

#include <QString>

namespace posting {

struct PostingOptions : PostingChoices {
    LogDestination destination = LogDestination::Screen;
};

// What outlives one attempt: a run refused because the database is in use
// keeps its log open, and the next attempt continues it.
struct PostingState {
    PostingLog log;
    long errorCount = 0;   // error entries since the window opened or the log was (re)opened
};

enum class RunOutcome {
    Completed,      // every chosen stage ran ("Posting is Complete." when no error entry was made)
    Refused,        // the database is in use: nothing written; Proceed may try again
    LogNotCreated,  // the posting log could not be created: nothing done
    Stopped,        // a failure not tied to one item ended the run (told, and in the log)
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    PassCounts payments;
    PassCounts restitution;
    PassCounts schedules;
    long held = 0; // rows of the clean-up and the passes left for the next run: open in windows elsewhere
};

// Opens the posting connection: exclusive on the file data source, and on
// the server only while no other run holds the posting claim, without the
// command time-out and planned without parallel workers. False, with the
// connection closed, when the database is in use.
bool OpenPostingConnection(db::Connection& c);

// Runs the posting. The user's name is the session's.
RunResult RunPosting(const PostingOptions& options, PostingState& state, const PostingFeedback& feedback);

// Writes the footer (with the rows left because windows elsewhere held
// them, when there were any) and closes the log when it is open; when
// errors were counted, offers to show it in the text editor.
void ClosePostingLog(PostingState& state, long held = 0);

// The texts of the boxes of a run.
inline constexpr char kInUseMessage[] = "Corvane is currently in use. Press Proceed when you are ready to try again.";
inline constexpr char kCompleteMessage[] = "Posting is Complete.";

} // namespace posting
