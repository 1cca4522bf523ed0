/*
 * Keeps ready-made windows, one for each registered kind, so that a caller can take one over
 * without waiting for it to be built. Once allow() has let it, makeWhenIdle() waits until the
 * event loop has nothing to do, and idleStep() then makes one missing window and asks for the next
 * step. take() hands a spare out and asks for its replacement; stop() ends the making and deletes
 * the spares.
 */
#include "platform/ui/SpareForms.h"

#include "platform/base/AppContext.h"
#include "platform/ui/FormRegistry.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// A modal loop runs (a dialog, a message box, a window shown modally): the
// step waits, so nothing it makes can come between what the user sees.
bool modalLoopRuns() { return QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1; }

constexpr int kRetryMs = 500;

} // namespace

SpareForms::SpareForms() : timerContext_(std::make_unique<QObject>()) { }

SpareForms::~SpareForms()
{
    // Deleting the context first cancels the timers and connections whose lambdas hold this
    // object.
    timerContext_.reset();
    // Widgets need the application object; without one the spares are not touched.
    if (QCoreApplication::instance())
        drop();
}

void SpareForms::addKind(const std::type_info& type, std::function<Form*()> make, std::function<void(Form&)> takeUp)
{
    // A kind registered twice keeps its first functions and its spare.
    if (find(type))
        return;
    kinds_.push_back({std::type_index(type), std::move(make), std::move(takeUp), {}});
}

SpareForms::Kind* SpareForms::find(const std::type_info& type)
{
    for (Kind& k : kinds_)
        if (k.type == std::type_index(type))
            return &k;
    return nullptr;
}

void SpareForms::allow() { allowed_ = qEnvironmentVariable("CORVANE_SPARES") != QLatin1String("0"); }

void SpareForms::makeWhenIdle()
{
    if (!allowed_ || stepQueued_ || !QCoreApplication::instance())
        return;
    stepQueued_ = true;
    // once the loop has nothing else to do (the window just opened loaded and
    // painted), a zero-time timer
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (!loop) {
        QTimer::singleShot(0, timerContext_.get(), [this] { idleStep(); });
        return;
    }
    // aboutToBlock comes each time the loop goes to sleep, so the lambda disconnects itself the
    // first time. The handle is shared because connect() fills it in only after the lambda has
    // been made.
    auto idle = std::make_shared<QMetaObject::Connection>();
    *idle = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, timerContext_.get(), [this, idle] {
        QObject::disconnect(*idle);
        QTimer::singleShot(0, timerContext_.get(), [this] { idleStep(); });
    });
}

void SpareForms::idleStep()
{
    stepQueued_ = false;
    if (!allowed_)
        return; // stopped meanwhile
    if (modalLoopRuns()) {
        // Set again so that makeWhenIdle() queues no second step during the wait.
        stepQueued_ = true;
        QTimer::singleShot(kRetryMs, timerContext_.get(), [this] { idleStep(); });
        return;
    }
    // one window per step: the loop takes the user's input between two
    const auto missing = [this] { return std::find_if(kinds_.begin(), kinds_.end(), [](const Kind& k) { return !k.spare; }); };
    auto k = missing();
    if (k == kinds_.end())
        return;
    // Has to come before make(), as it concerns the next form; take() adds that form to the
    // registry.
    formRegistry().keepNextOut();
    k->spare = k->make();
    if (missing() != kinds_.end())
        makeWhenIdle();
}

// Makes the missing spares at once, without asking allowed_ or waiting for the loop.
void SpareForms::makeNow()
{
    for (Kind& k : kinds_)
        if (!k.spare) {
            formRegistry().keepNextOut();
            k.spare = k.make();
        }
}

Form* SpareForms::take(const std::type_info& type)
{
    Kind* k = find(type);
    if (!k)
        return nullptr;
    Form* f = k->spare.data();
    // Cleared before the form is handed over, so that drop() cannot delete a window in use and the
    // next step sees this kind as missing.
    k->spare.clear();
    if (f) {
        formRegistry().add(f);
        k->takeUp(*f);
    }
    makeWhenIdle();
    return f;
}

Form* SpareForms::spare(const std::type_info& type) const
{
    for (const Kind& k : kinds_)
        if (k.type == std::type_index(type))
            return k.spare.data();
    return nullptr;
}

void SpareForms::drop()
{
    for (Kind& k : kinds_)
        delete k.spare.data();
}

Form* takeSpare(const std::type_info& kind) { return spareForms().take(kind); }

void SpareForms::stop()
{
    // Set before the drop, so that a step already queued returns without making a window.
    allowed_ = false;
    drop();
}

SpareForms& spareForms() { return platform::AppContext::instance().get<SpareForms>(); }

} // namespace ui
