#pragma once
// A service that may be given (a test's fake) or else the program's own.

template <class T, class Standard> T &givenOr(T *given, Standard &standard) {
    if (given)
        return *given;
    return standard;
}
