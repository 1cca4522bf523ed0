#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace report {

// A queue between two threads, bounded so that neither runs far ahead;
// closed, it takes nothing more and gives what it holds. A thread that waits
// is woken for work worth the switch: a producer that found it full once it
// is half empty, a consumer once `wakeAt` items wait (at once for an urgent
// one), so that two threads at the same pace do not wake each other for
// every item.
template <class T> class Channel {
public:
    explicit Channel(size_t capacity, size_t wakeAt = 1) : capacity_(capacity), wakeAt_(std::clamp<size_t>(wakeAt, 1, capacity)) { }
    // False when the channel is closed.
    bool push(T item, bool urgent = false)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!closed_ && items_.size() >= capacity_) {
            ++producersWaiting_;
            notFull_.wait(lock, [&] { return closed_ || items_.size() <= capacity_ / 2; });
            --producersWaiting_;
        }
        if (closed_)
            return false;
        items_.push_back(std::move(item));
        if (consumersWaiting_ > 0 && (urgent || items_.size() >= wakeAt_))
            notEmpty_.notify_one();
        return true;
    }
    // Nothing once the channel is closed and empty.
    std::optional<T> pop()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!closed_ && items_.empty()) {
            ++consumersWaiting_;
            notEmpty_.wait(lock, [&] { return closed_ || !items_.empty(); });
            --consumersWaiting_;
        }
        if (items_.empty())
            return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        if (producersWaiting_ > 0 && items_.size() <= capacity_ / 2)
            notFull_.notify_all();
        return item;
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable notEmpty_, notFull_;
    std::deque<T> items_;
    size_t capacity_;
    size_t wakeAt_;
    int producersWaiting_ = 0;
    int consumersWaiting_ = 0;
    bool closed_ = false;
};

} // namespace report
