// Only src/platform/ may turn numbers into text or text into numbers with the
// C library (locale-dependent) or convert code pages: every other source file
// goes through numtext and textfile. This test scans the sources for the calls
// that would bypass them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// Blanks out comments and string and character literals, keeping line ends,
// so that a call named in a comment or a message does not count.
std::string CodeOnly(const std::string& text)
{
    // The scan reads text and writes only to out, which stays the same length, so offsets and line
    // numbers found in the result hold for the original.
    std::string out = text;
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The bound on n lets callers pass an end beyond the text, as the literal branch does with k +
    // 1 when a quote is never closed.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    while (i < n) {
        char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            std::size_t end = text.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            // A block comment without its end mark runs to the end of the text, so everything
            // after it is blanked.
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
            // The delimiter is whatever stands between the quote and the parenthesis: for R"x(a)x"
            // it is x, and the search is for )x". Quotes and backslashes inside have no effect on
            // where the literal ends.
            std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos) {
                // Without a parenthesis only the R is passed over; the next round then takes the
                // quote as the start of an ordinary literal.
                ++i;
                continue;
            }
            std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            std::size_t end = text.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            blank(i, end);
            i = end;
        } else if (c == '"' || c == '\'') {
            // A backslash skips two characters, so an escaped quote does not end the literal. A
            // line end does, so an unclosed quote blanks no later line.
            std::size_t k = i + 1;
            while (k < n && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

struct Finding {
    int line;
    std::string call;
};

// The forbidden calls found in one source text, with their line numbers.
std::vector<Finding> ForbiddenCalls(const std::string& text)
{
    // The first group takes the character before the name, which keeps my_printf from matching;
    // the closing part requires a parenthesis, so sprintf_like does not match either. to_string
    // and the sto names count only with std:: in front. Group 2 is the call as reported.
    static const std::regex call(
        R"((^|[^A-Za-z0-9_])((std::)?(iconv_open|strtod|strtof|strtold|atof|printf|sprintf|snprintf|fprintf|)"
        R"(vprintf|vsprintf|vsnprintf|vfprintf|asprintf|vasprintf|dprintf)|std::(to_string|stod|stof|stold))\s*\()");
    // Every name the pattern matches holds one of these; a line without any
    // of them cannot match, and is not handed to the (slow) pattern.
    static const std::string_view hints[] = {"printf", "strto", "atof", "iconv_open", "to_string", "stod", "stof", "stold"};
    std::vector<Finding> found;
    const std::string code = CodeOnly(text);
    int line = 1;
    std::size_t lineStart = 0;
    // lineStart passes code.size() only after the last line, so an empty text still gives one
    // round with an empty line.
    while (lineStart <= code.size()) {
        std::size_t lineEnd = code.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = code.size();
        const std::string_view view(code.data() + lineStart, lineEnd - lineStart);
        // A name added to the pattern needs a hint it contains, or its lines are skipped before
        // the pattern sees them; "strto" covers strtod, strtof and strtold.
        const bool hinted = std::any_of(std::begin(hints), std::end(hints),
                                        [&](std::string_view h) { return view.find(h) != std::string_view::npos; });
        if (hinted) {
            // The regex iterator keeps iterators into this string, so it must outlive the loop.
            const std::string current(view);
            for (std::sregex_iterator it(current.begin(), current.end(), call), end; it != end; ++it)
                found.push_back({line, (*it)[2].str()});
        }
        ++line;
        lineStart = lineEnd + 1;
    }
    return found;
}

bool IsSource(const fs::path& file)
{
    const std::string ext = file.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc" || ext == ".cxx" || ext == ".c";
}

TEST(Layering, ScannerFindsCallsButNotCommentsOrTexts)
{
    struct Case {
        const char* text;
        // One entry for each expected finding, in order of appearance; empty when nothing may be
        // found.
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"double v = std::strtod(s, nullptr);", {1}},
        {"x;\n  snprintf(buf, 8, \"%g\", v);", {2}},
        {"auto s = std::to_string(1.5);", {1}},
        {"double d = std::stod(t);", {1}},
        {"iconv_t cd = iconv_open(\"CP932\", \"UTF-8\");", {1}},
        {"v = atof (s);", {1}},
        {"QString t = QString::asprintf(\"%f\", v);", {1}},
        {"::fprintf(stderr, \"x\");", {1}},
        {"// we never call printf(x) here", {}},
        {"/* strtod(\n atof( */ ok();", {}},
        {"Show(\"printf(\");", {}},
        {"my_printf(x); sprintf_like(y); to_string(z);", {}},
        {"auto r = R\"(strtod(x))\";", {}},
        {"char c = '\"'; strtof(a, b);", {1}},
    };
    for (const auto& c : cases) {
        std::vector<int> lines;
        for (const Finding& f : ForbiddenCalls(c.text)) lines.push_back(f.line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(Layering, NoNumberTextOrCodePageCallsOutsidePlatform)
{
    const fs::path src = fs::path(KORVEL_SOURCE_DIR) / "src";
    const fs::path platform = src / "platform";
    // Stops here when the directory is missing, before the iterator below would throw.
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::string report;
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        // Purely textual: src/platform/a.cpp gives a.cpp and is skipped, while src/b.cpp gives
        // ../b.cpp and is scanned.
        const fs::path relative = entry.path().lexically_relative(platform);
        if (!relative.empty() && *relative.begin() != "..") continue;  // inside src/platform
        const std::string text = korvel::testsupport::ReadBytes(entry.path());
        ++scanned;
        for (const Finding& f : ForbiddenCalls(text))
            report += entry.path().lexically_relative(KORVEL_SOURCE_DIR).string() + ":" + std::to_string(f.line) +
                      ": " + f.call + " (use platform/numtext.h or platform/textfile.h)\n";
    }
    // Without this, a run that found no source files would pass with an empty report.
    EXPECT_GT(scanned, 0);
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
