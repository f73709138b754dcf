// What the design families' records share: the blank marker of a load-case
// value and the two-index array and vector entry read through checked
// access (an index out of range raises KorvelError 9).
#pragma once

#include <cstddef>
#include <vector>

namespace korvel::design {

// Marks an entry of AxialCorr and of Forces components 7 and 9 that holds no
// typed value; compared for exact equality.
inline constexpr double BlankCaseValue = -123456789.0123;

// A growable two-index array with bounds 0..rows-1, 0..cols-1.
template <typename T>
class Table2 {
public:
    Table2() = default;
    Table2(std::size_t rows, std::size_t cols, T fill = T{}) { Resize(rows, cols, fill); }
    // Discards the contents and sizes the array anew, every entry `fill`.
    void Resize(std::size_t rows, std::size_t cols, T fill = T{}) {
        m_rows = rows;
        m_cols = cols;
        m_data.assign(rows * cols, fill);
    }
    std::size_t Rows() const { return m_rows; }
    std::size_t Cols() const { return m_cols; }
    T& At(std::size_t r, std::size_t c) { return m_data[Offset(r, c)]; }
    const T& At(std::size_t r, std::size_t c) const { return m_data[Offset(r, c)]; }

private:
    std::size_t Offset(std::size_t r, std::size_t c) const;
    std::size_t m_rows = 0;
    std::size_t m_cols = 0;
    std::vector<T> m_data;
};

// Raises KorvelError 9 (subscript out of range).
[[noreturn]] void ThrowSubscript(std::size_t r, std::size_t c);

template <typename T>
std::size_t Table2<T>::Offset(std::size_t r, std::size_t c) const {
    if (r >= m_rows || c >= m_cols) ThrowSubscript(r, c);
    return r * m_cols + c;
}

// Checked element of a vector (KorvelError 9 when out of range).
template <typename V>
auto& Item(V& v, std::size_t i) {
    if (i >= v.size()) ThrowSubscript(i, 0);
    return v[i];
}

}  // namespace korvel::design
