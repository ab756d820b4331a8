/* qemu-gaps.c: preloaded (/etc/ld.so.preload) into every process of the i386
 * root, where each runs under qemu-user 7.2, to close the three gaps of that
 * emulation that keep 32-bit Wine from working:
 *
 * 1. mmap: MAP_FIXED_NOREPLACE is not understood, so Wine's reservation of
 *    its address space never gets a range and splits down to 64 KiB pieces:
 *    about 300,000 calls and a minute per process start. Here it gets the
 *    kernel's meaning: the mapping lands at the address asked for, or the call
 *    fails with EEXIST.
 * 2. Signal frames: the trap number is always -1, and Wine's i386 fault
 *    handlers tell a page fault from an illegal instruction by it. The
 *    handlers that a program installs for the fault signals are called
 *    through one that fills the number in from the signal and its code.
 * 3. Thread data: qemu keeps one GDT for all threads, so the thread-local
 *    storage entries of set_thread_area() are shared and the last thread
 *    created wins: a thread that reloads %gs (Wine does in every signal
 *    handler and on every return from Windows code) gets another thread's
 *    data. Here every thread's libc selector lives in an LDT entry of its own,
 *    and the free GDT entries are taken, so that Wine, whose
 *    set_thread_area(-1) then fails, keeps each thread's TEB in the LDT too.
 *
 * The code that runs before a fault handler (fill_trap_number) must not touch
 * thread-local storage: it may run with another thread's %gs. Hence
 * -fno-stack-protector (the canary is read through %gs) and no errno there.
 */
#define _GNU_SOURCE
#include <asm/ldt.h>
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

/* ---- 1. mmap with MAP_FIXED_NOREPLACE ------------------------------------ */

static void* map(void* addr, size_t length, int prot, int flags, int fd, long long offset) {
    if (offset & 4095) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    /* mmap2 takes the offset in pages. */
    long got = syscall(SYS_mmap2, addr, length, prot, flags, fd, (unsigned long)(offset >> 12));
    return got == -1 ? MAP_FAILED : (void*)got;
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
    if (!(flags & MAP_FIXED_NOREPLACE)) return map(addr, length, prot, flags, fd, offset);
    /* The address as a hint: where it is free the mapping lands there. */
    void* got = map(addr, length, prot, flags & ~(MAP_FIXED_NOREPLACE | MAP_FIXED), fd, offset);
    if (got != MAP_FAILED && got != addr) {
        syscall(SYS_munmap, got, length);
        errno = EEXIST;
        return MAP_FAILED;
    }
    return got;
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    return mmap64(addr, length, prot, flags, fd, offset);
}

/* ---- 2. trap numbers in signal frames ------------------------------------ */

typedef void (*InfoHandler)(int, siginfo_t*, void*);

/* The handlers that the program installed for the fault signals. */
static InfoHandler fault_handlers[NSIG];

static int IsFaultSignal(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP;
}

/* The x86 exception that raised the signal, as the kernel reports it. */
static int TrapNumber(int sig, int code) {
    switch (sig) {
        case SIGSEGV:
            return code == SEGV_MAPERR || code == SEGV_ACCERR ? 14 /* page fault */
                                                              : 13 /* protection fault */;
        case SIGBUS:
            return 14;
        case SIGILL:
            return 6; /* invalid opcode */
        case SIGFPE:
            return code == FPE_INTDIV ? 0 : code == FPE_INTOVF ? 4 : 16 /* x87 error */;
        case SIGTRAP:
            return code == TRAP_TRACE ? 1 /* single step */ : 3 /* breakpoint */;
        default:
            return -1;
    }
}

static void fill_trap_number(int sig, siginfo_t* info, void* context) {
    ucontext_t* uc = context;
    if (uc->uc_mcontext.gregs[REG_TRAPNO] == -1)
        uc->uc_mcontext.gregs[REG_TRAPNO] = TrapNumber(sig, info->si_code);
    fault_handlers[sig](sig, info, context);
}

static int (*real_sigaction)(int, const struct sigaction*, struct sigaction*);

int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
    if (!real_sigaction) real_sigaction = dlsym(RTLD_NEXT, "sigaction");
    if (sig <= 0 || sig >= NSIG || !IsFaultSignal(sig)) return real_sigaction(sig, act, old);

    const InfoHandler previous = fault_handlers[sig];
    struct sigaction wrapped;
    if (act && (act->sa_flags & SA_SIGINFO) && act->sa_handler != SIG_DFL &&
        act->sa_handler != SIG_IGN) {
        wrapped = *act;
        fault_handlers[sig] = act->sa_sigaction;
        wrapped.sa_sigaction = fill_trap_number;
        act = &wrapped;
    }
    const int result = real_sigaction(sig, act, old);
    /* The caller sees its own handler, not the one in between. */
    if (result == 0 && old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == fill_trap_number)
        old->sa_sigaction = previous;
    return result;
}

/* ---- 3. a libc selector of its own for every thread ---------------------- */

/* LDT entries for the threads' libc data. Wine keeps its own from 512 up
 * when libc's %gs is in the LDT. */
enum { kFirstSlot = 16, kSlotEnd = 512 };

/* The kernel thread that holds each slot; 0: never used, -1: being handed out. */
static pid_t slot_owner[kSlotEnd];
/* A GDT entry of ours, through which a new thread is created (libc's clone
 * writes the new thread's data into the entry of the creator's %gs). */
static int spare_entry = -1;
static int threads_moved;
static int creating; /* a lock: one thread is created at a time */

static unsigned short GetGs(void) {
    unsigned short selector;
    __asm__ volatile("movw %%gs,%0" : "=r"(selector));
    return selector;
}

static void SetGs(unsigned short selector) {
    __asm__ volatile("movw %0,%%gs" ::"r"(selector) : "memory");
}

/* The thread's libc data: its first word points to itself. */
static void* ThreadData(void) {
    void* data;
    __asm__ volatile("movl %%gs:0,%0" : "=r"(data));
    return data;
}

static struct user_desc DataSegment(unsigned int entry, void* base) {
    struct user_desc d;
    memset(&d, 0, sizeof d);
    d.entry_number = entry;
    d.base_addr = (unsigned int)(uintptr_t)base;
    d.limit = 0xfffff;
    d.seg_32bit = 1;
    d.limit_in_pages = 1;
    d.useable = 1;
    return d;
}

static pid_t ThreadId(void) {
    return (pid_t)syscall(SYS_gettid);
}

/* Points the calling thread's %gs at an LDT entry that holds its own data. */
static int MoveToSlot(int slot) {
    struct user_desc d = DataSegment((unsigned int)slot, ThreadData());
    if (syscall(SYS_modify_ldt, 0x11, &d, sizeof d) != 0) return -1;
    SetGs((unsigned short)(slot << 3 | 7));
    slot_owner[slot] = ThreadId();
    return 0;
}

/* A slot never used, else one whose thread has ended. */
static int TakeSlot(void) {
    for (int slot = kFirstSlot; slot < kSlotEnd; ++slot)
        if (slot_owner[slot] == 0) return slot_owner[slot] = -1, slot;
    const pid_t process = getpid();
    for (int slot = kFirstSlot; slot < kSlotEnd; ++slot)
        if (slot_owner[slot] > 0 && syscall(SYS_tgkill, process, slot_owner[slot], 0) != 0 &&
            errno == ESRCH)
            return slot_owner[slot] = -1, slot;
    return -1;
}

static void Lock(void) {
    while (__atomic_exchange_n(&creating, 1, __ATOMIC_ACQUIRE)) sched_yield();
}

static void Unlock(void) {
    __atomic_store_n(&creating, 0, __ATOMIC_RELEASE);
}

struct ThreadStart {
    void* (*routine)(void*);
    void* arg;
    int slot;
    sigset_t mask;
    int moved;
};

static void* StartOnOwnSlot(void* param) {
    struct ThreadStart* start = param;
    void* (*const routine)(void*) = start->routine;
    void* const arg = start->arg;
    const sigset_t mask = start->mask;
    /* Still on the spare GDT entry, which holds this thread's data until the
     * creator lets the next thread be made. */
    MoveToSlot(start->slot);
    __atomic_store_n(&start->moved, 1, __ATOMIC_RELEASE);
    pthread_sigmask(SIG_SETMASK, &mask, NULL);
    return routine(arg);
}

static int (*real_pthread_create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*),
                   void* arg) {
    if (!real_pthread_create) real_pthread_create = dlsym(RTLD_NEXT, "pthread_create");
    if (!threads_moved) return real_pthread_create(thread, attr, routine, arg);

    struct ThreadStart start = {routine, arg, -1, {{0}}, 0};
    /* No signal between here and the return to our own selector: a signal
     * handler's return reloads %gs, which meanwhile names the new thread's data.
     * The new thread gets the caller's mask back once it has moved. */
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &start.mask);
    Lock();
    start.slot = TakeSlot();
    if (start.slot < 0) {
        Unlock();
        pthread_sigmask(SIG_SETMASK, &start.mask, NULL);
        return EAGAIN;
    }
    const unsigned short own = GetGs();
    struct user_desc spare = DataSegment((unsigned int)spare_entry, ThreadData());
    syscall(SYS_set_thread_area, &spare);
    SetGs((unsigned short)(spare_entry << 3 | 3));
    const int result = real_pthread_create(thread, attr, StartOnOwnSlot, &start);
    SetGs(own);
    if (result == 0) {
        while (!__atomic_load_n(&start.moved, __ATOMIC_ACQUIRE)) sched_yield();
    } else {
        slot_owner[start.slot] = 0;
    }
    Unlock();
    pthread_sigmask(SIG_SETMASK, &start.mask, NULL);
    return result;
}

/* A forked child goes on as one thread, with a new thread id, on the slot of
 * the thread that forked; the other threads' slots are free there. */
static void AfterFork(void) {
    creating = 0;
    const unsigned short gs = GetGs();
    if (gs & 4) slot_owner[gs >> 3] = ThreadId();
}

__attribute__((constructor)) static void CloseThreadDataGap(void) {
    /* Take every free GDT entry for thread data. */
    for (int taken = 0; taken < 3; ++taken) {
        struct user_desc d = DataSegment((unsigned int)-1, NULL);
        if (syscall(SYS_set_thread_area, &d) != 0) break;
        if (spare_entry < 0) spare_entry = (int)d.entry_number;
    }
    if (spare_entry < 0) return;
    if (MoveToSlot(kFirstSlot) != 0) return;
    pthread_atfork(NULL, NULL, AfterFork);
    threads_moved = 1;
}
