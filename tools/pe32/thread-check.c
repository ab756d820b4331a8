/* thread-check.c: run inside the i386 root after its preload library changes.
 * Threads, some made by other threads, each reload %gs over and over (as Wine
 * does in every signal handler) and check that they still see their own
 * thread data. Exits 1 and says so if any does not. */
#include <pthread.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>

enum { kThreads = 8, kRounds = 20000 };

static __thread int own_id = -1;
static int failures;

static void ReloadGs(void) {
    __asm__ volatile("movw %%gs,%%ax\n\tmovw %%ax,%%gs" ::: "eax", "memory");
}

static void* Worker(void* param) {
    const int id = (int)(intptr_t)param;
    own_id = id;
    const pthread_t self = pthread_self();
    pthread_t child;
    const int made = id < kThreads / 2 && pthread_create(&child, NULL, Worker,
                                                         (void*)(intptr_t)(id + kThreads / 2)) == 0;
    for (int round = 0; round < kRounds; ++round) {
        ReloadGs();
        if (own_id != id || !pthread_equal(pthread_self(), self)) {
            __atomic_add_fetch(&failures, 1, __ATOMIC_RELAXED);
            break;
        }
        if (round % 1000 == 0) sched_yield();
    }
    if (made) pthread_join(child, NULL);
    return NULL;
}

int main(void) {
    pthread_t threads[kThreads / 2];
    for (int i = 0; i < kThreads / 2; ++i)
        if (pthread_create(&threads[i], NULL, Worker, (void*)(intptr_t)i) != 0) {
            puts("thread-check: cannot create a thread");
            return 1;
        }
    for (int i = 0; i < kThreads / 2; ++i) pthread_join(threads[i], NULL);
    ReloadGs();
    if (own_id != -1) ++failures;
    if (failures) {
        printf("thread-check: %d of %d threads saw another thread's data\n", failures,
               kThreads + 1);
        return 1;
    }
    return 0;
}
