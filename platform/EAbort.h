#pragma once
#include <stdexcept>

// The silent abort exception: it stops the operation that raised it, and the application's
// default error handling shows nothing for it.
class EAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
