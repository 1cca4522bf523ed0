#pragma once
// The one application context: the platform services (connection pool, clock,
// message-box script, window registry, ...) live here, created on first use.
// Tests reset it between cases.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class AppContext {
public:
    static AppContext& instance();

    // The service of type T, default-constructed on first use.
    template <class T>
    T& get()
    {
        auto it = slots_.find(std::type_index(typeid(T)));
        if (it != slots_.end())
            return *static_cast<T*>(it->second.get());
        auto p = std::make_shared<T>();
        T& ref = *p;
        put(std::type_index(typeid(T)), std::move(p));
        return ref;
    }

    // Replaces the service of type T (tests install stand-ins this way).
    template <class T>
    void set(std::shared_ptr<T> service)
    {
        put(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(service)));
    }

    // Destroys every service, newest first.
    void reset();

    ~AppContext();

private:
    AppContext() = default;
    void put(std::type_index key, std::shared_ptr<void> service);
    // Not noexcept on purpose: the table then keeps each key's hash beside it,
    // and a look-up compares those instead of hashing again the type name of
    // every service in the bucket it walks.
    struct KeyHash {
        size_t operator()(const std::type_index& key) const { return key.hash_code(); }
    };
    static_assert(!std::is_nothrow_invocable_v<const KeyHash&, const std::type_index&>);
    std::unordered_map<std::type_index, std::shared_ptr<void>, KeyHash> slots_;
    std::vector<std::type_index> order_;
};

} // namespace platform
