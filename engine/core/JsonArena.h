#pragma once

#include <cstddef>
#include <cstdint>

// Block allocator for the entries of one parse: hands out 8-byte aligned space from 4096-byte blocks
// and frees everything at once. Entries are never freed one by one.
class JsonArena {
public:
    static constexpr size_t kBlockSize = 4096;

    JsonArena() = default;
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    // Frees what is still held, so a reader that leaves by an exception does not leak.
    ~JsonArena() { releaseAll(); }

    // Space for `size` bytes, aligned to 8; nullptr when the system allocator fails.
    void* allocate(size_t size);
    // Frees every block; the arena is then empty and may serve another parse.
    void releaseAll();

    // Number of blocks held (for tests and diagnostics).
    size_t blockCount() const;

private:
    struct Block {
        Block* next;
        uint64_t used; // bytes used, header included
    };
    static_assert(sizeof(Block) == 16, "block header is two 64-bit words");

    // Newest block first; the head is the block being filled.
    Block* _head = nullptr;
};
