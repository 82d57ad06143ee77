// Replacement of the global operator new and delete. Every block carries a
// header that says whether it was allocated while counting, so a block made
// before counting started is never subtracted.

#include "countingnew.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long session = 0;  // number of the current counting session, from 1
long requested = 0;
long live = 0;
long failon = 0;

// The session a block was counted in, 0 for none; the union keeps the block
// after it aligned as malloc's blocks are.
union Header {
    long session;
    std::max_align_t align;
};

void* allocate(std::size_t n)
{
    long counted = counting ? session : 0;
    if (counted != 0) {
        ++requested;
        if (requested == failon)
            throw std::bad_alloc();
    }
    void* p = std::malloc(sizeof(Header) + (n == 0 ? 1 : n));
    if (p == nullptr)
        throw std::bad_alloc();
    Header* h = static_cast<Header*>(p);
    h->session = counted;
    if (counted != 0)
        ++live;
    return h + 1;
}

void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    Header* h = static_cast<Header*>(p) - 1;
    if (counting && h->session == session)
        --live;
    std::free(h);
}

}  // namespace

void startcounting(long failat)
{
    ++session;
    requested = 0;
    live = 0;
    failon = failat;
    counting = true;
}

void stopcounting()
{
    counting = false;
}

long allocations()
{
    return requested;
}

long liveblocks()
{
    return live;
}

void* operator new(std::size_t n)
{
    return allocate(n);
}

void* operator new[](std::size_t n)
{
    return allocate(n);
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
