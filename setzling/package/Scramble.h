#pragma once
// Scrambling shared by the launcher and the package builder: both sides must use these values.

namespace scramble {

constexpr unsigned Seed = 0x5E72C1A9u;
constexpr unsigned Multiplier = 0x08088405u;
constexpr int CabinetModulus = 97;

struct Generator {
    unsigned state = Seed;
    // A draw in 0..range-1 is the high half of the 64-bit product of the new state and range.
    constexpr unsigned Draw(unsigned range) {
        state = state * Multiplier + 1u;
        return unsigned((static_cast<unsigned long long>(state) * range) >> 32);
    }
};

// The same operation scrambles and unscrambles; the first byte is never touched.
constexpr void XorText(unsigned char* text, int length) {
    Generator g;
    for (int i = 1; i < length; ++i)
        text[i] ^= static_cast<unsigned char>(g.Draw(128) | 0x80u);
}

constexpr unsigned char CabinetKey(int totalSize) {
    return static_cast<unsigned char>(static_cast<unsigned>(totalSize) % CabinetModulus);
}

} // namespace scramble
