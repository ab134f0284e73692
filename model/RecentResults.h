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
#include <string_view>

namespace toroid {

struct ResultKey {
    static constexpr std::size_t kBytes = 24;
    std::array<std::uint64_t, 3> words {};
    std::uint32_t size = 0;

    // The bytes as a key; false when they do not fit one.
    static bool of(std::string_view bytes, ResultKey &key)
    {
        if (bytes.size() > kBytes)
            return false;
        // Gathered in registers: words read back from a byte-wise copy would wait for the copy.
        for (std::size_t word = 0; word < key.words.size(); ++word) {
            std::uint64_t value = 0;
            for (std::size_t at = word * 8; at < bytes.size() && at < word * 8 + 8; ++at)
                value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at]))
                    << (8 * (at - word * 8));
            key.words[word] = value;
        }
        key.size = static_cast<std::uint32_t>(bytes.size());
        return true;
    }
    friend bool operator==(const ResultKey &, const ResultKey &) = default;
};

template <class Result, std::size_t kSlots> class RecentResults {
    static_assert(std::has_single_bit(kSlots));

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
