// A table of Doubles by load case and equation (both from 1): load vectors,
// displacements and reactions of all load cases.
#pragma once

#include <utility>
#include <vector>

namespace korvel::analysis {

class CaseMatrix {
public:
    CaseMatrix() = default;
    CaseMatrix(int cases, int equations)
        : m_cases(cases), m_equations(equations), m_values(static_cast<std::size_t>(cases) * equations, 0.0)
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
    std::vector<double> TakeValues()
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
    std::vector<double> m_values;
};

}  // namespace korvel::analysis
