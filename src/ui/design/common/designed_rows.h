// The rows of a design member list as its last run (or its opening) showed
// them: the list shows a ratio only beside a row that still holds them, so
// that a value typed since never stands beside a ratio designed without it.
#pragma once

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/qt/flex_grid.h"

namespace korvel::ui {

class DesignedRows {
public:
    void Clear() { m_rows.clear(); }
    bool Empty() const { return m_rows.empty(); }

    // Notes the data cells of every row of the grid as they stand.
    void Note(const korvel::platform::FlexGrid& grid)
    {
        m_rows.assign(static_cast<std::size_t>(std::max(grid.Rows(), 1)), {});
        for (int r = 1; r < grid.Rows(); ++r) {
            std::vector<QString>& row = m_rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < grid.Cols(); ++c) row.push_back(grid.TextMatrix(r, c));
        }
    }

    // Whether row r still shows what it showed when noted, the `ignored`
    // columns aside (the ratio, and whether the member is in the next run).
    bool Holds(const korvel::platform::FlexGrid& grid, int r, std::initializer_list<int> ignored) const
    {
        if (r < 1 || r >= static_cast<int>(m_rows.size())) return false;
        const std::vector<QString>& row = m_rows[static_cast<std::size_t>(r)];
        if (static_cast<int>(row.size()) != grid.Cols()) return false;
        for (int c = 1; c < grid.Cols(); ++c) {
            if (std::find(ignored.begin(), ignored.end(), c) != ignored.end()) continue;
            if (grid.TextMatrix(r, c) != row[static_cast<std::size_t>(c)]) return false;
        }
        return true;
    }

    // The text cell (r, c) showed when noted.
    QString Text(int r, int c) const
    {
        if (r < 1 || r >= static_cast<int>(m_rows.size())) return {};
        const std::vector<QString>& row = m_rows[static_cast<std::size_t>(r)];
        return c >= 0 && c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : QString();
    }

private:
    std::vector<std::vector<QString>> m_rows;
};

// Marks the list's own writing of its rows (as against an edit) while it
// lasts, however the writing ends.
class OwnRowWriting {
public:
    explicit OwnRowWriting(bool& flag) : m_flag(flag) { m_flag = true; }
    ~OwnRowWriting() { m_flag = false; }
    OwnRowWriting(const OwnRowWriting&) = delete;
    OwnRowWriting& operator=(const OwnRowWriting&) = delete;

private:
    bool& m_flag;
};

// Shows `text` in column c of every data row.
inline void FillColumn(korvel::platform::FlexGrid& grid, int c, const QString& text)
{
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, c) != text) grid.setTextMatrix(r, c, text);
}

}  // namespace korvel::ui
