#include "engine/core/JsonArena.h"

#include <cstdlib>

void* JsonArena::allocate(size_t size) {
    if (size > SIZE_MAX - kBlockSize) {
        return nullptr;
    }
    size = (size + 7) & ~static_cast<size_t>(7);
    if (_head != nullptr && _head->used + size <= kBlockSize) {
        char* space = reinterpret_cast<char*>(_head) + _head->used;
        _head->used += size;
        return space;
    }
    const size_t need = size + sizeof(Block);
    auto* block = static_cast<Block*>(std::malloc(need > kBlockSize ? need : kBlockSize));
    if (block == nullptr) {
        return nullptr;
    }
    block->used = need;
    if (need > kBlockSize && _head != nullptr) {
        // An oversized request gets a block of its own behind the head, which stays the one being filled.
        block->next = _head->next;
        _head->next = block;
    } else {
        block->next = _head;
        _head = block;
    }
    return block + 1;
}

void JsonArena::releaseAll() {
    while (_head != nullptr) {
        Block* next = _head->next;
        std::free(_head);
        _head = next;
    }
}

size_t JsonArena::blockCount() const {
    size_t count = 0;
    for (const Block* block = _head; block != nullptr; block = block->next) {
        ++count;
    }
    return count;
}
