// The solver program as a whole: reads ANAKOR.CTL in its working folder, the
// deck it names, solves, and writes the printed output and the result tables,
// or the error file with a message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace korvel::solver {

inline constexpr const char* ControlFileName = "ANAKOR.CTL";
inline constexpr const char* DefaultErrorFileName = "FT999.ERR";

// Exit codes of anaKorvel.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;       // the error file says why
inline constexpr int ExitNoErrorFile = 2;   // not even the error file could be written

// Runs the program in `folder` (its working folder). ANAKOR.CTL names, on its
// four lines, the deck, the printed output, the error file (relative to the
// folder unless absolute) and the folder of the result tables FOR030 to
// FOR032. The deck's companion of exact values is read from beside it when
// there is one (deck_companion.h). On success no error file is left, and the
// measured accuracy is beside the printed output (of a deck of several load
// cases, whose tables hold every case, one line per case in case order). On failure the error file
// holds the message on its first line and, for a load on a motion nothing
// resists, a second line "UNSTABLE <deck node> <X|Z|RY>", for a stiffness
// that rounding has lost, "ILLCONDITIONED <deck node> <X|Z|RY>"; no result
// table is written.
// `beforeDeck`, when given, is called with the size of the deck file in bytes
// just before the deck is read (the executable prepares its heap for a run of
// that size).
using BeforeDeck = std::function<void(std::uintmax_t deckBytes)>;
int RunSolverProgram(const std::filesystem::path& folder, const BeforeDeck& beforeDeck = {});

}  // namespace korvel::solver
