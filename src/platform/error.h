// The one exception type of the program: run-time failures that a stage or a
// command catches and reports (division by zero, a short file, a bad encoding).
#pragma once

#include <stdexcept>
#include <string>

namespace korvel {

class KorvelError : public std::runtime_error {
public:
    // number: the original runtime's error number of the failure's kind (5
    // invalid argument, 6 overflow, 9 subscript, 11 division by zero, 13 type
    // mismatch, 62 past the end of a file, 91 no object); 0 when none applies.
    explicit KorvelError(const std::string& description, int number = 0)
        : std::runtime_error(description), m_number(number) {}
    int Number() const { return m_number; }

private:
    int m_number;
};

// Checked arithmetic for the numeric engines: a zero divisor raises KorvelError
// (number 11) instead of producing infinity or NaN; a result that is not
// finite raises number 6.
double CheckedDivide(double numerator, double denominator, const char* what = "0 で除算しました");

// Raises KorvelError when v is NaN or infinite.
double CheckedFinite(double v, const char* what = "数値が範囲を超えました");

}  // namespace korvel
