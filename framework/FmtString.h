#pragma once
/// \file
/// The formatted string.
#include <stdarg.h>

namespace trellwick {

/// A reference-counted ANSI string with printf-style formatting. The string
/// holds one pointer to its characters; the block header lies in front of them.
/// Strings that were never given text share one static empty block. A string
/// owns one reference to its block, released in the destructor.
class CFmtString {
public:
    /// What lies in front of the characters.
    struct BlockHeader {
        long refCount;  ///< -1 in the shared empty block
        int length;     ///< bytes of text, without the terminator
        int capacity;   ///< room for text in bytes, without the terminator
    };

    /// An empty string.
    CFmtString();
    /// Drops its reference to the text, freed with the last.
    ~CFmtString();

    /// Formats into the string, printf-style; false when the
    /// block cannot be had, the text then unchanged.
    bool Printf(const char* format, ...);
    /// Printf with a va_list.
    bool PrintfV(const char* format, va_list args);

    /// Room for at least minimumLength bytes in a block of this string's own,
    /// the text kept; null when the block cannot be had.
    char* ReserveWritable(int minimumLength);
    /// Sets the length after a write into ReserveWritable's room; -1 measures the text.
    void CommitLength(int newLength);
    /// Points the string at a new block of length bytes (the shared empty one
    /// for 0); false when it cannot be allocated.
    /// Does not release the block the string pointed at: the callers still
    /// copy from it, then release it themselves.
    bool AllocateBlock(int length);
    /// Gives the string a block of its own when it shares one.
    void Unshare();
    /// Releases the block and points at the shared empty one.
    void ResetToEmpty();

    /// The characters, never null.
    const char* Text() const { return text; }
    /// Bytes of text.
    int Length() const { return Header()->length; }
    /// Room for text in bytes.
    int Capacity() const { return Header()->capacity; }
    /// The block's reference count; -1 for the shared empty block.
    long RefCount() const { return Header()->refCount; }
    /// Whether the string is on the shared empty block.
    bool IsSharedEmpty() const;

    /// The largest length that format can give with args: an upper bound for
    /// the formatted text, INT_MAX when it does not fit in an int.
    static int MeasureFormat(const char* format, va_list args);

protected:
    /// Shares the block. The program never copies a string, so a block's count
    /// only falls after it is made; only a derived class can share one.
    CFmtString(const CFmtString& other);

private:
    CFmtString& operator=(const CFmtString&);

    BlockHeader* Header() const { return reinterpret_cast<BlockHeader*>(text) - 1; }
    static void Release(BlockHeader* header);

    char* text;
};

}  // namespace trellwick
