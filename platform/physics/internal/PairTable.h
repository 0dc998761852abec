// An open-addressing hash table from 64-bit pair keys to small values, so that tracking which
// collider pairs touch costs no allocation per contact once the table has grown to its working size.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::physics_internal {

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

template <class V>
class PairTable {
public:
    PairTable() { slots_.resize(64); }

    V* find(std::uint64_t key) {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

    // Where a search for `key` starts, for a pass over many keys to ask for it early.
    const void* home(std::uint64_t key) const { return &slots_[hash(key) & (slots_.size() - 1)]; }

    // Room for `pairs` keys without growing.
    void reserve(std::size_t pairs) {
        while ((pairs + 1) * 4 > slots_.size() * 3)
            grow();
    }

    // The value under `key`, made with V{} when absent.
    V& findOrInsert(std::uint64_t key, bool& inserted) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = V{};
                ++size_;
                inserted = true;
                return s.value;
            }
            if (s.key == key) {
                inserted = false;
                return s.value;
            }
        }
    }

    const V* find(std::uint64_t key) const { return const_cast<PairTable*>(this)->find(key); }
    bool contains(std::uint64_t key) const { return find(key) != nullptr; }

    // Backward-shift deletion keeps probe chains intact without tombstones. Returns whether the key
    // was there.
    bool erase(std::uint64_t key) {
        std::size_t mask = slots_.size() - 1;
        std::size_t i = hash(key) & mask;
        while (true) {
            if (!slots_[i].used) return false;
            if (slots_[i].key == key) break;
            i = (i + 1) & mask;
        }
        std::size_t hole = i;
        for (std::size_t j = (hole + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
            std::size_t home = hash(slots_[j].key) & mask;
            // Move j into the hole when its home is not in the cyclic range (hole, j].
            bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!between) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].used = false;
        --size_;
        return true;
    }

    template <class F>
    void forEach(F&& f) {
        for (auto& s : slots_) {
            if (s.used) f(s.key, s.value);
        }
    }

    std::size_t size() const { return size_; }
    void clear() {
        for (auto& s : slots_)
            s.used = false;
        size_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        V value{};
        bool used = false;
    };

    static std::size_t hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.size() * 2);
        size_ = 0;
        for (auto& s : old) {
            if (!s.used) continue;
            bool inserted = false;
            findOrInsert(s.key, inserted) = s.value;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace platform::physics_internal
