/*
 * Starts the full rebuild from the menu and keeps a second one from starting in the same program.
 * The window appears with the first caption, which the run sets after its questions, so a declined
 * run never shows it.
 */
#include "disqualifications/RebuildCommand.h"

#include "disqualifications/FullRebuild.h"
#include "disqualifications/ProgressWindow.h"
#include "platform/base/AppContext.h"
#include "platform/ui/MsgBox.h"

namespace disqualifications {

namespace {

// Whether a full rebuild is running in this program.
struct FullRebuildState {
    bool running = false;
};

} // namespace

void RebuildDisqualifications(bool waitingListShown)
{
    FullRebuildState& state = platform::AppContext::instance().get<FullRebuildState>();
    if (state.running) {
        ui::MsgBox(QStringLiteral("Disqualifications are being rebuilt already. Wait until that rebuild has finished."),
                   ui::vbOKOnly | ui::vbInformation);
        return;
    }
    state.running = true;
    FullRebuildOptions options;
    options.waitingListShown = waitingListShown;
    options.transactionTargetMs = kTransactionTargetMs;
    Progress progress = MessageWindowProgress();
    // Copied before the callback is replaced; the new one would otherwise call itself.
    const auto setCaption = progress.caption;
    bool shown = false;
    // Captures locals by reference, so it is valid only until this function returns.
    progress.caption = [&](const QString& caption) {
        if (!shown)
            ShowProgressWindow(caption);
        shown = true;
        setCaption(caption);
    };
    RunFullRebuild(options, progress);
    if (shown)
        CloseProgressWindow();
    state.running = false;
}

} // namespace disqualifications
