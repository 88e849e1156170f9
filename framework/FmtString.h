#pragma once
#include <stdarg.h>

// A reference-counted ANSI string with printf-style formatting. The string
// holds one pointer to its characters; the block header lies in front of them.
// Strings that were never given text share one static empty block.
class CFmtString {
public:
    struct BlockHeader {
        long refCount;  // -1 in the shared empty block
        int length;     // bytes of text, without the terminator
        int capacity;   // room for text in bytes, without the terminator
    };

    CFmtString();
    ~CFmtString();

    bool Printf(const char* format, ...);
    bool PrintfV(const char* format, va_list args);

    char* ReserveWritable(int minimumLength);
    void CommitLength(int newLength);
    // Does not release the block the string pointed at: the callers still
    // copy from it, then release it themselves.
    bool AllocateBlock(int length);
    void Unshare();
    void ResetToEmpty();

    const char* Text() const { return text; }
    int Length() const { return Header()->length; }
    int Capacity() const { return Header()->capacity; }
    long RefCount() const { return Header()->refCount; }
    bool IsSharedEmpty() const;

    // The largest length that format can give with args: an upper bound for
    // the formatted text, INT_MAX when it does not fit in an int.
    static int MeasureFormat(const char* format, va_list args);

protected:
    // Shares the block. The program never copies a string, so a block's count
    // only falls after it is made; only a derived class can share one.
    CFmtString(const CFmtString& other);

private:
    CFmtString& operator=(const CFmtString&);

    BlockHeader* Header() const { return reinterpret_cast<BlockHeader*>(text) - 1; }
    static void Release(BlockHeader* header);

    char* text;
};
