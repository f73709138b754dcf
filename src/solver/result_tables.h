// What anaKorvel writes: the result tables FOR030 (node displacements),
// FOR031 (beam end forces) and FOR032 (boundary element forces), and the
// printed output FT999.OUT, which holds the three tables under headings.
#pragma once

#include <cstddef>
#include <string>

#include "platform/textfile.h"
#include "solver/deck_reader.h"
#include "solver/plane_solution.h"

namespace korvel::solver {

// The tables, in the order the printed output holds them:
// FOR030: "NN NL", then per node "node case" and UX, UY, UZ, RX, RY, RZ.
// FOR031: "NB NL", then per beam "beam case" and the twelve end-force components.
// FOR032: "NE", then per boundary element its number and seven values; of a
// deck of several load cases "NE NL", and per element "element case" and the
// seven values.
// The records of one load case follow those of the case before it. Of a deck
// of several load cases, FOR030 holds the records of the structure's own
// nodes (those the deck did not add; a node without a record has, by the
// tables' rule, zeros).
enum class ResultTable { NodeResults, BeamForces, BoundaryForces };

// The printed output is built as the bytes of its file (CP932, every line
// ended by CR LF), one piece after the other, so that each table file is the
// same bytes as its table there.

// The beginning of the printed output: the title and the counts. The text's
// capacity is enough for the tables that follow.
std::string PrintedOutputHead(const Deck& deck, const PlaneResults& results);
// The same with room for `capacity` bytes.
std::string PrintedOutputHead(const Deck& deck, std::size_t capacity);
// Adds a blank line, the table's heading and the table to the printed
// output; returns where the table's lines begin in it.
std::size_t AppendPrintedTable(std::string& printed, ResultTable table, const PlaneResults& results);

// The printed output of a deck of several load cases: its head, the number
// of cases and the tables that hold their results.
std::string PrintedOutputOfCases(const Deck& deck);

// A table of a deck of several load cases, made case by case: its counts
// line, and the records of one case, written to the table's file line by
// line as they are made (the file's buffer is bounded: no case's records
// are ever held whole).
void AppendTableHead(std::string& text, ResultTable table, const Deck& deck);
void WriteTableCase(textfile::FileStream& out, ResultTable table, const PlaneResults& results, int loadCase,
                    const Deck& deck);

}  // namespace korvel::solver
