#include "engine/core/JsonArena.h"

#include <cstdlib>

void* JsonArena::allocate(size_t size) {
    if (size > SIZE_MAX - kBlockSize) {
        return nullptr;
    }
    size = (size + 7) & ~static_cast<size_t>(7);
    if (head_ != nullptr && head_->used + size <= kBlockSize) {
        char* space = reinterpret_cast<char*>(head_) + head_->used;
        head_->used += size;
        return space;
    }
    const size_t need = size + sizeof(Block);
    auto* block = static_cast<Block*>(std::malloc(need > kBlockSize ? need : kBlockSize));
    if (block == nullptr) {
        return nullptr;
    }
    block->used = need;
    if (need > kBlockSize && head_ != nullptr) {
        // An oversized request gets a block of its own behind the head, which stays the one being filled.
        block->next = head_->next;
        head_->next = block;
    } else {
        block->next = head_;
        head_ = block;
    }
    return block + 1;
}

void JsonArena::releaseAll() {
    while (head_ != nullptr) {
        Block* next = head_->next;
        std::free(head_);
        head_ = next;
    }
}

size_t JsonArena::blockCount() const {
    size_t count = 0;
    for (const Block* block = head_; block != nullptr; block = block->next) {
        ++count;
    }
    return count;
}
