/*
 * Swaps the process-wide steel section tables for empty ones while an object lives: the
 * constructor copies tables, counts and the loaded flag, and the destructor writes them back. A
 * test declares it before the code that looks up shapes and may fill a table through Add. Rows
 * count from 1 in these tables.
 */
#pragma once

#include <vector>

#include "core/sections/steel_tables.h"

namespace steeltest {

// Empty steel section tables marked as loaded for one test (so nothing is
// read from the settings folder), the previous tables back afterwards.
struct EmptySectionTables {
    std::vector<korvel::core::SteelShapeRec> h, box, pipe, channel, angle;
    int hn, boxn, pipen, channeln, anglen;
    std::int16_t loaded;
    EmptySectionTables() {
        namespace c = korvel::core;
        h = c::HShapeTable;
        box = c::BoxShapeTable;
        pipe = c::PipeShapeTable;
        channel = c::ChannelShapeTable;
        angle = c::AngleShapeTable;
        hn = c::HShapeCount;
        boxn = c::BoxShapeCount;
        pipen = c::PipeShapeCount;
        channeln = c::ChannelShapeCount;
        anglen = c::AngleShapeCount;
        loaded = c::SectionTablesLoaded;
        // One blank record fills index 0, so an empty table has size 1 and count 0.
        c::HShapeTable.assign(1, {});
        c::BoxShapeTable.assign(1, {});
        c::PipeShapeTable.assign(1, {});
        c::ChannelShapeTable.assign(1, {});
        c::AngleShapeTable.assign(1, {});
        c::HShapeCount = c::BoxShapeCount = c::PipeShapeCount = c::ChannelShapeCount = c::AngleShapeCount = 0;
        // Set last, once the tables are empty; lookups then take them as they are.
        c::SectionTablesLoaded = -1;
    }
    ~EmptySectionTables() {
        namespace c = korvel::core;
        c::HShapeTable = h;
        c::BoxShapeTable = box;
        c::PipeShapeTable = pipe;
        c::ChannelShapeTable = channel;
        c::AngleShapeTable = angle;
        c::HShapeCount = hn;
        c::BoxShapeCount = boxn;
        c::PipeShapeCount = pipen;
        c::ChannelShapeCount = channeln;
        c::AngleShapeCount = anglen;
        c::SectionTablesLoaded = loaded;
    }
    // Appends a row to a table.
    static void Add(std::vector<korvel::core::SteelShapeRec>& table, int& count,
                    const korvel::core::SteelShapeRec& row) {
        table.push_back(row);
        // The blank record is not counted: the first row added gives size 2 and count 1.
        count = static_cast<int>(table.size()) - 1;
    }
};

}  // namespace steeltest
