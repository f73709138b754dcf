// The length and a 128-bit digest of a text or a file's bytes, made as the
// bytes go by in pieces of any size: a file is known to hold a text when its
// length and digest are the text's, without the text being kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace korvel::core {

struct ContentDigest {
    std::uint64_t size = 0, a = 0, b = 0;
    bool operator==(const ContentDigest&) const = default;
};

// Four lanes of 64 bits take the text's 8-byte words in turn (an xxHash
// round each: for a given lane, a word that changes always changes the lane;
// four lanes keep four chains of arithmetic in flight), and the length and
// the lanes, two into each half, are mixed into the 128 bits at the end: a
// text that differs from another in one word has another digest.
class TextDigest {
public:
    void Add(std::string_view bytes)
    {
        m_size += bytes.size();
        std::size_t i = 0;
        while (m_fill > 0 && m_fill < kBlock && i < bytes.size()) m_tail[m_fill++] = bytes[i++];
        if (m_fill == kBlock) {
            Block(m_tail);
            m_fill = 0;
        }
        // The lanes are worked on as locals: the text's bytes may alias the
        // digest's own words, which would otherwise be stored at every block.
        TextDigest lanes = *this;
        for (; bytes.size() - i >= kBlock; i += kBlock) lanes.Block(bytes.data() + i);
        m_a = lanes.m_a;
        m_b = lanes.m_b;
        m_c = lanes.m_c;
        m_d = lanes.m_d;
        while (i < bytes.size()) m_tail[m_fill++] = bytes[i++];
    }
    ContentDigest Value() const
    {
        char tail[kBlock] = {};
        std::memcpy(tail, m_tail, m_fill);
        TextDigest last = *this;
        last.Block(tail);
        const std::uint64_t size = m_size * kP3 + m_fill;
        const std::uint64_t a = Mix(last.m_a ^ Rotl(last.m_c, 23) ^ size);
        return {m_size, a, Mix(last.m_b ^ Rotl(last.m_d, 41) ^ Rotl(a, 17) ^ size)};
    }

private:
    static constexpr std::size_t kBlock = 32;
    static constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL,
                                   kP3 = 0x165667B19E3779F9ULL, kP4 = 0x85EBCA77C2B2AE63ULL;
    static std::uint64_t Load(const char* p)
    {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
    static std::uint64_t Mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= kP2;
        x ^= x >> 29;
        x *= kP3;
        x ^= x >> 32;
        return x;
    }
    static std::uint64_t Round(std::uint64_t lane, std::uint64_t w) { return Rotl(lane + w * kP2, 31) * kP1; }
    void Block(const char* p)
    {
        m_a = Round(m_a, Load(p));
        m_b = Round(m_b, Load(p + 8));
        m_c = Round(m_c, Load(p + 16));
        m_d = Round(m_d, Load(p + 24));
    }

    std::uint64_t m_a = kP1, m_b = kP4, m_c = kP2, m_d = kP3, m_size = 0;
    char m_tail[kBlock] = {};
    std::size_t m_fill = 0;
};

inline ContentDigest DigestOf(std::string_view text)
{
    TextDigest d;
    d.Add(text);
    return d.Value();
}

}  // namespace korvel::core
