#pragma once
/// \file
/// The mark of a call kept for programs written against an earlier version of the kit.

/// Marks a declaration as deprecated, with a text that names its replacement:
/// the standard attribute where the language has it (C++14, and every Visual
/// C++ that builds the kit), the compilers' own form in C++11.
#if defined(_MSC_VER) || __cplusplus >= 201402L
#define TRELLWICK_DEPRECATED(replacement) [[deprecated(replacement)]]
#elif defined(__GNUC__)
#define TRELLWICK_DEPRECATED(replacement) __attribute__((deprecated(replacement)))
#else
#define TRELLWICK_DEPRECATED(replacement)
#endif
