#include "framework/FmtString.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "framework/Memory.h"
#include "framework/WholeCharacters.h"

namespace trellwick {

namespace {

struct SharedEmptyBlock {
    CFmtString::BlockHeader header;
    char text[1];
};

// Never freed, never counted and never written: every path here that writes
// a block checks for it first.
SharedEmptyBlock sharedEmpty = { { -1, 0, 0 }, { 0 } };

enum {
    FLAG_HASH = 1,
    FLAG_LEFT = 2,
    FLAG_PLUS = 4,
    FLAG_ZERO = 8,
    FLAG_SPACE = 16
};

enum PieceKind {
    KIND_LITERAL,      // format bytes copied as they are
    KIND_NONE,         // an item that takes no argument and writes nothing
    KIND_CHAR,
    KIND_WIDE_CHAR,
    KIND_STRING,
    KIND_WIDE_STRING,
    KIND_INT,
    KIND_INT64,
    KIND_POINTER,
    KIND_FLOAT_EXP,    // e, E, g, G
    KIND_FLOAT_FIXED,  // f
    KIND_COUNT         // n
};

// One character of the format, "%%" or one format item with its argument.
// Measuring and writing read the format through the same pieces, so both take
// the same arguments.
struct FormatPiece {
    PieceKind kind;
    const char* literal;
    int literalBytes;
    int flags;
    int hashCount;
    int width;          // never negative: a negative '*' width sets FLAG_LEFT
    bool hasPrecision;  // false for a negative '*' precision, as in printf
    int precision;      // 0 when there is none
    bool isShort;       // 'h' before an integer type
    char type;
    int intValue;
    long long int64Value;
    double doubleValue;
    const char* narrowText;
    const wchar_t* wideText;
    const void* pointerValue;
};

const int minimumIntegerLength = 32;
const int minimumExponentLength = 128;
// Sign, leading digit, point and an exponent such as "e+308": what an e or g
// item writes beyond its precision digits.
const int exponentFormRoom = 8;

int MaxOf(int a, int b)
{
    return a > b ? a : b;
}

// Both values are at least 0; INT_MAX stands for "too long".
int AddClamped(int a, int b)
{
    return a > INT_MAX - b ? INT_MAX : a + b;
}

int ReadDecimal(const char*& at)
{
    int value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        int digit = *at - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

bool IsSurrogatePair(const wchar_t* wide)
{
    return wide[0] >= 0xD800 && wide[0] <= 0xDBFF && wide[1] >= 0xDC00 && wide[1] <= 0xDFFF;
}

// Converts wide text to the system code page one character at a time, so that
// the byte limit never splits a character. Returns the bytes written, or with
// a null out the bytes that would be written.
int ConvertWide(const wchar_t* wide, int limit, char* out)
{
    int used = 0;
    while (*wide) {
        int units = IsSurrogatePair(wide) ? 2 : 1;
        char bytes[8];
        int count = WideCharToMultiByte(CP_ACP, 0, wide, units, bytes, static_cast<int>(sizeof bytes), 0, 0);
        if (count <= 0) {
            bytes[0] = '?';
            count = 1;
        }
        if (count > limit - used)
            break;
        if (out)
            memcpy(out + used, bytes, count);
        used += count;
        wide += units;
    }
    return used;
}

int WideCharBytes(int value, char* bytes)
{
    wchar_t wide[2] = { static_cast<wchar_t>(value), 0 };
    if (wide[0] == 0) {
        bytes[0] = 0;  // printf writes the null character, as for 'c'
        return 1;
    }
    return ConvertWide(wide, 8, bytes);
}

bool IsIntegerType(char type)
{
    return type == 'd' || type == 'i' || type == 'o' || type == 'u' || type == 'x' || type == 'X';
}

void ReadArgument(FormatPiece& piece, bool is64, bool narrowMark, bool wideMark, va_list* args)
{
    char type = piece.type;
    bool isText = type == 'c' || type == 'C' || type == 's' || type == 'S';
    if (is64 && isText) {
        piece.kind = KIND_NONE;
    } else if (type == 'c' || type == 'C') {
        piece.kind = wideMark || (type == 'C' && !narrowMark) ? KIND_WIDE_CHAR : KIND_CHAR;
        piece.intValue = va_arg(*args, int);
    } else if (type == 's' || type == 'S') {
        if (wideMark || (type == 'S' && !narrowMark)) {
            piece.kind = KIND_WIDE_STRING;
            piece.wideText = va_arg(*args, const wchar_t*);
        } else {
            piece.kind = KIND_STRING;
            piece.narrowText = va_arg(*args, const char*);
        }
    } else if (IsIntegerType(type)) {
        piece.isShort = narrowMark;
        if (is64) {
            piece.kind = KIND_INT64;
            piece.int64Value = va_arg(*args, long long);
        } else {
            piece.kind = KIND_INT;
            piece.intValue = va_arg(*args, int);
        }
    } else if (type == 'p' || type == 'n') {
        piece.kind = type == 'p' ? KIND_POINTER : KIND_COUNT;
        piece.pointerValue = va_arg(*args, const void*);
    } else if (type == 'e' || type == 'E' || type == 'g' || type == 'G' || type == 'f') {
        piece.kind = type == 'f' ? KIND_FLOAT_FIXED : KIND_FLOAT_EXP;
        piece.doubleValue = va_arg(*args, double);
    } else {
        piece.kind = KIND_NONE;
    }
}

// Reads the piece that starts at at. Returns where the next piece starts, or
// null at the end of the format, also when the format ends inside an item.
const char* ReadPiece(const char* at, va_list* args, FormatPiece& piece)
{
    static const FormatPiece blank = FormatPiece();
    piece = blank;
    if (*at == 0)
        return 0;
    if (*at != '%' || at[1] == '%') {
        const char* next = *at == '%' ? at + 2 : CharNextA(at);
        piece.kind = KIND_LITERAL;
        piece.literal = at;
        piece.literalBytes = *at == '%' ? 1 : static_cast<int>(next - at);
        return next;
    }

    ++at;
    for (;; ++at) {
        if (*at == '#') {
            piece.flags |= FLAG_HASH;
            ++piece.hashCount;
        } else if (*at == '*') {
            piece.width = va_arg(*args, int);
        } else if (*at == '-') {
            piece.flags |= FLAG_LEFT;
        } else if (*at == '+') {
            piece.flags |= FLAG_PLUS;
        } else if (*at == '0') {
            piece.flags |= FLAG_ZERO;
        } else if (*at == ' ') {
            piece.flags |= FLAG_SPACE;
        } else {
            break;
        }
    }
    int digits = ReadDecimal(at);
    if (piece.width == 0)
        piece.width = digits;
    if (piece.width < 0) {
        piece.flags |= FLAG_LEFT;
        piece.width = piece.width == INT_MIN ? INT_MAX : -piece.width;
    }

    if (*at == '.') {
        ++at;
        piece.hasPrecision = true;
        if (*at == '*') {
            piece.precision = va_arg(*args, int);
            ++at;
        } else {
            piece.precision = ReadDecimal(at);
        }
        if (piece.precision < 0) {
            piece.hasPrecision = false;
            piece.precision = 0;
        }
    }

    bool is64 = false;
    bool narrowMark = false;
    bool wideMark = false;
    if (at[0] == 'I' && at[1] == '6' && at[2] == '4') {
        is64 = true;
        at += 3;
    } else if (*at == 'h') {
        narrowMark = true;
        ++at;
    } else if (*at == 'l') {
        wideMark = true;
        ++at;
    } else if (*at == 'F' || *at == 'L' || *at == 'N') {
        ++at;
    }

    if (*at == 0)
        return 0;
    piece.type = *at;
    ReadArgument(piece, is64, narrowMark, wideMark, args);
    return CharNextA(at);
}

// The text rule of the s kinds; a character is measured without the cut.
int ApplyTextRule(const FormatPiece& piece, int length)
{
    length = MaxOf(length, piece.width);
    if (piece.precision != 0 && length >= piece.precision)
        length = piece.precision;
    // The precision cuts the text but not the padding up to the width.
    return MaxOf(length, piece.width);
}

int MeasureFixed(const FormatPiece& piece)
{
    if (piece.precision > INT_MAX - 6)
        return INT_MAX;
    // The run time reports the full length, so no scratch buffer is needed.
    // The width only pads up to itself: measured apart, so that a huge width
    // costs no run-time pass over its padding.
    int length = snprintf(0, 0, "%.*f", piece.precision + 6, piece.doubleValue);
    if (length < 0)
        return INT_MAX;
    length = MaxOf(length, piece.width);
    // A sign from '+' or ' ' is not in the measured text: without a precision
    // printf writes the same six digits as measured, and an infinity or a NaN
    // has no digits at all to cover it.
    if (piece.flags & (FLAG_PLUS | FLAG_SPACE))
        length = AddClamped(length, 1);
    return length;
}

int MeasurePiece(const FormatPiece& piece)
{
    int length = 0;
    switch (piece.kind) {
    case KIND_LITERAL:
        length = piece.literalBytes;
        break;
    case KIND_CHAR:
    case KIND_WIDE_CHAR: {
        char bytes[8];
        int count = piece.kind == KIND_WIDE_CHAR ? WideCharBytes(piece.intValue, bytes) : 1;
        // printf does not cut a character to the precision: only the width counts.
        length = MaxOf(MaxOf(2, count), piece.width);
        break;
    }
    case KIND_STRING:
        length = piece.narrowText ? MaxOf(1, lstrlenA(piece.narrowText)) : 6;
        length = ApplyTextRule(piece, length);
        break;
    case KIND_WIDE_STRING:
        // A wide character can take more than one byte in the code page.
        length = piece.wideText
            ? MaxOf(1, MaxOf(lstrlenW(piece.wideText), ConvertWide(piece.wideText, INT_MAX, 0)))
            : 6;
        length = ApplyTextRule(piece, length);
        break;
    case KIND_INT:
    case KIND_INT64:
        // The precision counts digits only; a sign comes on top.
        length = MaxOf(minimumIntegerLength, AddClamped(piece.width, piece.precision));
        length = MaxOf(length, AddClamped(piece.precision, 1));
        break;
    case KIND_POINTER:
        length = MaxOf(minimumIntegerLength, AddClamped(piece.width, piece.precision));
        break;
    case KIND_FLOAT_EXP:
        // Wine's msvcrt pads the digits before the exponent to the width,
        // and the exponent follows: room for it on top of the width.
        length = MaxOf(minimumExponentLength,
                       AddClamped(AddClamped(piece.width, piece.precision), exponentFormRoom));
        break;
    case KIND_FLOAT_FIXED:
        length = MeasureFixed(piece);
        break;
    case KIND_COUNT:
    case KIND_NONE:
        break;
    }
    int hashRoom = piece.hashCount > INT_MAX / 2 ? INT_MAX : piece.hashCount * 2;
    return AddClamped(length, hashRoom);
}

// Writes into a block of room bytes and a terminator, never past it.
struct Output {
    char* at;
    int room;

    void Advance(int count)
    {
        at += count;
        room -= count;
    }

    void Put(const char* bytes, int count)
    {
        if (count > room)
            count = room;
        memcpy(at, bytes, count);
        Advance(count);
    }

    void Pad(int count)
    {
        if (count > room)
            count = room;
        memset(at, ' ', count);
        Advance(count);
    }
};

void PadBefore(Output& out, const FormatPiece& piece, int count)
{
    if (!(piece.flags & FLAG_LEFT) && piece.width > count)
        out.Pad(piece.width - count);
}

void PadAfter(Output& out, const FormatPiece& piece, int count)
{
    if ((piece.flags & FLAG_LEFT) && piece.width > count)
        out.Pad(piece.width - count);
}

void WritePadded(Output& out, const FormatPiece& piece, const char* bytes, int count)
{
    PadBefore(out, piece, count);
    out.Put(bytes, count);
    PadAfter(out, piece, count);
}

int NarrowLength(const char* text, const FormatPiece& piece)
{
    // With a precision the text need not be terminated within it, and the cut
    // stops before a character of the code page that would not fit.
    if (piece.hasPrecision)
        return WholeCharacterBytes(text, piece.precision);
    return lstrlenA(text);
}

char* AppendDecimal(char* at, int value)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// Numbers go to the C run time with an item of its own making, so that it
// never sees a type or a prefix it might refuse. Width and precision are
// written out only when given: some run times treat "%*p" with 0 unlike "%p".
void WriteNumber(Output& out, const FormatPiece& piece)
{
    char item[40];
    char* at = item;
    *at++ = '%';
    if (piece.flags & FLAG_HASH) *at++ = '#';
    if (piece.flags & FLAG_LEFT) *at++ = '-';
    if (piece.flags & FLAG_PLUS) *at++ = '+';
    if (piece.flags & FLAG_ZERO) *at++ = '0';
    if (piece.flags & FLAG_SPACE) *at++ = ' ';
    if (piece.width > 0)
        at = AppendDecimal(at, piece.width);
    if (piece.hasPrecision) {
        *at++ = '.';
        at = AppendDecimal(at, piece.precision);
    }
    if (piece.kind == KIND_INT64) {
        memcpy(at, "I64", 3);
        at += 3;
    } else if (piece.isShort) {
        *at++ = 'h';
    }
    *at++ = piece.type;
    *at = 0;

    size_t size = static_cast<size_t>(out.room) + 1;
    out.at[0] = 0;
    switch (piece.kind) {
    case KIND_INT:
        snprintf(out.at, size, item, piece.intValue);
        break;
    case KIND_INT64:
        snprintf(out.at, size, item, piece.int64Value);
        break;
    case KIND_POINTER:
        snprintf(out.at, size, item, piece.pointerValue);
        break;
    default:
        snprintf(out.at, size, item, piece.doubleValue);
        break;
    }
    // A run time that truncates without a terminator is cut here.
    out.at[out.room] = 0;
    out.Advance(lstrlenA(out.at));
}

void WritePiece(Output& out, const FormatPiece& piece)
{
    switch (piece.kind) {
    case KIND_LITERAL:
        out.Put(piece.literal, piece.literalBytes);
        break;
    case KIND_CHAR: {
        char byte = static_cast<char>(piece.intValue);
        WritePadded(out, piece, &byte, 1);
        break;
    }
    case KIND_WIDE_CHAR: {
        char bytes[8];
        WritePadded(out, piece, bytes, WideCharBytes(piece.intValue, bytes));
        break;
    }
    case KIND_STRING: {
        const char* text = piece.narrowText ? piece.narrowText : "(null)";
        WritePadded(out, piece, text, NarrowLength(text, piece));
        break;
    }
    case KIND_WIDE_STRING: {
        const wchar_t* wide = piece.wideText ? piece.wideText : L"(null)";
        int count = ConvertWide(wide, piece.hasPrecision ? piece.precision : INT_MAX, 0);
        PadBefore(out, piece, count);
        out.Advance(ConvertWide(wide, count < out.room ? count : out.room, out.at));
        PadAfter(out, piece, count);
        break;
    }
    case KIND_INT:
    case KIND_INT64:
    case KIND_POINTER:
    case KIND_FLOAT_EXP:
    case KIND_FLOAT_FIXED:
        WriteNumber(out, piece);
        break;
    case KIND_COUNT:
        // %n only takes its pointer: storing through it is what the Visual C++
        // run time refuses by default, and this string has no use for it.
        break;
    case KIND_NONE:
        break;
    }
}

void WriteFormat(char* block, int total, const char* format, va_list args)
{
    Output out = { block, total };
    va_list walk;
    va_copy(walk, args);
    FormatPiece piece;
    for (const char* at = format; (at = ReadPiece(at, &walk, piece)) != 0;)
        WritePiece(out, piece);
    va_end(walk);
    *out.at = 0;
}

}  // namespace

CFmtString::CFmtString() : text(sharedEmpty.text)
{
}

CFmtString::CFmtString(const CFmtString& other) : text(other.text)
{
    if (!IsSharedEmpty())
        InterlockedIncrement(&Header()->refCount);
}

CFmtString::~CFmtString()
{
    if (!IsSharedEmpty())
        Release(Header());
}

bool CFmtString::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool done = PrintfV(format, args);
    va_end(args);
    return done;
}

bool CFmtString::PrintfV(const char* format, va_list args)
{
    int total = MeasureFormat(format, args);
    char* block = ReserveWritable(total);
    if (!block)
        return false;
    // Only a total of 0 leaves the string on the shared empty block, which
    // already holds the empty text.
    if (!IsSharedEmpty())
        WriteFormat(block, total, format, args);
    CommitLength(-1);
    return true;
}

char* CFmtString::ReserveWritable(int minimumLength)
{
    BlockHeader* old = Header();
    if (old->refCount > 1 || minimumLength > old->capacity) {
        bool wasSharedEmpty = IsSharedEmpty();
        const char* oldText = text;
        int oldLength = old->length;
        if (!AllocateBlock(MaxOf(minimumLength, oldLength)))
            return 0;
        if (!IsSharedEmpty()) {
            memcpy(text, oldText, static_cast<size_t>(oldLength) + 1);
            Header()->length = oldLength;
        }
        if (!wasSharedEmpty)
            Release(old);
    }
    return text;
}

void CFmtString::CommitLength(int newLength)
{
    Unshare();
    if (IsSharedEmpty())
        return;  // its length is 0 for good
    if (newLength == -1)
        newLength = lstrlenA(text);
    Header()->length = newLength;
    text[newLength] = 0;
}

bool CFmtString::AllocateBlock(int length)
{
    if (length == 0) {
        text = sharedEmpty.text;
        return true;
    }
    if (length < 0 || length > INT_MAX - static_cast<int>(sizeof(BlockHeader)) - 1)
        return false;
    void* block = MemRealloc(0, sizeof(BlockHeader) + static_cast<size_t>(length) + 1);
    if (!block)
        return false;
    BlockHeader* header = static_cast<BlockHeader*>(block);
    header->refCount = 1;
    header->length = length;
    header->capacity = length;
    text = reinterpret_cast<char*>(header + 1);
    text[length] = 0;
    return true;
}

void CFmtString::Unshare()
{
    if (Header()->refCount <= 1)
        return;
    // The other strings keep the old block alive while it is copied.
    const char* oldText = text;
    int oldLength = Length();
    ResetToEmpty();
    if (AllocateBlock(oldLength) && !IsSharedEmpty())
        memcpy(text, oldText, static_cast<size_t>(oldLength) + 1);
}

void CFmtString::ResetToEmpty()
{
    if (IsSharedEmpty())
        return;
    Release(Header());
    text = sharedEmpty.text;
}

bool CFmtString::IsSharedEmpty() const
{
    return text == sharedEmpty.text;
}

void CFmtString::Release(BlockHeader* header)
{
    if (InterlockedDecrement(&header->refCount) <= 0)
        MemFree(header);
}

int CFmtString::MeasureFormat(const char* format, va_list args)
{
    int total = 0;
    va_list walk;
    va_copy(walk, args);
    FormatPiece piece;
    for (const char* at = format; (at = ReadPiece(at, &walk, piece)) != 0;)
        total = AddClamped(total, MeasurePiece(piece));
    va_end(walk);
    return total;
}

}  // namespace trellwick
