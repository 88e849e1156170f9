#pragma once
#include <windows.h>

// Fuzzing and long-use checks run in a short form by default; with
// TRELLWICK_FULL_CHECKS=1 in the environment they run in full.
inline bool FullChecks()
{
    char value[8] = "";
    DWORD length = GetEnvironmentVariableA("TRELLWICK_FULL_CHECKS", value, sizeof(value));
    return length == 1 && value[0] == '1';
}

inline int CheckCount(int full, int shortForm)
{
    return FullChecks() ? full : shortForm;
}

// A small random source whose sequence is the same on every compiler and
// processor, so that a seed and a case number name one case for good.
class CRandom {
public:
    explicit CRandom(unsigned long long seed) : state(seed) {}

    unsigned long long Next()
    {
        // splitmix64
        unsigned long long z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to count - 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<unsigned long long>(count)); }
    // low to high, both included.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool OneIn(int count) { return Below(count) == 0; }

private:
    unsigned long long state;
};
