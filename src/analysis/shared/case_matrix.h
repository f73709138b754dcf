// A table of Doubles by load case and equation (both from 1): load vectors,
// displacements and reactions of all load cases.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace korvel::analysis {

// An allocator whose elements made without a value are left unset (default
// initialised), so that a large table that is written over whole at once is
// not filled with zeros first. Elements made from a value get it.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Doubles whose room, made without values (DoubleValues(n), resize(n)), is
// left unset: for tables that are written over whole before they are read.
using DoubleValues = std::vector<double, UnsetAllocator<double>>;

class CaseMatrix {
public:
    // The values of a table made with Unset are set by its maker before
    // they are read.
    struct Unset {};

    CaseMatrix() = default;
    CaseMatrix(int cases, int equations)
        : m_cases(cases), m_equations(equations), m_values(static_cast<std::size_t>(cases) * equations, 0.0)
    {
    }
    CaseMatrix(int cases, int equations, Unset)
        : m_cases(cases), m_equations(equations), m_values(static_cast<std::size_t>(cases) * equations)
    {
    }
    int Cases() const { return m_cases; }
    int Equations() const { return m_equations; }
    double& operator()(int loadCase, int equation) { return m_values[Index(loadCase, equation)]; }
    double operator()(int loadCase, int equation) const { return m_values[Index(loadCase, equation)]; }
    // All values, load case by load case.
    double* Data() { return m_values.data(); }
    const double* Data() const { return m_values.data(); }
    std::size_t Size() const { return m_values.size(); }
    // The values' storage, handed over whole; the table is left empty.
    DoubleValues TakeValues()
    {
        m_cases = 0;
        m_equations = 0;
        return std::move(m_values);
    }

private:
    std::size_t Index(int loadCase, int equation) const
    {
        return static_cast<std::size_t>(loadCase - 1) * m_equations + (equation - 1);
    }
    int m_cases = 0;
    int m_equations = 0;
    DoubleValues m_values;
};

}  // namespace korvel::analysis
