/*
 * Passes a test's queued answers to the one MsgBoxScript held by the application context and reads
 * back the boxes it has shown. A ScriptedBoxes keeps no state of its own, so two alive at once
 * would share both.
 */
#include "support/ScriptedBoxes.h"

#include "platform/base/AppContext.h"

#include <gtest/gtest.h>

namespace {

ui::MsgBoxScript& script() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// A null pointer becomes a null QString, for a box whose prompt is not checked.
QString qs(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

} // namespace

void startUnattendedBoxes()
{
    // ADD_FAILURE does not end the test, so the code that raised the box runs on.
    script().activate([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
}

ScriptedBoxes::ScriptedBoxes() { startUnattendedBoxes(); }

ScriptedBoxes::~ScriptedBoxes()
{
    // The leftovers are read before the script is started afresh below.
    for (const QString& unused : script().unusedAnswers())
        ADD_FAILURE() << "no box used the scripted " << unused.toStdString();
    startUnattendedBoxes();
}

ScriptedBoxes& ScriptedBoxes::answer(int answer, const char* promptContains)
{
    script().expectAnswer(answer, qs(promptContains));
    return *this;
}

ScriptedBoxes& ScriptedBoxes::input(const QString& text, const char* promptContains)
{
    script().expectInput(text, qs(promptContains));
    return *this;
}

std::vector<std::string> ScriptedBoxes::texts() const
{
    std::vector<std::string> out;
    for (const auto& b : script().shown())
        out.push_back(b.prompt.toStdString());
    return out;
}

std::vector<std::string> ScriptedBoxes::titles() const
{
    std::vector<std::string> out;
    for (const auto& b : script().shown())
        out.push_back(b.title.toStdString());
    return out;
}

const std::vector<ui::ShownBox>& ScriptedBoxes::shown() const { return script().shown(); }
