// The heap set in huge pages for a large run: the tables allocated next are
// carved from the marked range, even where it is larger than the largest
// block the heap gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/process_memory.h"
#include "solver/heap_pages.h"

namespace heap_pages_test {
namespace {

using korvel::process::HeapBlockLimit;

// The line of /proc/self/smaps that names the mapping holding `address`
// (its range, permissions, ... and name), and its flags ("VmFlags: ..."):
// empty when none is found.
struct Mapping {
    std::string head, flags;
};
Mapping MappingOf(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping mapping;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            if (inside) mapping.head = line;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            mapping.flags = line;
            return mapping;
        }
    }
    return {};
}
std::string MappingFlags(const void* address) { return MappingOf(address).flags; }

bool HasHugePageAdvice(const void* address)
{
    const std::string flags = MappingFlags(address);
    return flags.find(" hg") != std::string::npos;
}

// What a fresh process finds of two tables allocated after the prepared head.
enum Carving { Carved = 0, NotCarved = 1, NotFromTheHeap = 2 };

Carving CarveTwoTables()
{
    korvel::process::KeepFreedMemoryForReuse();
    // Two tables that together pass the largest block the heap gives: both
    // come after the prepared head, from the marked range.
    const std::size_t table = HeapBlockLimit * 3 / 4;
    void* head = korvel::solver::PrepareHeapInHugePages(4 * table, true);
    char* first = static_cast<char*>(std::malloc(table));
    char* second = static_cast<char*>(std::malloc(table));
    if (first == nullptr || second == nullptr) return NotCarved;
    if (MappingOf(first + table / 2).head.find("[heap]") == std::string::npos) return NotFromTheHeap;
    // The first table begins a few bytes before the first huge page
    // boundary, where the head ends: all of it after that page is marked.
    const std::size_t page = 4096;
    Carving carving = Carved;
    for (const char* at : {first + page, first + table / 2, second, second + table - 1}) {
        if (!HasHugePageAdvice(at)) {
            std::fprintf(stderr, "not marked: %s\n", MappingFlags(at).c_str());
            carving = NotCarved;
        }
    }
    std::free(second);
    std::free(first);
    std::free(head);
    return carving;
}

TEST(HeapPages, TablesBeyondTheLargestHeapBlockAreCarvedFromTheMarkedRange)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled") ||
        !std::filesystem::exists("/proc/self/smaps")) {
        GTEST_SKIP() << "no transparent huge pages here";
    }
    {
        const std::unique_ptr<char[]> probe(new char[64]);
        if (MappingOf(probe.get()).head.find("[heap]") == std::string::npos) {
            GTEST_SKIP() << "the allocator in use (a sanitizer's) does not carve its blocks from the heap";
        }
    }
    // The solver program prepares its heap before anything else is
    // allocated: the check runs in a process of its own, whose heap no other
    // test has left free blocks in.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CarveTwoTables()), ::testing::ExitedWithCode(Carved), "");
}

}  // namespace
}  // namespace heap_pages_test
