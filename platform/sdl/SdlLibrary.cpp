#include "SdlLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#ifdef LH_SDL_AT_RUN_TIME
#include <dlfcn.h>
#endif

namespace lh::SdlLibrary {

#ifdef LH_SDL_AT_RUN_TIME
namespace {

struct Loaded {
    std::once_flag started, loaded;
    std::thread loader;
    void* handle = nullptr;
    std::string error;

    void Load() {
        std::call_once(loaded, [this] {
            // RTLD_GLOBAL: SDL_image and the mixer, loaded later, find SDL's functions as if it were linked.
            handle = dlopen(DefaultFile, RTLD_NOW | RTLD_GLOBAL);
            if (!handle) error = std::string("the SDL2 library cannot be loaded: ") + dlerror();
        });
    }
};

Loaded& Library() {
    // Never destroyed: static destructors of other files may still call SDL while the game ends.
    static Loaded* library = new Loaded;
    return *library;
}

}  // namespace

void StartLoading(std::initializer_list<const char*> after) {
    Loaded& l = Library();
    std::call_once(l.started, [&l, after] {
        try {
            // The thread touches nothing but the loader's own state, which is never destroyed: the game
            // may end (a content error) while it still loads.
            l.loader = std::thread([&l, files = std::vector<const char*>(after)] {
                l.Load();
                if (l.handle)
                    for (const char* file : files) dlopen(file, RTLD_NOW | RTLD_GLOBAL);
            });
            l.loader.detach();
        } catch (const std::system_error&) {
            // No thread to be had: the first call loads it.
        }
    });
}

bool Ready(std::string& error) {
    Loaded& l = Library();
    l.Load();
    error = l.error;
    return l.handle != nullptr;
}

bool AtRunTime() { return true; }

void* LoadFunction(const char* file, const char* name, std::string& error) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = std::string("the SDL2 library cannot be loaded: ") + dlerror();
        return nullptr;
    }
    dlerror();
    void* function = dlsym(handle, name);
    if (!function) error = std::string(file) + " lacks " + name + " (SDL 2.0.18 or later is needed)";
    return function;
}

// The first call of an SDL function comes here, from the jump that stands for it, with the record of its
// slot and name; the slot then holds the library's function, so later calls jump straight to it.
extern "C" __attribute__((visibility("hidden"), used)) void* lh_sdl_resolve(void** record) {
    const char* name = static_cast<const char*>(record[1]);
    std::string error;
    void* function = nullptr;
    if (Ready(error)) {
        function = dlsym(Library().handle, name);
        if (!function) error = std::string(DefaultFile) + " lacks " + name + " (SDL 2.0.18 or later is needed)";
    }
    if (!function) {
        // Where the game checks Ready before its first SDL call this cannot happen; a call elsewhere has
        // no way to go on, so the game ends with the reason rather than jumping to nothing.
        std::fflush(stdout);
        std::fprintf(stderr, "littlehands: %s\n", error.c_str());
        std::_Exit(1);
    }
    __atomic_store_n(record, function, __ATOMIC_RELEASE);
    return function;
}

// Each SDL function: a jump through its slot, which starts out pointing at a stub that hands the slot's
// record (the slot, then the name) to lh_sdl_resolve with the call's arguments kept, and jumps on to what
// that returns. Each in sections of its own, so the link keeps only the functions the game calls.
#define LH_SDL_CALL(name)                                                   \
    __asm__(".pushsection .text.lh_sdl." #name ",\"ax\",@progbits\n"        \
            ".globl " #name "\n"                                            \
            ".type " #name ",@function\n" #name ":\n"                       \
            "    jmp *lh_sdl_record_" #name "(%rip)\n"                      \
            "lh_sdl_stub_" #name ":\n"                                      \
            "    leaq lh_sdl_record_" #name "(%rip), %r11\n"                \
            "    jmp lh_sdl_resolve_and_go\n"                               \
            ".size " #name ", .-" #name "\n"                                \
            ".popsection\n"                                                 \
            ".pushsection .data.lh_sdl." #name ",\"aw\",@progbits\n"        \
            ".p2align 3\n"                                                  \
            "lh_sdl_record_" #name ":\n"                                    \
            "    .quad lh_sdl_stub_" #name "\n"                             \
            "    .quad lh_sdl_name_" #name "\n"                             \
            ".popsection\n"                                                 \
            ".pushsection .rodata.lh_sdl." #name ",\"a\",@progbits\n"       \
            "lh_sdl_name_" #name ":\n"                                      \
            "    .asciz \"" #name "\"\n"                                    \
            ".popsection\n");
#include "SdlCalls.inc"
#undef LH_SDL_CALL

// Keeps every register a call may pass arguments in (and %al, the count of vector registers a call with
// a variable argument list passes), asks lh_sdl_resolve for the function and jumps to it as if called.
__asm__(".pushsection .text.lh_sdl_resolve_and_go,\"ax\",@progbits\n"
        ".p2align 4\n"
        "lh_sdl_resolve_and_go:\n"
        "    pushq %rbp\n"
        "    movq %rsp, %rbp\n"
        "    pushq %rdi\n"
        "    pushq %rsi\n"
        "    pushq %rdx\n"
        "    pushq %rcx\n"
        "    pushq %r8\n"
        "    pushq %r9\n"
        "    pushq %rax\n"
        "    pushq %r11\n"
        "    subq $128, %rsp\n"
        "    movdqu %xmm0, 0(%rsp)\n"
        "    movdqu %xmm1, 16(%rsp)\n"
        "    movdqu %xmm2, 32(%rsp)\n"
        "    movdqu %xmm3, 48(%rsp)\n"
        "    movdqu %xmm4, 64(%rsp)\n"
        "    movdqu %xmm5, 80(%rsp)\n"
        "    movdqu %xmm6, 96(%rsp)\n"
        "    movdqu %xmm7, 112(%rsp)\n"
        "    movq %r11, %rdi\n"
        "    call lh_sdl_resolve\n"
        "    movq %rax, %r11\n"
        "    movdqu 0(%rsp), %xmm0\n"
        "    movdqu 16(%rsp), %xmm1\n"
        "    movdqu 32(%rsp), %xmm2\n"
        "    movdqu 48(%rsp), %xmm3\n"
        "    movdqu 64(%rsp), %xmm4\n"
        "    movdqu 80(%rsp), %xmm5\n"
        "    movdqu 96(%rsp), %xmm6\n"
        "    movdqu 112(%rsp), %xmm7\n"
        "    addq $136, %rsp\n"
        "    popq %rax\n"
        "    popq %r9\n"
        "    popq %r8\n"
        "    popq %rcx\n"
        "    popq %rdx\n"
        "    popq %rsi\n"
        "    popq %rdi\n"
        "    popq %rbp\n"
        "    jmp *%r11\n"
        ".popsection\n");

#else

void StartLoading(std::initializer_list<const char*>) {}
bool Ready(std::string&) { return true; }
bool AtRunTime() { return false; }
void* LoadFunction(const char*, const char*, std::string& error) {
    error = "SDL is linked in this build";
    return nullptr;
}

#endif

}  // namespace lh::SdlLibrary
