#pragma once
// A variable changed for the length of a scope: it takes the new value when the guard is made
// and its old value back when the guard ends, however the scope is left (also by an exception).
#include <utility>

template <typename T> class TScopedValue {
public:
    TScopedValue(T& Variable, T Value)
        : FVariable(Variable), FOld(std::exchange(Variable, std::move(Value))) {}
    ~TScopedValue() { FVariable = std::move(FOld); }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& FVariable;
    T FOld;
};

// An action run when the guard ends, however the scope is left: for a change that is made
// through a setter rather than on a variable.
template <typename F> class TScopeExit {
public:
    explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FAction;
};

// A replaceable handler (a box, a dialog, the desktop opener) put in place by its setter for the
// life of the guard, the one before restored at its end: how tests put a recorder in place.
// Set puts its argument in place and returns the handler it replaces.
template <typename THandler, THandler (*Set)(THandler)> class TScopedHandler {
public:
    explicit TScopedHandler(THandler Handler) : FPrevious(Set(std::move(Handler))) {}
    ~TScopedHandler() { Set(std::move(FPrevious)); }
    TScopedHandler(const TScopedHandler&) = delete;
    TScopedHandler& operator=(const TScopedHandler&) = delete;

private:
    THandler FPrevious;
};
