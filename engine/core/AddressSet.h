// A set of addresses: open addressing (linear probing in one array of addresses, no allocation per
// entry, removal by shifting the following entries back). The server world keeps the address of
// every module object it made in one, to tell its own objects from any other pointer.
//
// The slots come in groups of eight (one cache line). A hash of an address's 4 KiB page picks the
// group and the address's 512-byte step within the page the slot, so that objects made one after
// another, which the allocator places side by side, share a cache line of the set instead of each
// taking one (the world's objects are larger than 512 bytes with their records). Any addresses
// work; closer ones only probe further. The null address is never a member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AddressSet {
public:
    bool Contains(const void* address) const {
        if (!address || _slots.empty()) {
            return false;
        }
        for (size_t i = Home(address);; i = Next(i)) {
            if (_slots[i] == address) {
                return true;
            }
            if (!_slots[i]) {
                return false;
            }
        }
    }

    // A set that must grow and cannot get the memory throws std::bad_alloc and stays as it was.
    void Insert(const void* address) {
        if (!address) {
            return;
        }
        if ((_count + 1) * 2 > _slots.size()) {
            Grow();
        }
        size_t i = Home(address);
        while (_slots[i] && _slots[i] != address) {
            i = Next(i);
        }
        _count += _slots[i] ? 0 : 1;
        _slots[i] = address;
    }

    void Erase(const void* address) {
        if (!address || _slots.empty()) {
            return;
        }
        size_t hole = Home(address);
        while (_slots[hole] != address) {
            if (!_slots[hole]) {
                return;
            }
            hole = Next(hole);
        }
        // Every address behind the hole up to the next free slot whose probe would pass the hole
        // moves into it, so that no probe stops short of its address.
        for (size_t i = Next(hole); _slots[i]; i = Next(i)) {
            const size_t home = Home(_slots[i]);
            const bool passesHole = hole < i ? home <= hole || home > i : home <= hole && home > i;
            if (passesHole) {
                _slots[hole] = _slots[i];
                hole = i;
            }
        }
        _slots[hole] = nullptr;
        --_count;
    }

    size_t Size() const { return _count; }

private:
    // The group by Fibonacci hashing of the page (its number times 2^64 / golden ratio, top bits).
    size_t Home(const void* address) const {
        const uintptr_t a = reinterpret_cast<uintptr_t>(address);
        const size_t group = static_cast<size_t>((uint64_t{a >> 12} * 0x9E3779B97F4A7C15ull) >> (_shift + 3));
        return group * 8 + ((a >> 9) & 7);
    }
    size_t Next(size_t i) const { return (i + 1) & (_slots.size() - 1); }

    void Grow() {
        std::vector<const void*> old(_slots.empty() ? 64 : _slots.size() * 2);
        old.swap(_slots);
        unsigned bits = 0;
        while ((size_t{1} << bits) < _slots.size()) {
            ++bits;
        }
        _shift = 64 - bits;
        _count = 0;
        for (const void* address : old) {
            if (address) {
                Insert(address);
            }
        }
    }

    std::vector<const void*> _slots; // a power of two of them, at most half in use; empty at first
    size_t _count = 0;
    unsigned _shift = 64;
};

} // namespace engine
