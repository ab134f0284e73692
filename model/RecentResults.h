#pragma once

// A small memory of the recent results of a function that depends on nothing but its input,
// keyed on the exact bytes of that input: for a key it only ever gives back what the function
// returned for the same bytes. A keystroke reads the same field texts and shows the same
// values many times over; the memory spares the repeated work. Each slot holds the last key
// that fell into it; an input longer than a key is simply not remembered.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace toroid {

struct ResultKey {
    static constexpr std::size_t kBytes = 24;
    std::array<std::uint64_t, 3> words {};
    std::uint32_t size = 0;

    // The bytes as a key; false when they do not fit one. Together with the size, the words
    // read (overlapping where the bytes do not fill them) determine every byte: equal keys
    // mean equal bytes. The words are read from the bytes in place, never copied first.
    static bool of(std::string_view bytes, ResultKey &key)
    {
        const std::size_t n = bytes.size();
        const char *at = bytes.data();
        if (n > kBytes)
            return false;
        if (n >= 8) {
            key.words = {load<std::uint64_t>(at), load<std::uint64_t>(at + (n > 16 ? 8 : n - 8)),
                load<std::uint64_t>(at + n - 8)};
        } else if (n >= 4) {
            key.words = {load<std::uint32_t>(at), load<std::uint32_t>(at + n - 4), 0};
        } else if (n > 0) {
            key.words = {static_cast<unsigned char>(at[0]), static_cast<unsigned char>(at[n / 2]),
                static_cast<unsigned char>(at[n - 1])};
        } else {
            key.words = {};
        }
        key.size = static_cast<std::uint32_t>(n);
        return true;
    }
    friend bool operator==(const ResultKey &, const ResultKey &) = default;

private:
    template <class Word> static std::uint64_t load(const char *at)
    {
        Word word = 0;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
};

template <class Result, std::size_t kSlots> class RecentResults {
    // The slot is the top bits of a 64-bit hash: a power of two, and at least two slots, since
    // one slot would take none of them (a shift by 64).
    static_assert(std::has_single_bit(kSlots) && kSlots > 1);

public:
    const Result *find(const ResultKey &key) const
    {
        const Slot &slot = m_slots[indexOf(key)];
        return slot.used && slot.key == key ? &slot.result : nullptr;
    }
    void remember(const ResultKey &key, const Result &result)
    {
        Slot &slot = m_slots[indexOf(key)];
        slot.key = key;
        slot.result = result;
        slot.used = true;
    }
    void forget()
    {
        for (Slot &slot : m_slots)
            slot.used = false;
    }

private:
    struct Slot {
        ResultKey key;
        bool used = false;
        Result result {};
    };

    static std::size_t indexOf(const ResultKey &key)
    {
        const std::uint64_t mixed =
            key.words[0] ^ std::rotl(key.words[1], 21) ^ std::rotl(key.words[2], 42) ^ key.size;
        return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15u) >> (64 - std::countr_zero(kSlots)));
    }

    std::array<Slot, kSlots> m_slots {};
};

} // namespace toroid
