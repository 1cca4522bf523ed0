#pragma once
// Scripts the message and input boxes of one test: queue the answers, run the
// code, look at what was shown. Every test already runs with an empty script
// (a box nobody expected fails the test); this object queues answers and, when
// it goes, fails the test for every queued answer that no box used.
#include "platform/ui/MsgBoxScript.h"

#include <string>
#include <vector>

class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // The next message box is answered with `answer` (ui::vbYes ...); its
    // prompt must contain `promptContains` when that is given.
    ScriptedBoxes& answer(int answer, const char* promptContains = nullptr);
    // The next input box is answered with `text` ("" is Cancel).
    ScriptedBoxes& input(const QString& text, const char* promptContains = nullptr);

    // The prompts (and titles) of the boxes shown so far, in order.
    std::vector<std::string> texts() const;
    std::vector<std::string> titles() const;
    const std::vector<ui::ShownBox>& shown() const;
};

// Installs the empty script at the start of each test (TestMain does this).
void startUnattendedBoxes();
