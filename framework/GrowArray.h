#pragma once
/// \file
/// The growable array of plain values that the framework's lists use.
#include <limits.h>

#include "Memory.h"

namespace trellwick {

/// A count, a capacity and one heap block of plain values. An append to a full
/// array doubles the capacity (from 0 to 1); a failed reallocation leaves the
/// array as it was and reports failure. The array owns its block and frees it
/// on Clear and in the destructor; the values are copied bytewise, so T must be
/// a plain type.
template <class T>
class CGrowArray {
public:
    /// An empty array.
    CGrowArray() : count(0), capacity(0), block(0) {}
    /// Frees the items' block.
    ~CGrowArray() { Clear(); }

    /// Appends a copy of value; false when the block cannot grow.
    bool Append(const T& value)
    {
        T copy = value;  // value may live in the block that is about to move
        if (count == capacity) {
            if (capacity > INT_MAX / 2 / static_cast<int>(sizeof(T)))
                return false;
            int grown = capacity == 0 ? 1 : capacity * 2;
            void* moved = MemRealloc(block, static_cast<size_t>(grown) * sizeof(T));
            if (!moved)
                return false;
            block = static_cast<T*>(moved);
            capacity = grown;
        }
        block[count++] = copy;
        return true;
    }

    /// Frees the block and empties the array.
    void Clear()
    {
        MemFree(block);
        block = 0;
        count = 0;
        capacity = 0;
    }

    /// Values held.
    int Count() const { return count; }
    /// Values that fit before the next reallocation.
    int Capacity() const { return capacity; }
    /// The value at index, which must be below Count().
    T& operator[](int index) { return block[index]; }
    /// The value at index, which must be below Count().
    const T& operator[](int index) const { return block[index]; }

private:
    CGrowArray(const CGrowArray&);
    CGrowArray& operator=(const CGrowArray&);

    int count;
    int capacity;
    T* block;
};

}  // namespace trellwick
