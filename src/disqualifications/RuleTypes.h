#pragma once
// What the disqualification rules share: the four offence flags, the wording
// of their texts (CV's or the queue processor's), where they report progress,
// and the answer of one rebuild.
#include <QString>

#include <cstdint>
#include <functional>

namespace disqualifications {

// An agency's four exclusions or a charge's four offence flags, always in the
// order drug, sex, theft, violent.
struct OffenceFlags {
    bool drug = false;
    bool sex = false;
    bool theft = false;
    bool violent = false;

    bool at(int i) const { return i == 0 ? drug : i == 1 ? sex : i == 2 ? theft : violent; }
    bool any() const { return drug || sex || theft || violent; }
    bool operator==(const OffenceFlags&) const = default;
};

// The columns of the pairs, in the flags' order.
inline constexpr const char* kChargeFlagColumns[4] = {"Drug_Related", "Sex_Crime", "Theft_Related", "Violent_Crime"};
inline constexpr const char* kExclusionColumns[4] = {"No_Drug_Offenders", "No_Sex_Offenders", "No_Theft_Offenders",
                                                      "No_Violent_Offenders"};

// The texts that differ between CV and the queue processor.
struct RuleTexts {
    QString agencyCaption;        // progress caption of the agency rebuild
    QString scanSubject;          // "Updating <subject> based on Case drug offenses..."
    QString agencyRemoveFailed;
    QString clientRemoveFailed;

    static RuleTexts mainProgram();     // "Disqualifications"
    static RuleTexts queueProcessor();  // "Blacklist"
};

// Where a rule writes what the progress window shows. Every part may be
// empty; yield lets the window repaint (and, on the window thread, pending
// events through).
struct Progress {
    std::function<void(const QString&)> caption;
    std::function<void(const QString&)> step;   // the message line
    std::function<void(const QString&)> count;  // the status line
    std::function<void()> yield;

    void setCaption(const QString& t) const { if (caption) caption(t); }
    void setStep(const QString& t) const { if (step) step(t); }
    void setCount(const QString& t) const { if (count) count(t); }
    void letThrough() const { if (yield) yield(); }
};

// The answer of one rebuild: ok, or the error that rolled it back whole.
struct RuleResult {
    bool ok = true;
    std::int32_t errorNumber = 0;
    QString description;
    long long removed = 0; // automatic rows removed
    long long added = 0;   // automatic rows added
    long long held = 0; // automatic rows left as they are: open in a window elsewhere

    explicit operator bool() const { return ok; }
};

// The limits of one rebuild; the defaults are the system's values.
struct RuleLimits {
    int agencyRemovalBatch = 500;   // rows per removal statement
    int clientRemovalBatch = 1000;
    int attempts = 6;               // tries of a transaction that meets a busy database
    int retryPauseMs = 250;
};

// Called inside a rebuild's transaction after its removal and before its
// additions (with the agency's or the first client's ID); a throw there
// fails the rebuild. Tests inject failures through it.
using FaultHook = std::function<void(int id)>;

} // namespace disqualifications
