/*
 * Edits the grid as plain texts while each row position stays tied to the same position in the
 * element table. Inserting and deleting move whole rows, headings included, so both restore the
 * row count and then call RcRenumberRows to write column 0 again. Block edits go through ForBlock,
 * which keeps them off the caption row and the heading column. The hand-over functions share one
 * column walk, by which a row's texts go out to the dialog and its answer comes back.
 */
#include "design/rc/rc_member_edits.h"

#include <algorithm>

#include "platform/numtext.h"

namespace korvel::design::rc {

namespace {

// An empty grid gives -1, which makes the row loops and range tests below come out empty.
int LastRow(const RcGridTexts& rows) { return static_cast<int>(rows.size()) - 1; }

// The widest row counts, so a new row gets every column even when some rows are shorter.
std::size_t Width(const RcGridTexts& rows) {
    std::size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return w;
}

// Inner blanks go as well: "1 2" becomes "12". Only the plain space is removed.
std::string NoBlanks(std::string_view text) {
    std::string out;
    for (char ch : text)
        if (ch != ' ') out += ch;
    return out;
}

template <typename Apply>
void ForBlock(RcGridTexts& rows, int r1, int c1, int r2, int c2, Apply apply) {
    // The ends are put in order before they are clipped. For rows 5 to 0 this gives 1 to 5;
    // clipping first would leave 0 as the lower end and change the caption row.
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 1);
    c1 = std::max(c1, 1);
    r2 = std::min(r2, LastRow(rows));
    for (int r = r1; r <= r2; ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        for (int c = c1; c <= c2 && static_cast<std::size_t>(c) < row.size(); ++c)
            row[static_cast<std::size_t>(c)] = apply(row[static_cast<std::size_t>(c)]);
    }
}

}  // namespace

void RcRenumberRows(RcGridTexts& rows, const core::AnalysisModelRec& model, int from, int to) {
    const int last = LastRow(rows);
    if (from <= 0) from = 1;
    if (to <= 0 || to > last) to = last;
    const auto& elements = model.Elements;
    const int count = model.ElementCount;
    for (int i = from; i <= to; ++i) {
        auto& row = rows[static_cast<std::size_t>(i)];
        if (row.empty()) row.resize(1);
        // Both the element count and the real length of the table are tested, as the table is
        // indexed from 1 and may be shorter than the count says.
        row[0] = (i <= count && static_cast<std::size_t>(i) < elements.size())
                     ? numtext::ShortForm(elements[static_cast<std::size_t>(i)].Elem)
                     : std::string();
    }
}

void RcInsertRow(RcGridTexts& rows, const core::AnalysisModelRec& model, int r) {
    const int last = LastRow(rows);
    if (r < 1 || r > last) return;
    // With rows 1 to 5 and r = 2, the old rows 2 to 4 become 3 to 5 and the old row 5 is lost.
    rows.insert(rows.begin() + r, std::vector<std::string>(Width(rows)));
    rows.pop_back();
    RcRenumberRows(rows, model, r, last);
}

void RcDeleteRows(RcGridTexts& rows, const core::AnalysisModelRec& model, int a, int b) {
    if (a > b) std::swap(a, b);
    const int last = LastRow(rows);
    a = std::max(a, 1);
    b = std::min(b, last);
    if (a > b) return;
    // Taken before the erase, since the widest row may be among those removed.
    const std::size_t width = Width(rows);
    rows.erase(rows.begin() + a, rows.begin() + b + 1);
    for (int i = a; i <= b; ++i) rows.emplace_back(width);
    RcRenumberRows(rows, model, a, last);
}

std::string RcAssignedText(std::string_view typed) { return NoBlanks(typed); }

std::string RcAddedText(std::string_view cell, std::string_view typed) {
    // An empty cell adds as 0, so "" plus "5" gives "5".
    return NoBlanks(numtext::ShortForm(numtext::Val(cell) + numtext::Val(typed)));
}

void RcAssignBlock(RcGridTexts& rows, int r1, int c1, int r2, int c2, std::string_view typed) {
    const std::string text = RcAssignedText(typed);
    ForBlock(rows, r1, c1, r2, c2, [&](const std::string&) { return text; });
}

void RcAddBlock(RcGridTexts& rows, int r1, int c1, int r2, int c2, std::string_view typed) {
    ForBlock(rows, r1, c1, r2, c2, [&](const std::string& cell) { return RcAddedText(cell, typed); });
}

int RcRowOfElement(const RcGridTexts& rows, int elementNumber) {
    // The heading is compared as text, so it must be in the same short form that RcRenumberRows
    // writes.
    const std::string key = numtext::ShortForm(elementNumber);
    for (int r = 1; r <= LastRow(rows); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        if (!row.empty() && row[0] == key) return r;
    }
    return 0;
}

std::vector<int> RcHandOverColumns(std::string_view kindText, int columnCount) {
    if (kindText == "柱") {
        std::vector<int> walk;
        // With 10 columns a "柱" row walks 0, 3, 4, 5, 9. Both walks begin with 0 and 3, so BUF2 is
        // the kind in either case.
        for (int c = 0; c < columnCount; ++c)
            if (c != 1 && c != 2 && (c < 6 || c > 8)) walk.push_back(c);
        return walk;
    }
    return {0, 3, 4, 5, 6, 7, 8};
}

std::vector<std::string> RcHandOverTexts(const RcGridTexts& rows, int r, int columnCount) {
    std::vector<std::string> buf(1);
    if (r < 1 || r > LastRow(rows)) return buf;
    const auto& row = rows[static_cast<std::size_t>(r)];
    const auto cell = [&row](int c) {
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : std::string();
    };
    for (int c : RcHandOverColumns(cell(3), columnCount)) buf.push_back(NoBlanks(cell(c)));
    return buf;
}

void RcTakeBackHandOver(RcGridTexts& rows, int r, int columnCount, std::string_view passedKind,
                        const std::vector<std::string>& answer) {
    if (r < 1 || r > LastRow(rows)) return;
    auto& row = rows[static_cast<std::size_t>(r)];
    std::size_t n = 0;
    // The walk follows the kind that was passed, not the answer, whose entry 2 may hold another
    // kind.
    for (int c : RcHandOverColumns(passedKind, columnCount)) {
        // Counted before the skip, so a column the row lacks still uses up its answer and the
        // later ones stay in step.
        ++n;
        if (static_cast<std::size_t>(c) >= row.size()) continue;
        row[static_cast<std::size_t>(c)] = n < answer.size() ? answer[n] : std::string();
    }
}

std::string RcSwitchedSkipText(std::string_view text) { return text == "実行" ? "" : "実行"; }

std::string RcSwitchedKindText(std::string_view text) { return text == "梁" ? "柱" : "梁"; }

void RcSwitchAllSkips(RcGridTexts& rows) {
    if (LastRow(rows) < 1 || rows[1].size() < 2) return;
    // Row 1 decides for all: "実行" in row 1 and "" in row 2 both end as "", where switching each
    // row would keep them mixed.
    rows[1][1] = RcSwitchedSkipText(rows[1][1]);
    for (int r = 2; r <= LastRow(rows); ++r)
        if (rows[static_cast<std::size_t>(r)].size() > 1) rows[static_cast<std::size_t>(r)][1] = rows[1][1];
}

}  // namespace korvel::design::rc
