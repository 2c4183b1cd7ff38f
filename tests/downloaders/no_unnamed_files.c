/* Loaded into a tool by LD_PRELOAD: every open of an unnamed file
   (O_TMPFILE) fails as on a file system that has none, with EOPNOTSUPP,
   or EISDIR when NO_UNNAMED_FILES_ERRNO says so (as older kernels answer);
   every other open goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

/* Returns 1 with errno already set, so that a wrapper can return -1 at once; 0 leaves errno alone
   and lets the open go on. */
static int refused(int flags) {
    /* O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared: a plain O_DIRECTORY
       open shares that bit and must still pass. */
    if ((flags & O_TMPFILE) != O_TMPFILE) return 0;
    const char* e = getenv("NO_UNNAMED_FILES_ERRNO");
    errno = e && strcmp(e, "EISDIR") == 0 ? EISDIR : EOPNOTSUPP;
    return 1;
}

static mode_t mode_of(int flags, va_list args) {
    /* Callers pass a mode only with these flags; reading an argument that was not passed is
       undefined, so 0 stands in. */
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

/* RTLD_NEXT finds the definition after this library's own; calling the name directly would come
   back here without end. The mode is always handed on, 0 when the caller gave none. */
#define OPEN(name)                                                              \
    int name(const char* path, int flags, ...) {                                \
        va_list args;                                                           \
        va_start(args, flags);                                                  \
        mode_t mode = mode_of(flags, args);                                     \
        va_end(args);                                                           \
        if (refused(flags)) return -1;                                          \
        int (*next)(const char*, int, ...) = dlsym(RTLD_NEXT, #name);           \
        return next(path, flags, mode);                                         \
    }
#define OPENAT(name)                                                            \
    int name(int dir, const char* path, int flags, ...) {                       \
        va_list args;                                                           \
        va_start(args, flags);                                                  \
        mode_t mode = mode_of(flags, args);                                     \
        va_end(args);                                                           \
        if (refused(flags)) return -1;                                          \
        int (*next)(int, const char*, int, ...) = dlsym(RTLD_NEXT, #name);      \
        return next(dir, path, flags, mode);                                    \
    }

/* The 64-bit variants are symbols of their own, so each needs its wrapper, and #name makes each
   look up its own successor. */
OPEN(open)
OPEN(open64)
OPENAT(openat)
OPENAT(openat64)
