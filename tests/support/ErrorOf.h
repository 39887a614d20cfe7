#pragma once
// The error number a call raises.

#include <functional>

// The number of the AppError `f` throws; 0 when it returns.
int errorOf(const std::function<void()> &f);
