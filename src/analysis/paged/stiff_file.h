// STIFF, the paged solver's file of reduced equation rows (256-byte records of
// 32 little-endian Doubles, each row starting on a fresh record), and SAKUIN,
// its index (the row count, then each row's first record number and value
// count on one plain line). Record numbers are 32-bit.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace korvel::analysis {

constexpr int StiffPageValues = 32;
constexpr int StiffRecordBytes = 256;
// The largest STIFF record number.
constexpr std::int64_t MaxStiffRecord = 2147483647;

// Where a row lies in STIFF: its first record number (from 1) and its number of values.
struct SakuinEntry {
    std::int32_t firstRecord = 0;
    std::int32_t valueCount = 0;
};

// Creates STIFF anew in AnalysisWorkFolder and appends rows; records are
// gathered and written in blocks. Failures raise KorvelError.
class StiffWriter {
public:
    StiffWriter();
    ~StiffWriter();
    StiffWriter(const StiffWriter&) = delete;
    StiffWriter& operator=(const StiffWriter&) = delete;

    // Frames the values onto ceil(count / 32) fresh records (the unused tail
    // of the last one zeroed) and returns the row's index entry. A row that
    // would need a record number above MaxStiffRecord raises KorvelError.
    SakuinEntry WriteRow(const double* values, int count);
    void Close();

private:
    void PutPage();
    void Flush();
    std::FILE* m_file = nullptr;
    std::array<double, StiffPageValues> StiffPage{};  // the record that rows go to STIFF through
    std::vector<unsigned char> m_buffer;
    std::int64_t m_records = 0;  // records written or gathered so far
};

// Reads rows of STIFF by their index entries.
class StiffReader {
public:
    StiffReader();
    ~StiffReader();
    StiffReader(const StiffReader&) = delete;
    StiffReader& operator=(const StiffReader&) = delete;

    // Fills `values` with the row's valueCount values, record by record.
    // A row beyond the end of the file raises KorvelError.
    void ReadRow(const SakuinEntry& entry, std::vector<double>& values);
    void Close();

private:
    std::FILE* m_file = nullptr;
    std::array<double, StiffPageValues> StiffPage{};  // the record that rows come from STIFF through
    std::vector<unsigned char> m_bytes;
};

// SAKUIN: "R", then "first count" of every row, on one plain line.
void WriteSakuin(const std::vector<SakuinEntry>& entries);
// Reads SAKUIN back; a missing or empty file and a short one raise KorvelError.
std::vector<SakuinEntry> ReadSakuin();

}  // namespace korvel::analysis
