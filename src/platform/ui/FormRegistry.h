#pragma once
// The loaded windows of the program (a service of the application context):
// one instance per window class, in the order they were loaded, visible or
// hidden. Windows register themselves when constructed.
#include "platform/ui/Form.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace ui {

class FormRegistry {
public:
    FormRegistry() = default;
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;
    // Deletes the windows still loaded (without unload events).
    ~FormRegistry();

    std::vector<Form*> loaded() const;
    Form* find(const QString& name) const;

    bool unload(Form& form, CloseReason reason);
    // Unloads every loaded window in load order; false when one refused.
    bool unloadAll(CloseReason reason);

    void setClosingHook(std::function<void(Form&)> hook) { closingHook_ = std::move(hook); }
    // The window that was activated last (null once it has gone).
    Form* lastActive() const { return active_; }
    void setAllUnloadedHook(std::function<void()> hook) { allUnloadedHook_ = std::move(hook); }

private:
    friend class Form;
    friend class SpareForms;
    void add(Form* form);
    // The next window constructed stays out (a spare, added when taken).
    void keepNextOut() { keepNextOut_ = true; }
    void remove(Form* form);
    bool activated(Form* form); // true when `form` is newly the active window

    std::vector<QPointer<Form>> forms_;
    QPointer<Form> active_;
    std::function<void(Form&)> closingHook_;
    std::function<void()> allUnloadedHook_;
    bool keepNextOut_ = false;
};

// The application context's registry.
FormRegistry& formRegistry();

// Every loaded window, visible or hidden, in load order.
std::vector<Form*> loadedForms();
// The loaded window of that class name, or null.
Form* loadedForm(const QString& name);
bool isLoaded(const QString& name);
// Unloads every window (each through its unload handler and the closing hook).
bool unloadAllForms(CloseReason reason = vbFormCode);

// Called with each window as the last step of its unload, while it still
// counts as loaded and visible. The core registers its closing hook here.
void setClosingHook(std::function<void(Form&)> hook);
// Called when the last loaded window has gone (the program's end).
void setAllUnloadedHook(std::function<void()> hook);

// The loaded window of class F, or null.
template <class F>
F* findForm()
{
    for (Form* f : loadedForms())
        if (typeid(*f) == typeid(F))
            return static_cast<F*>(f);
    return nullptr;
}

// The spare of class F taken up (SpareForms.h), or null.
Form* takeSpare(const std::type_info& kind);

// The one window of class F, when it is not loaded taken from the spares
// (SpareForms.h) or created, hidden.
template <class F>
F& form()
{
    if (F* f = findForm<F>())
        return *f;
    if (Form* spare = takeSpare(typeid(F)))
        return static_cast<F&>(*spare);
    return *new F();
}

// Brings a window to the front: restored when minimised, raised, activated.
void bringToFront(QWidget& window);

} // namespace ui
