/*
 * Supplies pooled memory for objects and their life tokens, and marks the token dead when an
 * object is destroyed. Refs share the token, so they can still read the flag after the object
 * itself is gone.
 */
#include "engine/scene/object.hpp"

#include "engine/scene/block_pool.hpp"

namespace tf {

namespace {

/// Puts a life token and its shared count in one pooled block.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    // allocate_shared rebinds the allocator to its own internal block type, which needs this
    // conversion.
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pooled_new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pooled_delete(p, n * sizeof(T)); }
    // The allocator has no state, so any instance can free what another allocated.
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace

void* Object::operator new(std::size_t size) {
    return pooled_new(size);
}

// Through the virtual destructor, size is that of the most derived class, the same size operator
// new was given.
void Object::operator delete(void* p, std::size_t size) noexcept {
    pooled_delete(p, size);
}

std::shared_ptr<LifeToken> Object::make_life_token() {
    return std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>{});
}

Object::~Object() {
    mark_dead();
}

void throw_missing_object(const char* type_name) {
    throw MissingObject(std::string("reference to a missing or destroyed object (") + type_name + ")");
}

} // namespace tf
