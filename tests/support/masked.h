// Masks of the server's masked records ("CP", "CP2", "CN", ...).
#pragma once

#include <initializer_list>
#include <string>

// The base-62 mask with the given bits set.
inline std::string maskOf(std::initializer_list<int> bits)
{
    unsigned m = 0;
    for (int b : bits)
        m |= 1u << b;
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    do {
        s.insert(s.begin(), digits[m % 62]);
        m /= 62;
    } while (m);
    return s;
}
