// The bytes of a file as they stand, read and written by the tests without
// the program's own readers and writers, so that a test of a writer does not
// lean on the code it checks.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvel::testsupport {

// The whole file, byte for byte; empty when it is missing or cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes as the whole file, replacing what it held.
inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace korvel::testsupport
