/*
 * Reduces a call to its AppError number; other exceptions pass through.
 */
#include "ErrorOf.h"

#include "base/AppError.h"

int errorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}
