#pragma once
// What a helper object of the case window reads of the window itself.
#include <QWidget>

#include <functional>

namespace cases {

struct CaseWindowHost {
    QWidget* window = nullptr;
    QWidget* okButton = nullptr; // shown while the case can be changed
    std::function<int()> caseId;

    // The case can be changed (OK is shown).
    bool editable() const { return okButton->isVisibleTo(window); }
};

} // namespace cases
