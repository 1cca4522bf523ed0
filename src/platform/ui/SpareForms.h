#pragma once
// Spare windows: the next instance of a window class made while the program
// waits for the user, so that opening one pays only for its data work, its
// first load and its show. At most one spare per class, made by an idle step
// (a zero-time timer of the main event loop, put off while a modal loop
// runs), kept hidden and outside the loaded windows: findForm, loadedForms,
// the window menus and the closing hook never see it. ui::form<F>() takes it
// up when there is one, and asks for the next one.
//
// The idle step runs only once the program allowed it (allow(), unless
// CORVANE_SPARES=0); tests and benchmarks make spares with makeNow().
//
// A class with spares has a constructor F(ui::Making): Making::Spare makes
// its widgets only (no database, no settings, nothing of the session that
// can change), and `void takeUp()` does the rest when the spare is taken.
#include "platform/ui/Form.h"

#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace ui {

enum class Making { ForUse, Spare };

class SpareForms {
public:
    SpareForms();
    SpareForms(const SpareForms&) = delete;
    SpareForms& operator=(const SpareForms&) = delete;
    ~SpareForms(); // deletes the spares

    template <class F> void addKind()
    {
        addKind(
            typeid(F), []() -> Form* { return new F(Making::Spare); }, [](Form& f) { static_cast<F&>(f).takeUp(); });
    }

    // The program: spares are made while idle from now on (not with
    // CORVANE_SPARES=0).
    void allow();
    bool allowed() const { return allowed_; }
    // Puts the idle step on the main event loop (nothing unless allowed).
    void makeWhenIdle();
    // The idle step's work at once: a spare for each class that has none.
    void makeNow();

    // The class's spare, now loaded and taken up; null when there is none.
    // Either way the next spare is made when the program is idle.
    Form* take(const std::type_info& kind);
    // The class's spare (not loaded, hidden), or null.
    Form* spare(const std::type_info& kind) const;
    // Deletes every spare.
    void drop();
    // The session's end: the spares go and no more are made.
    void stop();

private:
    struct Kind {
        std::type_index type;
        std::function<Form*()> make;
        std::function<void(Form&)> takeUp;
        QPointer<Form> spare;
    };
    void addKind(const std::type_info& type, std::function<Form*()> make, std::function<void(Form&)> takeUp);
    Kind* find(const std::type_info& type);
    void idleStep();

    std::vector<Kind> kinds_;
    bool allowed_ = false;
    bool stepQueued_ = false;
    std::unique_ptr<QObject> timerContext_; // the queued step goes with the service
};

// The application context's spares.
SpareForms& spareForms();

} // namespace ui
