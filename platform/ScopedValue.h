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
