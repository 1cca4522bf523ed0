/*
 * Keeps the list of loaded windows and takes each through its unload. A window enters the list
 * from Form's constructor and leaves it in unload() or its destructor, its registry_ pointer set
 * and cleared along with that. The entries are guarded pointers, so a window deleted elsewhere
 * reads as null and is skipped. The free functions pass on to the application context's registry.
 */
#include "platform/ui/FormRegistry.h"

#include "platform/base/AppContext.h"
#include "platform/ui/FormClosing.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace ui {

FormRegistry::~FormRegistry()
{
    // Every registry_ is cleared before the first delete, so ~Form does not call remove() on a
    // registry that is going.
    auto forms = std::move(forms_);
    forms_.clear();
    for (auto& f : forms)
        if (f)
            f->registry_ = nullptr;
    if (!QCoreApplication::instance())
        return; // widgets cannot go without the application; the process ends anyway
    for (auto& f : forms)
        delete f.data();
    // windows unloaded earlier wait for deletion
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<Form*> FormRegistry::loaded() const
{
    std::vector<Form*> out;
    for (const auto& f : forms_)
        if (f)
            out.push_back(f.data());
    return out;
}

Form* FormRegistry::find(const QString& name) const
{
    for (const auto& f : forms_)
        if (f && f->objectName() == name)
            return f.data();
    return nullptr;
}

void FormRegistry::add(Form* form)
{
    // The flag covers one window: it is cleared as it is read, and the window left out keeps a
    // null registry_.
    if (std::exchange(keepNextOut_, false))
        return;
    if (find(form->objectName()))
        qWarning("ui: a second %s was created while one is loaded", qPrintable(form->objectName()));
    form->registry_ = this;
    forms_.emplace_back(form);
}

void FormRegistry::remove(Form* form)
{
    forms_.erase(std::remove_if(forms_.begin(), forms_.end(),
                                [form](const QPointer<Form>& f) { return f.isNull() || f.data() == form; }),
                 forms_.end());
    form->registry_ = nullptr;
}

bool FormRegistry::activated(Form* form)
{
    if (active_ == form)
        return false;
    active_ = form;
    return true;
}

bool FormRegistry::unload(Form& form, CloseReason reason)
{
    // An unload() called again from onUnload or the closing hook ends here, so no step runs twice.
    if (form.registry_ != this || form.unloading_)
        return true;
    if (!form.queryUnload(reason))
        return false;
    form.unloading_ = true;
    markClosing(form);
    QPointer<Form> guard(&form);
    form.onUnload();
    // the window still counts as loaded (and as visible, when it was) here
    if (guard && closingHook_)
        closingHook_(*guard);
    // A handler deleted the window; ~Form has already taken it off the list.
    if (!guard)
        return true;
    // Off the list before hide(), which ends a showModal() loop: its caller then finds the window
    // no longer loaded.
    remove(guard.data());
    guard->hide();
    guard->deleteLater(); // its own handler may still be running
    if (loaded().empty() && allUnloadedHook_)
        allUnloadedHook_();
    return true;
}

bool FormRegistry::unloadAll(CloseReason reason)
{
    bool all = true;
    // A copy is walked, since each unload erases from forms_. A refusal does not stop the rest,
    // and windows loaded meanwhile are not visited.
    std::vector<QPointer<Form>> forms(forms_.begin(), forms_.end());
    for (auto& f : forms)
        if (f && f->registry_ == this && !unload(*f, reason))
            all = false;
    return all;
}

FormRegistry& formRegistry() { return platform::AppContext::instance().get<FormRegistry>(); }

std::vector<Form*> loadedForms() { return formRegistry().loaded(); }

Form* loadedForm(const QString& name) { return formRegistry().find(name); }

bool isLoaded(const QString& name) { return loadedForm(name) != nullptr; }

bool unloadAllForms(CloseReason reason) { return formRegistry().unloadAll(reason); }

void setClosingHook(std::function<void(Form&)> hook) { formRegistry().setClosingHook(std::move(hook)); }

void setAllUnloadedHook(std::function<void()> hook) { formRegistry().setAllUnloadedHook(std::move(hook)); }

void bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace ui
