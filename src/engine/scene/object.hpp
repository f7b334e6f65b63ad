#pragma once
// Object lifetime and safe references.
//
//   Object          base of GameObject and Component: a life token shared with every Ref to it;
//                   objects and their tokens come from the block pools (engine/scene/block_pool.hpp)
//   Ref<T>          a reference that reads as null once its object is destroyed
//   MissingObject   thrown when a destroyed or unset Ref is dereferenced; the engine catches it
//                   around every callback, logs it and goes on (the operation that needed the
//                   object stops, the game does not)

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace tf {

/// Shared between an object and the references to it; `alive` drops when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    /// False once the object has been destroyed (end of the frame that asked for it).
    bool alive() const { return alive_; }
    const std::shared_ptr<LifeToken>& life() const { return life_; }

protected:
    void mark_dead() { alive_ = life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_ = make_life_token();
    bool alive_ = true; ///< the token's flag, read here without a trip to the token
    static std::shared_ptr<LifeToken> make_life_token();
};

/// A dereference of a destroyed or unset reference.
class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throw_missing_object(const char* type_name);

/// A reference to an engine object that turns null when the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The object, or nullptr when unset or destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    /// Converts to the plain pointer, so `if (ref)`, `ref == nullptr` and `a == b` compare objects.
    operator T*() const { return get(); }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

private:
    T* checked() const {
        T* p = get();
        if (!p) throw_missing_object(typeid(T).name());
        return p;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

} // namespace tf
