// memcpy, memmove, memset and memcmp: g++ calls them even in freestanding
// code (structure copies, zero-filling). DS = ES = SS throughout the program.
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count)
{
    void* d = destination;
    asm volatile("rep movsb"
                 : "+D"(d), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    if (destination <= source || static_cast<const char*>(source) + count <= destination)
        return memcpy(destination, source, count);
    // Overlapping with the destination above: copy from the end down.
    void* d = static_cast<char*>(destination) + count - 1;
    const void* s = static_cast<const char*>(source) + count - 1;
    asm volatile("std\n\trep movsb\n\tcld"
                 : "+D"(d), "+S"(s), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    void* d = destination;
    asm volatile("rep stosb"
                 : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return destination;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(a);
    const uint8_t* q = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    }
    return 0;
}

}  // extern "C"
